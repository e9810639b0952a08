/*
 * Drives the move-or-delete view modally with scripted steps, then checks what it shows, where it
 * stands, which accounts it can move to and the code it returns. Each case takes the data of
 * CashRow, changes what it needs and hands it to Run, which copies it into a new view and plays
 * the steps while that view is up. The accounts offered go through a list owned by the fixture, so
 * a test fills it before calling Run.
 */
#include "entry/gui/MoveOrDeleteMovement.h"

#include "entry/MoveOrDeleteRules.h"
#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

class MoveOrDeleteMovementTest : public EntryFixture, public ::testing::Test {
protected:
    // The result points at the fixture's year and offered list instead of holding copies, so it
    // must not outlive the fixture, and accounts added to the list after this call are still seen
    // through it.
    MoveOrDeleteMovementDTX CashRow() {
        MoveOrDeleteMovementDTX d;
        d.YearConnection = &year;
        d.SourceAccount = "A";
        d.OfferedAccounts = &offered;
        d.AccountTypeText = "Checking";
        d.AnchorX = 300;
        d.AnchorY = 700;
        d.RowHeight = 20;
        d.DialogFont = wxFont(wxFontInfo(11).FaceName("Arial"));
        d.InstrumentLabel = "Instrument";
        d.PartyLabel = "Party";
        d.AmountLabel = "Amount";
        d.DateText = "10-03-2024";
        d.OperationText = "Check";
        d.PartyText = "O'Hara";
        // Plain digits are shown with the last two as decimals: 1250 becomes "12,50", or "12.50"
        // when CommaSeparator is false.
        d.AmountText = "1250";
        d.CategoryText = "Food";
        d.NoteText = "rent";
        return d;
    }
    // The steps must end the view themselves, by a button or by EndModal. The data is copied to
    // back after the modal run and before dlg goes out of scope, which is how a caller reads the
    // target chosen inside.
    int Run(const MoveOrDeleteMovementDTX& data, const std::function<void(MoveOrDeleteMovement&)>& steps,
            MoveOrDeleteMovementDTX* back = nullptr) {
        MoveOrDeleteMovement dlg(nullptr, "Move or Delete Movement");
        dlg.Data.CopyFrom(data);
        const int result = RunModal(dlg, [&] { steps(dlg); });
        if (back) back->CopyFrom(dlg.Data);
        return result;
    }
    wxArrayString offered;
};

TEST_F(MoveOrDeleteMovementTest, CashRowMovesOnlyToAnotherCashAccount) {
    AddCashAccount("Cash", "Cash");
    AddShareAccount("Shares", "A");
    // Of these four, Targets must keep only B and Cash: A is the account the row comes from, and
    // Shares was added as a share account.
    for (const char* a : {"A", "B", "Cash", "Shares"})
        offered.Add(a);
    MoveOrDeleteMovementDTX back;
    const int result = Run(
        CashRow(),
        [](MoveOrDeleteMovement& dlg) {
            EXPECT_EQ(dlg.Texts[3]->GetValue(), "12,50");
            EXPECT_EQ(dlg.Texts[2]->GetValue(), "O'Hara");
            EXPECT_TRUE(dlg.Texts[5]->IsShown());
            // The bottom edge is what is fixed: 700 + 2 * 20 puts it at 740, and the top depends
            // on the height of the view.
            EXPECT_EQ(dlg.GetPosition(), wxPoint(300, 700 + 2 * 20 - dlg.GetSize().GetHeight()));
            EXPECT_EQ(std::vector<wxString>(dlg.Targets().begin(), dlg.Targets().end()),
                      (std::vector<wxString>{"B", "Cash"}));
            EXPECT_TRUE(dlg.MoveButton->IsEnabled());
            SaveScreenshotIfAsked("move-or-delete");
            // Pressing Move opens the account chooser inside the running view, so the press itself
            // has to be wrapped with the chooser's answer. The choice then ends the view, hence no
            // EndModal here.
            wxTEST_DIALOG(Press(dlg.MoveButton), wxExpectModal<ChoixCompte>("Cash"));
        },
        &back);
    EXPECT_EQ(result, kMoveOrDeleteMove);
    EXPECT_EQ(back.TargetAccount, "Cash");
    // Abandoning the chooser abandons the whole view; Delete and Abandon give their codes.
    EXPECT_EQ(Run(CashRow(),
                  [](MoveOrDeleteMovement& dlg) {
                      wxTEST_DIALOG(Press(dlg.MoveButton), wxExpectModal<ChoixCompte>(""));
                  }),
              kMoveOrDeleteAbandon);
    EXPECT_EQ(Run(CashRow(), [](MoveOrDeleteMovement& dlg) { Press(dlg.DeleteButton); }),
              kMoveOrDeleteDelete);
    EXPECT_EQ(Run(CashRow(), [](MoveOrDeleteMovement& dlg) { Press(dlg.AbandonButton); }),
              kMoveOrDeleteAbandon);
}

TEST_F(MoveOrDeleteMovementTest, LayoutsAndPlaces) {
    // The source is the only account offered, which leaves no target and so a disabled Move
    // button.
    offered.Add("A");
    MoveOrDeleteMovementDTX single = CashRow();
    single.CommaSeparator = false;
    single.AnchorY = 50; // no room above: four rows below
    Run(single, [](MoveOrDeleteMovement& dlg) {
        EXPECT_FALSE(dlg.MoveButton->IsEnabled());
        EXPECT_EQ(dlg.Texts[3]->GetValue(), "12.50");
        EXPECT_EQ(dlg.GetPosition(), wxPoint(300, 50 + 4 * 20));
        // No button was pressed, so the step has to end the modal run itself.
        dlg.EndModal(wxID_CANCEL);
    });
    MoveOrDeleteMovementDTX purchase = CashRow();
    // With this type and operation, fields 1 and 2 take the share name and the quantity. The party
    // and amount inherited from CashRow stay in the data, but "O'Hara" gives way to "15" and the
    // amount field is hidden.
    purchase.AccountTypeText = "Stocks";
    purchase.OperationText = "Purchase";
    purchase.InstrumentLabel = "Share name";
    purchase.PartyLabel = "Quantity";
    purchase.ShareNameText = "ACME";
    purchase.QuantityText = "15";
    Run(purchase, [](MoveOrDeleteMovement& dlg) {
        EXPECT_EQ(dlg.Texts[1]->GetValue(), "ACME");
        EXPECT_EQ(dlg.Texts[2]->GetValue(), "15");
        EXPECT_FALSE(dlg.Texts[3]->IsShown());
        EXPECT_FALSE(dlg.Texts[4]->IsShown());
        SaveScreenshotIfAsked("move-or-delete-share");
        dlg.EndModal(wxID_CANCEL);
    });
    // Copied from the purchase, so the share name is still set, yet field 1 must now show the
    // operation. The amount comes back into view, and "3,20", which already has its separator, is
    // shown unchanged.
    MoveOrDeleteMovementDTX dividend = purchase;
    dividend.OperationText = "Dividends";
    dividend.PartyText = "ACME";
    dividend.AmountText = "3,20";
    Run(dividend, [](MoveOrDeleteMovement& dlg) {
        EXPECT_EQ(dlg.Texts[1]->GetValue(), "Dividends");
        EXPECT_EQ(dlg.Labels[3]->GetLabel(), "Amount");
        EXPECT_TRUE(dlg.Texts[3]->IsShown());
        EXPECT_EQ(dlg.Texts[3]->GetValue(), "3,20");
        EXPECT_FALSE(dlg.Texts[4]->IsShown());
        dlg.EndModal(wxID_CANCEL);
    });
}

} // namespace
