// The main window's side of reconciliation: the modifier keys on "Validate Recon.", the
// questions, and the copy of the statement's new marks, counts and balance to the widgets. The
// rules and the writes are Reconciliation's.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include <wx/button.h>
#include <wx/gbsizer.h>
#include "datastore/FiscalYear.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "statement/CashAccount.h"
#include "statement/Reconciliation.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

// A line of -1, which a search with no selection yields, is ignored, as are lines that are not
// transactions and statements whose marks may not change.
void Accounts::ToggleReconciliation(long line) {
    if (!YearDatabase || line < 0 || line >= m_statement.LineCount()) return;
    if (m_statement.KindOf(line) != LineKind::Transaction || !m_statement.MarksChangeable()) return;
    // Only the validated mark "R" asks first; any answer but Yes leaves the file, the model and
    // the selection as they were.
    if (m_statement.MarkOf(line) == "R" &&
        wxMessageBox(_("The reconciliation was validated; sure you want to remove it?"), _("Message"),
                     wxYES_NO, this) != wxYES)
        return;
    try {
        Reconciliation::Toggle(StatementDatabase(), m_statement, line);
    } catch (const wxSQLite3Exception&) {
        wxMessageBox(_("Rap failed. No changes made"), _("Message"), wxOK, this);
        return;
    }
    // A zero state under the selected mask clears the selection and leaves the item's other
    // states, such as focus, alone.
    StatementList->SetItemState(line, 0, wxLIST_STATE_SELECTED);
    ShowReconciliationState();
}

// Validates the statement's marks, or removes the validation when validate is false. Both click
// handlers disable the button beforehand; ShowReconciliationState then sets it again from the
// model, also after a failed write.
void Accounts::ValidateReconciliation(bool validate) {
    if (!YearDatabase || !YearDatabase->IsOpen() || m_statement.Kind() == StatementKind::None) return;
    const int statementDay =
        SharesStatementShown ? 0 : ReadCashAccountSettings(*YearDatabase, m_statement.Account()).statementDay;
    const YearCalendar year = OpenYearCalendar(General.exercisePeriod, YearLabel, TodayIso);
    const wxString date =
        Reconciliation::ValidationDate(m_bankStatementDate, statementDay, TodayIso, year.firstDay, year.lastDay);
    try {
        // Another program reading the year keeps the marks from being written: the box says so.
        PleaseWaitScope wait(*this, validate ? _("Validating the reconciliation") : _("Removing the validation"),
                             &StatementDatabase());
        // The wait scope ends with the try block, also when this throws, so it is gone before the
        // failure message opens.
        Reconciliation::Validate(StatementDatabase(), m_statement, validate, date);
    } catch (const wxSQLite3Exception&) {
        wxMessageBox(validate ? _("The validation failed: nothing was validated.")
                              : _("The removal failed: no mark was removed."),
                     _("Message"), wxOK, this);
    }
    ShowReconciliationState();
    if (Reconciliation::AllAccountsReconciled(*YearDatabase))
        wxMessageBox(
            _("All accounts are now reconciled and validated.\n\nGeneration of initial balances for next "
              "year is available in 'Management' menu"),
            _("Message"), wxOK, this);
}

// Copies the model to the widgets after a mark changes or a share row is removed; it writes
// nothing to the file.
void Accounts::ShowReconciliationState() {
    ShowStatementLines();
    const bool ticked = m_statement.Commands().validateRecon;
    ValidateReconButton->Enable(ticked);
    ValidateReconButton->SetBackgroundColour(RowColours[ticked ? 3 : 6]);
    // Displaying a share account blanks the balance labels, and writing balances here would fill
    // them again.
    if (!SharesStatementShown)
        ShowStatementBalances();
    Layout();
    Refresh();
}

void Accounts::OnValidateReconLeftDown(wxMouseEvent& event) {
    // GTK may keep the modifiers out of the button's own event: the mouse state has them.
    const wxMouseState state = wxGetMouseState();
    // Either source is enough: with Ctrl missing from the event but present in the mouse state,
    // the validation goes ahead.
    if (!(event.ShiftDown() || event.ControlDown() || state.ShiftDown() || state.ControlDown())) {
        wxMessageBox(_("Shift or Ctrl key must be pressed when clicking this button"), _("Message"), wxOK,
                     this);
        return;
    }
    // Disabled before the write so that a second click cannot start another validation meanwhile.
    ValidateReconButton->Disable();
    ValidateReconButton->SetBackgroundColour(RowColours[6]);
    ValidateReconciliation(true);
}

void Accounts::OnValidateReconRightUp(wxMouseEvent& event) {
    // Removing a validation takes Shift; Ctrl alone, which is enough to validate, is refused here.
    if (!(event.ShiftDown() || wxGetMouseState().ShiftDown())) {
        wxMessageBox(_("Shift key must be pressed when clicking this button"), _("Message"), wxOK, this);
        return;
    }
    ValidateReconButton->Disable();
    ValidateReconciliation(false);
}

void Accounts::OnToggleReconciliationMenu(wxCommandEvent&) {
    // With several rows selected, the first one from the top is toggled.
    if (StatementList)
        ToggleReconciliation(StatementList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}
