// The bank-statement views in the main window: the "Bank statement (=> *)" box lists the rows
// still to match against the latest bank statement, Reports / "Former account statement" the
// validated rows of an earlier one. Which rows, from which file, is BankStatementViews'; this
// file opens the other year's file when the view needs it and copies the statement to the widgets.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"
#include "common/DatabaseOpening.h"

#include "common/gui/TransactionList.h"
#include "datastore/YearFiles.h"
#include "statement/BankStatementViews.h"
#include "statement/gui/SelectBankStatement.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

wxSQLite3Database& Accounts::StatementDatabase() {
    if (m_display->viewDatabase && m_display->viewDatabase->IsOpen() && !m_statement.RowsFile().empty()) return *m_display->viewDatabase;
    return *YearDatabase;
}

void Accounts::ShowUnmatchedTransactions() {
    const ExercisePeriod& period = General.exercisePeriod;
    const BankStatementViews::UnmatchedSource source =
        BankStatementViews::UnmatchedSourceFor(TodayIso, period.startMonth, period.endMonth, YearLabel);
    bool listed = false;
    try {
        if (source.otherYearLabel.empty()) {
            listed = BankStatementViews::ShowUnmatched(*YearDatabase, m_statement, source.limit);
        } else {
            // Last month lies in another year's file; a file that is not there is not made.
            const wxString path = YearFilePath(DataFolder, DataFolderName, source.otherYearLabel);
            if (wxFileName::FileExists(path)) {
                auto other = std::make_unique<wxSQLite3Database>();
                OpenDatabase(*other, path, WXSQLITE_OPEN_READWRITE);
                listed = BankStatementViews::ShowUnmatched(*other, m_statement, source.limit, path);
                if (listed) m_display->viewDatabase = std::move(other);
            } else {
                m_statement.SetView(StatementView::BankStatement, m_statement.RowsFile());
            }
        }
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
    ShowReconciliationState();
    if (!listed) {
        wxMessageBox(_("No unmatched transactions for last month"), _("Message"), wxOK, this);
        return;
    }
    if (StatementList->GetItemCount() > 0) StatementList->EnsureVisible(0);
}

void Accounts::OnBankStatementCheckBox(wxCommandEvent&) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    if (BankStatementCheck->IsChecked()) {
        if (!CashStatementShown || SharesStatementShown || m_statement.Kind() != StatementKind::Cash) return;
        ShowUnmatchedTransactions();
        PreviousMonthCheck->SetValue(true);
        return;
    }
    // Back to the statement in its usual order, from the open year.
    m_statement.SetView(StatementView::Normal);
    m_statement.SetOpeningBalance(StatementOpeningBalance);
    m_statement.ResetOrder();
    RefillStatement(m_statement.Account(), PendingCutoffDate, false);
    ShowReconciliationState();
    PreviousMonthCheck->SetValue(false);
}

void Accounts::OnFormerAccountStatement(wxCommandEvent&) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    if (SharesStatementShown || m_statement.Kind() != StatementKind::Cash) {
        wxMessageBox(_("A former account statement can only be shown for a cash account"), _("Message"), wxOK,
                     this);
        return;
    }
    SelectBankStatement dialog(this, _("Statement starting date"));
    SelectBankStatementDTX& data = dialog.Data();
    data.referenceDate = m_bankStatementDate;
    data.font = ListFont;
    data.statementDay = StatementDay;
    if (dialog.ShowModal() != wxID_OK || data.chosenDate.empty()) return;

    const wxString start = data.chosenDate;
    const wxString end = BankStatementViews::FormerPeriodEnd(start, StatementDay);
    const ExercisePeriod& period = General.exercisePeriod;
    const wxString otherLabel =
        BankStatementViews::FormerOtherYearLabel(start, end, period.startMonth, period.endMonth, YearLabel);
    const wxString otherFile =
        otherLabel.empty() ? wxString() : YearFilePath(DataFolder, DataFolderName, otherLabel);
    // The other year's rows come with the open year's: the balances run from the open year's
    // opening balance, as the statement's own.
    m_statement.SetOpeningBalance(StatementOpeningBalance);
    try {
        BankStatementViews::ShowFormer(*YearDatabase, m_statement, start, end, otherFile);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
    ShowReconciliationState();
    if (StatementList->GetItemCount() > 0) StatementList->EnsureVisible(0);
    BankStatementCheck->SetValue(true); // unticking it brings the statement back
    BankStatementCheck->SetFocus();
    wxMessageBox(_("Uncheck Bank statement for normal display"), _("Message"), wxOK, this);
}
