// The main window's commands of the account list and of the four kinds of groups.
#include "mainframe/gui/Accounts.h"

#include "accounts/AccountList.h"
#include "accounts/GroupStore.h"
#include "accounts/PrincipalCurrencyStore.h"
#include "accounts/gui/Compte.h"
#include "accounts/gui/Composites.h"
#include "accounts/gui/RevizizIrodazu.h"
#include "mainframe/FrameIds.h"
#include "mainframe/ManagementCommands.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace {

wxArrayString StoredCurrencies(Accounts& frame) {
    if (!frame.GeneralDatabase || !frame.GeneralDatabase->IsOpen()) return wxArrayString();
    return ReadCurrencyCodesSorted(*frame.GeneralDatabase);
}

// The account shown stays unless the dialogs removed it (deleted); renamed, it is shown under its
// new name; gone, the first account that can be shown takes its place.
void ShowAccountAfterChanges(Accounts& frame, const wxString& deleted, const std::vector<AccountRename>& renames,
                             bool redisplayAnyway) {
    ::SharedLists& lists = frame.SharedLists;
    // No account was shown yet (the first one was abandoned): the header, its title and its buttons
    // are still hidden and must be built with the first account shown.
    const bool headerBuilt = !frame.DisplayedAccount.empty();
    lists.accountCount = static_cast<int>(lists.accountNames.size());
    const AccountsFollowUp up =
        FollowUpAfterAccounts(frame.DisplayedAccount, deleted, renames, lists.accountNames, redisplayAnyway);
    if (!up.redisplay) {
        // nothing to show again
    } else if (up.show.noneLeft) {
        wxMessageBox(
            _("Without an account, it is impossible to use this application.\n\nTo add an account, use "
              "menu entry 'Management/Accounts (Add)'"),
            "Message", wxOK, &frame);
    } else {
        for (const wxString& account : up.show.candidates) {
            if (!frame.ShowChosenAccount(account)) continue;
            // A share account's statement builds its header itself. The first statement shown
            // offers the import, as the opening's does.
            if (!headerBuilt && frame.DisplayedAccountType != "Stocks") {
                frame.BuildAccountHeader(frame.DisplayedAccount, frame.DisplayedAccountType);
                frame.MenuBar->Enable(frameid::ImportQif, true);
            }
            // The book's first statement takes the keys as the opening's does: they were left on
            // the frame while it had no account.
            if (!headerBuilt) frame.GiveKeysToNewTransaction();
            break;
        }
    }
    frame.AccountsButton->Enable(up.accountsButtonEnabled);
}

void ShowGroups(Accounts& frame, GroupKind kind, const wxString& sourceCaption, const wxString& groupCaption,
                const wxString& nameLabel, wxArrayString* sourceNames, wxArrayString* entries,
                wxArrayString& currencies) {
    CompositesDTX data;
    data.YearDb = frame.YearDatabase.get();
    data.ApplicationFont = frame.ApplicationFont;
    data.GroupKindWords = &frame.GroupKindLabels;
    data.KindWord = frame.GroupKindLabels[static_cast<int>(kind)];
    data.SourceCaption = sourceCaption;
    data.GroupCaption = groupCaption;
    data.GroupNameLabel = nameLabel;
    data.SourceNames = sourceNames;
    data.GroupEntries = entries;
    data.CurrencyCodes = &currencies;
    if (kind == GroupKind::Consolidated) {
        data.AccountNameList = &frame.SharedLists.accountNames;
        data.AccountTypeList = &frame.SharedLists.accountTypes;
    }
    Composites dialog(&frame, _("Composites"));
    dialog.GetData().CopyFrom(data);
    dialog.ShowModal();
}

bool YearOpen(Accounts& frame) {
    return frame.YearDatabase && frame.YearDatabase->IsOpen();
}

} // namespace

CompteDTX Accounts::AccountDialogData(const wxString& existingAccount) {
    CompteDTX data;
    data.YearDb = YearDatabase.get();
    data.GeneralDb = GeneralDatabase.get();
    data.ApplicationFont = ApplicationFont;
    data.HeaderFont = HeaderFont;
    data.AccountNameList = &SharedLists.accountNames;
    data.AccountTypeList = &SharedLists.accountTypes;
    data.CashAccountList = &SharedLists.cashAccounts;
    data.ShareAccountList = &SharedLists.shareAccounts;
    data.ConsolidatedEntries = &SharedLists.consolidatedAccounts;
    data.EnglishTerms = &SharedLists.termsEnglish;
    data.TranslatedTerms = &SharedLists.termsTranslated;
    data.GroupKindWords = &GroupKindLabels;
    data.CommaSeparator = General.preferences.separatorComma;
    data.IsExisting = !existingAccount.empty();
    data.AccountName = existingAccount;
    return data;
}

void Accounts::OnAccountsManagement(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    wxArrayString currencies = StoredCurrencies(*this);
    RevizizIrodazuDTX data;
    data.YearDb = YearDatabase.get();
    data.GeneralDb = GeneralDatabase.get();
    data.HeaderFont = HeaderFont;
    data.ApplicationFont = ApplicationFont;
    data.GroupKindWords = &GroupKindLabels;
    data.CashAccountList = &SharedLists.cashAccounts;
    data.ConsolidatedEntries = &SharedLists.consolidatedAccounts;
    data.ShareAccountList = &SharedLists.shareAccounts;
    data.CurrencyCodes = &currencies;
    data.EnglishTerms = &SharedLists.termsEnglish;
    data.TranslatedTerms = &SharedLists.termsTranslated;
    data.AccountNameList = &SharedLists.accountNames;
    data.AccountTypeList = &SharedLists.accountTypes;
    data.CommaSeparator = General.preferences.separatorComma;
    RevizizIrodazu dialog(this, _("Accounts management"), ApplicationFont);
    dialog.GetData().CopyFrom(data);
    dialog.ShowModal();
    // Deletions stand whatever the answer, so the deleted account is read back after Abandon too.
    data.CopyFrom(dialog.GetData());
    ShowAccountAfterChanges(*this, data.DeletedAccount, data.RenamedAccounts, true);
}

void Accounts::OnCategoryGroups(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxArrayString currencies = StoredCurrencies(*this);
    ShowGroups(*this, GroupKind::Categories, _("Categories"), _("Grouped categories"), wxString(),
               &SharedLists.categories, &SharedLists.categoryGroups, currencies);
}

void Accounts::OnThirdPartyGroups(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxArrayString currencies = StoredCurrencies(*this);
    ShowGroups(*this, GroupKind::ThirdParties, _("Third parties"), _("Grouped third parties"),
               _("Group name"), &SharedLists.thirdParties.Of(*YearDatabase), &SharedLists.thirdPartyGroups,
               currencies);
}

void Accounts::OnAccountGroups(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxArrayString currencies = StoredCurrencies(*this);
    ShowGroups(*this, GroupKind::Accounts, _("Accounts"), _("Grouped accounts"), _("Group name"),
               &SharedLists.cashAccounts, &SharedLists.accountGroups, currencies);
}

void Accounts::OnConsolidatedAccounts(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxArrayString currencies = ListCheckingCurrencies(*YearDatabase);
    ShowGroups(*this, GroupKind::Consolidated, _("Checking accounts"), _("Consolidated account"),
               _("Consolidated account name"), nullptr, &SharedLists.consolidatedAccounts, currencies);
    // A consolidated account deleted there may be the one shown; the statement is otherwise left alone.
    ShowAccountAfterChanges(*this, wxString(), {}, false);
}
