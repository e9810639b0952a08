/*
 * Runs the future transaction warning modally and checks what its buttons leave behind: the modal
 * result, the setting in Preferences and the data handed back. Run makes a new dialog for each
 * pass, copies the input into it, lets the case's steps act while it is modal and copies its data
 * out. The steps must press a button that ends the dialog, or Run would wait.
 */
#include "pending/gui/FutureTransaction.h"

#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"

namespace {

class FutureTransactionTest : public AccountsFixture, public ::testing::Test {
protected:
    wxString Stored() {
        wxSQLite3ResultSet rs =
            general.ExecuteQuery("SELECT DisplayFutureTransactionWarning FROM Preferences");
        // Without a row in Preferences this is an empty string, which matches none of the values
        // the cases expect.
        return rs.NextRow() ? rs.GetAsString(0) : wxString();
    }
    int Run(FutureTransactionDTX& out, const std::function<void(FutureTransaction&)>& steps) {
        FutureTransaction dlg(nullptr, "Future transaction");
        FutureTransactionDTX in;
        in.GeneralDatabase = &general;
        in.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
        in.PositionX = 300;
        in.PositionY = 200;
        dlg.Data.CopyFrom(in);
        const int result = RunModal(dlg, [&] { steps(dlg); });
        out.CopyFrom(dlg.Data);
        return result;
    }
};

TEST_F(FutureTransactionTest, RememberStoresTheBoxAndSeenWritesNothing) {
    // One click leaves the box ticked: "N" is stored and the warning is off. Ticking and unticking
    // leaves it clear: "Y" is stored, and the Remember button stays enabled.
    const struct {
        std::vector<bool> clicks;
        const char* stored;
        bool enabled;
    } cases[] = {{{true}, "N", false}, {{true, false}, "Y", true}};
    for (const auto& c : cases) {
        // 'X' is neither answer, so finding "Y" afterwards proves that it was written and not
        // merely left there.
        general.ExecuteUpdate("UPDATE Preferences SET DisplayFutureTransactionWarning = 'X'");
        FutureTransactionDTX out;
        const int result = Run(out, [&](FutureTransaction& dlg) {
            EXPECT_FALSE(dlg.RememberButton->IsEnabled());
            EXPECT_EQ(dlg.GetPosition(), wxPoint(300, 200));
            for (bool tick : c.clicks)
                Tick(dlg.DoNotDisplayBox, tick);
            EXPECT_TRUE(dlg.RememberButton->IsEnabled());
            SaveScreenshotIfAsked("future-transaction");
            Press(dlg.RememberButton);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(out.FutureWarningEnabled, c.enabled);
    }
    general.ExecuteUpdate("UPDATE Preferences SET DisplayFutureTransactionWarning = 'Y'");
    FutureTransactionDTX out;
    EXPECT_EQ(Run(out, [](FutureTransaction& dlg) { Press(dlg.SeenButton); }), wxID_CANCEL);
    EXPECT_EQ(Stored(), "Y");
    EXPECT_TRUE(out.FutureWarningEnabled);
}

TEST_F(FutureTransactionTest, AFailedUpdateIsShownAndEndsAsSeen) {
    // The trigger makes each update of a Preferences row fail inside SQLite, so the dialog meets a
    // real database error.
    general.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Preferences BEGIN SELECT RAISE(ABORT, 'no'); END");
    FutureTransactionDTX out;
    const int result = Run(out, [](FutureTransaction& dlg) {
        Tick(dlg.DoNotDisplayBox, true);
        // The message opens inside the button's handler, while the dialog is still modal, so the
        // expectation is set around the press.
        wxTEST_DIALOG(Press(dlg.RememberButton),
                      ExpectMessage(wxOK, "Database Error\n\nThe setting was not changed", "Message"));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(out.FutureWarningEnabled);
    EXPECT_EQ(Stored(), "Y");
    // Autocommit is on again only when no transaction is left open after the failure.
    EXPECT_TRUE(general.GetAutoCommit());
}

} // namespace
