// The main window's budget commands, the budget report and the state of the report menu items.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"

#include "accounts/PrincipalCurrencyStore.h"
#include "datastore/FiscalYear.h"
#include "mainframe/FrameIds.h"
#include "reports/Budget.h"
#include "reports/ReportAvailability.h"
#include "reports/ReportScope.h"
#include "reports/gui/BudgetManagement.h"
#include "reports/gui/Report.h"
#include "reports/gui/ReportCommands.h"
#include "reports/gui/ReportParameters.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace {

// Puts the budget functions' question to the user in a modal box over the parent window, and takes
// only Yes as consent. The parent is not owned; the commands below create the object on the stack
// for the length of one call.
class MessageBoxQuestions : public BudgetQuestions {
public:
    explicit MessageBoxQuestions(wxWindow* parent) : m_parent(parent) {}
    bool ConfirmNewBudget(const wxString& account, bool replacing) override {
        wxString question =
            replacing ? _("A budget for * already exists. Replace it?") : _("Generate the budget for *?");
        // The name goes in after translation, so a translated text may place the * where its
        // grammar needs it but must keep it.
        question.Replace("*", account);
        return wxMessageBox(question, wxString(), wxYES_NO, m_parent) == wxYES;
    }

private:
    wxWindow* m_parent;
};

// The account of a budget command: the only cash account without a question, else the one chosen
// in the scope dialog. False when the user abandoned.
bool ChooseBudgetAccount(Accounts& frame, bool checkingAccounts, wxString& account) {
    ::SharedLists& lists = frame.SharedLists;
    if (lists.cashAccounts.size() == 1) {
        account = lists.cashAccounts[0];
        return true;
    }
    CloseFloatingWindows();
    ReportParametersDTX data;
    data.Database = frame.YearDatabase.get();
    data.Font = frame.ApplicationFont;
    // The lists, like the database, are passed by address and stay the frame's own, so they must
    // remain in place until the dialog is done.
    data.AccountsList = &lists.cashAccounts;
    data.AccountGroupsList = &lists.accountGroups;
    data.CategoriesList = &lists.categories;
    data.CategoryGroupsList = &lists.categoryGroups;
    data.GroupKindWords = &frame.GroupKindLabels;
    data.BudgetMode = true;
    data.UseCheckingAccounts = checkingAccounts;
    data.Title = _("Select account");
    ReportParameters dialog(&frame, _("Report parameters"), wxSize(100, 300));
    // The dialog works on its own copy of the data. It is copied back after OK alone, so a
    // cancelled dialog leaves the caller's account as it was.
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != ReportParameters::ID_OK) return false;
    data.CopyFrom(dialog.Data);
    // Emptiness of the list is tested before its front is read. A missing or blank account counts
    // as abandoning, and when there are several only the first is used.
    if (data.Account.empty() || data.Account.front().empty()) return false;
    account = data.Account.front();
    return true;
}

void OpenBudgetEditor(Accounts& frame, const wxString& account) {
    BudgetManagementDTX data;
    data.Database = frame.YearDatabase.get();
    data.ApplicationFont = frame.ApplicationFont;
    data.MainRowColour = frame.RowColours[2];
    data.SubCategoryIndent = "   ";
    data.CategoryList = &frame.SharedLists.categories;
    data.DataFolder = frame.DataFolder;
    data.BudgetAccount = account;
    BudgetManagement dialog(&frame, wxString());
    dialog.Data.CopyFrom(data);
    // The dialog's result is not read: callers carry on the same way however the editor was
    // closed.
    dialog.ShowModal();
}

bool YearOpen(Accounts& frame) {
    // The pointer is tested first, since there may be no database object at all.
    return frame.YearDatabase && frame.YearDatabase->IsOpen();
}

} // namespace

void Accounts::OnBudgetReport(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    if (!HasBudgetLines(*YearDatabase)) {
        wxMessageBox(_("No budgets defined. Use Management/Budget menu to define"), "Message", wxOK, this);
        return;
    }
    // Without any cash account the report is the all-accounts budget's.
    wxString account = kAllAccounts;
    // The preset marker survives only when there are no cash accounts. Otherwise the account is
    // replaced by the single cash account or by the one chosen, and abandoning the dialog ends the
    // command.
    if (!SharedLists.cashAccounts.empty() && !ChooseBudgetAccount(*this, false, account)) return;

    ReportDTX dtx = FrameReportData(*this, ReportKind::BudgetComparison);
    // The marker becomes an empty list here, which reads every account, while budgetAccount below
    // keeps the marker because the all-accounts budget is stored under that name.
    dtx.Request.accounts = ReportAccountsOf({account});
    dtx.Request.budgetAccount = account;
    dtx.AccountTitle = account == kAllAccounts ? wxString() : account;
    // The label width for this kind of report is the names plus one month column. Until a name
    // width has been measured, the value from FrameReportData stands.
    if (ReportNameWidth > 0) dtx.LabelColumnWidth = ReportNameWidth + dtx.MonthColumnWidth;
    OpenReportWindow(*this, dtx);
}

void Accounts::OnModifyBudget(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    const std::vector<wxString> owners = ReadBudgetAccounts(*YearDatabase);
    if (owners.empty()) {
        wxMessageBox("No budget defined", "Message", wxOK, this);
        return;
    }
    // A single owner is edited without a question. With several, this value is just a start that
    // the chosen account replaces.
    wxString account = owners.back();
    if (owners.size() > 1 && !ChooseBudgetAccount(*this, false, account)) return;
    OpenBudgetEditor(*this, account);
}

void Accounts::OnCreateBudgetManually(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxString account;
    if (!ChooseBudgetAccount(*this, true, account)) return;
    MessageBoxQuestions questions(this);
    // A database error rolls the guard back and reaches the frame's handler, which shows it.
    if (!CreateEmptyBudget(*YearDatabase, account, questions)) return;
    OpenBudgetEditor(*this, account);
    // The editor is modal, so the items are enabled once it has closed; by then the budget exists,
    // whatever was done in the editor.
    EnableMenuItem(frameid::BudgetReport, true);
    EnableMenuItem(frameid::ModifyBudget, true);
}

void Accounts::OnCreateBudgetFromResults(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    wxString account;
    if (!ChooseBudgetAccount(*this, true, account)) return;
    MessageBoxQuestions questions(this);
    // A refusal ends quietly because the user has just given it, while a failure is reported as a
    // result here and needs its own message. Only a created budget goes on to the editor.
    switch (DeriveBudgetFromLastYear(*YearDatabase, PreviousYearFile, account, questions)) {
    case BudgetDerivation::Declined:
        return;
    case BudgetDerivation::Failed:
        wxMessageBox("Database Error. Nothing was changed", "Message", wxOK, this);
        return;
    case BudgetDerivation::Created:
        break;
    }
    OpenBudgetEditor(*this, account);
    EnableMenuItem(frameid::BudgetReport, true);
    EnableMenuItem(frameid::ModifyBudget, true);
}

void Accounts::UpdateReportAvailability(wxSQLite3Database& db) {
    // This may be called before the menu bar exists or with a closed database; there is then
    // nothing to update.
    if (!db.IsOpen() || !MenuBar) return;
    ReportAvailabilityInput input;
    input.calendarYear = General.exercisePeriod.startMonth == 1 && General.exercisePeriod.endMonth == 12;
    input.startMonth = General.exercisePeriod.startMonth;
    input.previousYearFile = PreviousYearFile;
    ReportItemStates states;
    // The states are all computed before an item is touched, so an error leaves the whole menu as
    // it was.
    try {
        states = ComputeReportAvailability(db, input);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return;
    }
    // Without the year before it, an empty base of a split year keeps its items as they were. No
    // report was asked for: nothing is said.
    const std::pair<int, const std::optional<bool>*> items[] = {
        {frameid::ReportByCategory, &states.byCategory},
        {frameid::ReportByThirdParty, &states.byThirdParty},
        {frameid::GlobalReport, &states.global},
        {frameid::BudgetReport, &states.budgetReport},
        {frameid::ModifyBudget, &states.modifyBudget},
        {frameid::CreateBudgetFromResults, &states.fromLastYear},
    };
    // Each entry points to an optional in the local states. One without a value leaves its item
    // alone; the double dereference goes through the pointer, then the optional.
    for (const auto& [id, state] : items)
        if (state->has_value()) EnableMenuItem(id, **state);
    // The association's Members follows the same rows: a fee recorded, changed or deleted in the
    // session turns it on or off as the next display of the account would.
    if (AssociationExercise && &db == YearDatabase.get()) {
        // A separate try, so an error here does not undo the report items already set above. The
        // block is limited to the frame's own year database; another base passed in leaves Members
        // unchanged.
        try {
            m_display->ThirdPartiesChanged();
            // Either member cards or membership fees are enough to enable the item.
            EnableMenuItem(frameid::Members, m_display->HasMemberCards(db) || m_display->HasMembershipFees(db));
        } catch (const wxSQLite3Exception& e) {
            ReportDatabaseError(e);
        }
    }
}
