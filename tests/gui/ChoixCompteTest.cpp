/*
 * Runs the account picker modally and checks its title, the accounts offered, the state of OK and
 * the result. Data goes in through Data().CopyFrom before the dialog runs, the steps given to
 * RunModal act while it is open, and the choice is read from Data() afterwards. The last dialog
 * tests go through PickOtherAccount instead, where wxTEST_DIALOG answers the ShowModal call made
 * inside it.
 */
#include "common/gui/ChoixCompte.h"

#include "tests/support/gui/PickerExpectations.h"
#include "tests/support/gui/RunModal.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/WxTesting.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest-spi.h>
#include <wx/listbox.h>

namespace {

// ProcessEvent runs the handlers before it returns, so a test can check their effect on the next
// line. Buttons leave the selection at -1.
void Send(wxWindow* source, wxEventType type, int id, int selection = -1) {
    wxCommandEvent event(type, id);
    event.SetEventObject(source);
    event.SetInt(selection);
    source->GetEventHandler()->ProcessEvent(event);
}

// What a click (or the keyboard) on an item of the list does.
void Select(ChoixCompte& dlg, int index, wxEventType type = wxEVT_LISTBOX) {
    // SetSelection changes the list without sending an event, so the event a user's click would
    // cause is sent separately.
    dlg.AccountList()->SetSelection(index);
    Send(dlg.AccountList(), type, ChoixCompte::ID_LIST, index);
}

std::vector<wxString> Items(wxListBox* list) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i));
    return out;
}

class ChoixCompteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "Savings" and "savings" differ only by case, which lets the exclusion test tell which of
        // the two is dropped.
        for (const char* n : {"Checking", "Savings", "Loan", "savings", "Card"})
            accounts.Add(n);
        // The data holds a pointer to the array, not a copy, so the array must outlive the dialogs
        // that use it.
        dtx.accounts = &accounts;
        dtx.dialogFont = wxFont(wxFontInfo(11).FaceName("Arial"));
    }
    wxArrayString accounts;
    ChoixCompteDTX dtx;
};

TEST_F(ChoixCompteTest, Titles) {
    // An explicit title wins over the detail; a detail alone is put in brackets after a general
    // title; with neither, the caption given to the constructor stays.
    const struct {
        const char* title;
        const char* detail;
        const char* shown;
    } cases[] = {
        {"", "2023", "Selection of account (2023)"},
        {"Account to credit", "2023", "Account to credit"},
        {"", "", "Select account"},
    };
    for (const auto& c : cases) {
        ChoixCompte dlg(nullptr, "Select account");
        dtx.title = c.title;
        dtx.titleDetail = c.detail;
        dlg.Data().CopyFrom(dtx);
        wxString shown;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               shown = dlg.GetTitle();
                               dlg.EndModal(wxID_CANCEL);
                           }),
                  wxID_CANCEL);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ChoixCompteTest, ExcludedNameIsRemovedOnceIgnoringCase) {
    // "SAVINGS" matches both "Savings" and "savings", but only the first in the list goes. A name
    // that is not in the list, or an empty one, removes nothing.
    const struct {
        const char* excluded;
        std::vector<wxString> offered;
    } cases[] = {
        {"SAVINGS", {"Checking", "Loan", "savings", "Card"}},
        {"Elsewhere", {"Checking", "Savings", "Loan", "savings", "Card"}},
        {"", {"Checking", "Savings", "Loan", "savings", "Card"}},
    };
    for (const auto& c : cases) {
        ChoixCompte dlg(nullptr, "Select account");
        dtx.excludedAccount = c.excluded;
        dlg.Data().CopyFrom(dtx);
        std::vector<wxString> offered;
        // Starts as true so that the check below passes only if the steps ran and found OK
        // disabled.
        bool okEnabled = true;
        RunModal(dlg, [&] {
            offered = Items(dlg.AccountList());
            okEnabled = dlg.OkButton()->IsEnabled();
            dlg.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(offered, c.offered) << c.excluded;
        EXPECT_FALSE(okEnabled);
        // Nothing is selected when the dialog opens, which is why OK starts disabled.
        EXPECT_EQ(dlg.AccountList()->GetSelection(), wxNOT_FOUND);
    }
}

TEST_F(ChoixCompteTest, SingleClickThenOk) {
    ChoixCompte dlg(nullptr, "Select account");
    // A choice set beforehand, so that "Loan" at the end shows it was overwritten.
    dtx.chosenAccount = "Preset";
    dtx.excludedAccount = "Checking";
    dlg.Data().CopyFrom(dtx);
    const int result = RunModal(dlg, [&] {
        SaveScreenshotIfAsked("account-picker-opened");
        // Without "Checking" the list starts with "Savings" at 0, so index 1 is "Loan", not
        // "Savings" as in the full array.
        Select(dlg, 1); // "Loan"
        EXPECT_TRUE(dlg.OkButton()->IsEnabled());
        SaveScreenshotIfAsked("account-picker");
        Send(dlg.OkButton(), wxEVT_BUTTON, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // The choice is copied back into a second object; the account pointer and the font must
    // survive both copies.
    ChoixCompteDTX back;
    back.CopyFrom(dlg.Data());
    EXPECT_EQ(back.chosenAccount, "Loan");
    EXPECT_EQ(back.accounts, &accounts);
    EXPECT_EQ(back.dialogFont, dtx.dialogFont);
    EXPECT_EQ(dlg.AccountList()->GetFont(), dtx.dialogFont);
}

TEST_F(ChoixCompteTest, DoubleClickChoosesAndEnds) {
    ChoixCompte dlg(nullptr, "Select account");
    dlg.Data().CopyFrom(dtx);
    const int result = RunModal(dlg, [&] {
        // A first click on another account shows that the double click takes its own item, "Card"
        // at index 4. OK is not pressed: the double click ends the dialog itself.
        Select(dlg, 0);
        Select(dlg, 4, wxEVT_LISTBOX_DCLICK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.Data().chosenAccount, "Card");
}

TEST_F(ChoixCompteTest, AbandonAndCloseBoxCancel) {
    for (bool closeBox : {false, true}) {
        ChoixCompte dlg(nullptr, "Select account");
        dlg.Data().CopyFrom(dtx);
        const int result = RunModal(dlg, [&] {
            // With an account selected OK could be pressed, yet both ways out must still give
            // wxID_CANCEL.
            Select(dlg, 2);
            if (closeBox)
                dlg.Close();
            else
                Send(dlg.FindWindow(wxID_CANCEL), wxEVT_BUTTON, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
}

TEST_F(ChoixCompteTest, EmptyListLeavesOnlyAbandon) {
    // An empty array, not a null pointer.
    wxArrayString none;
    dtx.accounts = &none;
    ChoixCompte dlg(nullptr, "Select account");
    dlg.Data().CopyFrom(dtx);
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           EXPECT_EQ(dlg.AccountList()->GetCount(), 0u);
                           EXPECT_FALSE(dlg.OkButton()->IsEnabled());
                           dlg.Close();
                       }),
              wxID_CANCEL);
}

// How an opener uses the picker, and how its tests script it.
wxString PickOtherAccount(const wxArrayString& names, const wxString& current) {
    ChoixCompteDTX dtx;
    dtx.accounts = &names;
    dtx.excludedAccount = current;
    dtx.titleDetail = "2024";
    ChoixCompte dlg(nullptr, "Select account");
    dlg.Data().CopyFrom(dtx);
    if (dlg.ShowModal() != wxID_OK) return wxString();
    // The choice is in the dialog's own data until it is copied back here.
    dtx.CopyFrom(dlg.Data());
    return dtx.chosenAccount;
}

// Meant to fail: it scripts the choice of the very account it excludes. The caller expects that
// failure, and the picker must still return no account.
void PickTheExcludedAccount() {
    wxArrayString names;
    names.Add("Checking");
    names.Add("Savings");
    wxString chosen;
    wxTEST_DIALOG(chosen = PickOtherAccount(names, "Checking"), wxExpectModal<ChoixCompte>("Checking"));
    EXPECT_EQ(chosen, "");
}

TEST_F(ChoixCompteTest, OpenersScriptThePicker) {
    wxString chosen;
    wxTEST_DIALOG(chosen = PickOtherAccount(accounts, "Checking"), wxExpectModal<ChoixCompte>("Loan"));
    EXPECT_EQ(chosen, "Loan");
    // An empty name in the script leaves the opener without a choice.
    wxTEST_DIALOG(chosen = PickOtherAccount(accounts, "Checking"), wxExpectModal<ChoixCompte>(""));
    EXPECT_EQ(chosen, "");
    // The account left out cannot be picked.
    EXPECT_NONFATAL_FAILURE(PickTheExcludedAccount(), "does not offer Checking");
}

TEST(ChoixCompteDTX, CopyFromSelfKeepsEverything) {
    ChoixCompteDTX dtx;
    dtx.chosenAccount = "A";
    dtx.titleDetail = "2024";
    // Copying an object onto itself must not clear a field before it is read.
    dtx.CopyFrom(dtx);
    EXPECT_EQ(dtx.chosenAccount, "A");
    EXPECT_EQ(dtx.titleDetail, "2024");
}

} // namespace
