/*
 * Runs the prototype dialog modally on a MouvementsType row the fixture inserts, and checks what
 * that row holds after OK or a refused update. Each test takes its input from Data(), alters a few
 * fields and gives Run the steps to perform while the dialog is up, the last of them a button
 * press. Stored then reads the row back by its Tier, so the name inserted by the constructor, the
 * one in Data() and the one in Stored have to stay the same.
 */
#include "entry/gui/Prototype.h"

#include "tests/entry/EntryFixture.h"
#include "tests/gui/AroundEntryDialogsSupport.h"
#include "tests/support/gui/MessageExpectation.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

class PrototypeDialogTest : public EntryFixture, public ::testing::Test {
protected:
    PrototypeDialogTest() {
        // The doubled quotes store O'Neil and Kid's, so SQL built by pasting these values in
        // unescaped would break. "Stored bank" is in neither entry of the bank list, which tells a
        // kept bank from a picked one.
        year.ExecuteUpdate("INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) VALUES "
                           "('O''Neil', 'Check', 'Kid''s', 'Stored bank')");
        for (const char* c : {"Kid's", "Main", "Main:Sub", "Food"})
            categories.Add(c);
        for (const char* n : {"Card debit", "Check"}) {
            names.Add(n);
            labels.Add(n);
        }
        banks.Add("First bank");
        banks.Add("Second bank");
    }
    // The lists and the database are passed as pointers to fixture members, so a change a test
    // makes to them reaches the dialog too.
    PrototypeDTX Data() {
        PrototypeDTX d;
        d.Database = &year;
        d.ThirdParty = "O'Neil";
        d.Instrument = "Check";
        d.Category = "Kid's";
        d.Categories = &categories;
        d.InstrumentLabels = &labels;
        d.InstrumentNames = &names;
        d.OfferedInstruments = &names;
        d.Banks = &banks;
        d.Font = wxFont(wxFontInfo(11).FaceName("Arial"));
        return d;
    }
    // The dialog lives only inside this call, so its Data is copied to back before it goes out of
    // scope.
    int Run(const PrototypeDTX& data, const std::function<void(Prototype&)>& steps,
            PrototypeDTX* back = nullptr) {
        Prototype dlg(nullptr, "Prototype");
        dlg.Data.CopyFrom(data);
        const int result = RunModal(dlg, [&] { steps(dlg); });
        if (back) back->CopyFrom(dlg.Data);
        return result;
    }
    // The column name is formatted into the SQL because a bound parameter cannot name a column;
    // pass literals only. The tier goes through the placeholder, so its apostrophe needs no
    // doubling.
    wxString Stored(const char* column) {
        return Text(wxString::Format("SELECT %s FROM MouvementsType WHERE Tier = ?", column), "O'Neil");
    }
    // Searches direct children only, so "Main:Sub" takes two calls, one for each level. With no
    // match the returned id fails IsOk.
    static wxTreeItemId Find(wxTreeCtrl* tree, wxTreeItemId parent, const wxString& text) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(item) == text) return item;
        return wxTreeItemId();
    }
    wxArrayString categories, names, labels, banks;
};

TEST_F(PrototypeDialogTest, ChosenInstrumentSubCategoryAndBankAreStored) {
    PrototypeDTX data = Data();
    data.ShowBank = true;
    PrototypeDTX back;
    const int result = Run(
        data,
        [](Prototype& dlg) {
            // Data() gives a list of banks but no chosen one, so this text comes from the stored
            // row.
            EXPECT_EQ(dlg.BankText->GetValue(), "Stored bank");
            EXPECT_EQ(dlg.CategoryText->GetValue(), "Kid's");
            // SetSelection sends no event in wxWidgets, so the event is built and processed by
            // hand for the dialog's handler to run. Index 0 is "Card debit", while the row holds
            // "Check".
            dlg.InstrumentChoice->SetSelection(0);
            wxCommandEvent choice(wxEVT_CHOICE, Prototype::ID_INSTRUMENT_CHOICE);
            choice.SetEventObject(dlg.InstrumentChoice);
            choice.SetInt(0);
            dlg.InstrumentChoice->GetEventHandler()->ProcessEvent(choice);
            wxTreeCtrl* tree = dlg.CategoryTree;
            const wxTreeItemId main = Find(tree, tree->GetRootItem(), "Main");
            ASSERT_TRUE(main.IsOk());
            // Unlike the choice, the tree sends its own selection event from SelectItem.
            tree->SelectItem(Find(tree, main, "Sub"));
            EXPECT_EQ(dlg.CategoryText->GetValue(), "Main:Sub");
            dlg.BankCombo->SetSelection(1);
            wxCommandEvent combo(wxEVT_COMBOBOX, Prototype::ID_BANK_COMBO);
            combo.SetEventObject(dlg.BankCombo);
            dlg.BankCombo->GetEventHandler()->ProcessEvent(combo);
            SaveScreenshotIfAsked("prototype");
            Press(dlg.OkButton);
        },
        &back);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Stored("Instrument"), "Card debit");
    EXPECT_EQ(Stored("Categorie"), "Main:Sub");
    EXPECT_EQ(Stored("Banque"), "Second bank");
    EXPECT_EQ(back.Instrument, "Card debit");
}

TEST_F(PrototypeDialogTest, UntouchedChoicesKeepWhatIsStored) {
    // A deleted category, the tree left unselected, the bank hidden: OK writes back what was there.
    PrototypeDTX data = Data();
    data.KeepTreeUnselected = true;
    data.Category = "Gone:Away";
    data.Banks = nullptr;
    Run(data, [](Prototype& dlg) {
        EXPECT_EQ(dlg.CategoryText->GetValue(), "Gone:Away");
        EXPECT_FALSE(dlg.BankCombo->IsShown());
        Press(dlg.OkButton);
    });
    EXPECT_EQ(Stored("Categorie"), "Gone:Away");
    EXPECT_EQ(Stored("Instrument"), "Check");
    EXPECT_EQ(Stored("Banque"), "Stored bank");
    // A stored "Main:Sub" opens selected and stays whole.
    data = Data();
    // The row still holds "Gone:Away" from the first run, so finding "Main:Sub" afterwards proves
    // that this second OK wrote it.
    data.Category = "Main:Sub";
    Run(data, [](Prototype& dlg) {
        EXPECT_EQ(dlg.CategoryTree->GetItemText(dlg.CategoryTree->GetSelection()), "Sub");
        Press(dlg.OkButton);
    });
    EXPECT_EQ(Stored("Categorie"), "Main:Sub");
}

TEST_F(PrototypeDialogTest, AFailedUpdateKeepsTheDialogOpen) {
    // The trigger aborts each update of the table while reads still work, so the dialog opens
    // normally and fails only on saving.
    year.ExecuteUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON MouvementsType BEGIN SELECT RAISE(ABORT, 'no'); END");
    const int result = Run(Data(), [](Prototype& dlg) {
        wxTEST_DIALOG(Press(dlg.OkButton),
                      ExpectMessage(wxOK, "Database Error\n\nThe prototype was not changed", "Message"));
        EXPECT_TRUE(dlg.IsModal());
        Press(dlg.AbandonButton);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Autocommit is on only when no transaction is open, so the failed save has not left one
    // behind on the shared connection.
    EXPECT_TRUE(year.GetAutoCommit());
}

} // namespace
