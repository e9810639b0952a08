// Putting the statement in order in the main window: the refill, the Reorder button, the column
// sort, the bank-statement period, and the summary lines kept right without a refill.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "statement/gui/StatementDisplay.h"
#include "statement/gui/StatementList.h"

#include "statement/ShareStatementRows.h"

#include "common/gui/ChoixDate.h"
#include "datastore/FiscalYear.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/RowKeys.h"
#include "common/gui/TransactionList.h"
#include "statement/CashAccount.h"
#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace {

// Before the shown statement is listed again (a refill, a column sort): rows appended since the
// last sort that belong after the cut-off become pending, and pending rows written meanwhile that
// are now due (a recurring copy, a row of the pending list, another program's row) come back, so
// that the listing shows what the book holds up to the cut-off. Only the rows move: the settings
// the display loaded stay (a consolidated statement's are its own, not its last member's).
void MoveListedRowsAcrossCutoff(Accounts& frame, StatementModel& statement) {
    for (const wxString& listed : statement.ListedAccounts())
        frame.MoveRowsAcrossCutoff(listed, frame.PendingCutoffDate);
    statement.ForgetAppended();
}

} // namespace

wxString Accounts::StatementListLimit(const wxString& latestDate) const {
    // A consolidated statement lists its members' rows up to the end of the current month.
    if (m_statement.IsConsolidated()) return EndOfMonthLimit(TodayIso);
    const wxString bankDate = latestDate.empty() ? m_bankStatementDate : latestDate;
    const bool bankStatementBox = BankStatementCheck && BankStatementCheck->IsChecked();
    return RefillLatestDate(m_statement.AccountType(), m_statement.BankStatementMode() || bankStatementBox, bankDate,
                            PendingCutoffDate);
}

void Accounts::RefillStatement(const wxString& account, const wxString& latestDate, bool totalsToDate) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    if (SharesStatementShown || m_statement.Kind() == StatementKind::Shares) {
        // A share account has its own refill, in date then share order.
        FillShareRows(" DateOperation ASC,Titre ASC");
        return;
    }
    // Another account than the shown one is shown as a cash account of its stored type.
    if (account != m_statement.Account() || m_statement.Kind() == StatementKind::None)
        m_statement.ShowAccount(account, ReadAccountType(*YearDatabase, account), StatementOpeningBalance);

    MoveListedRowsAcrossCutoff(*this, m_statement);

    // The former statement ends with a refill: the lines are the statement's own again.
    if (m_statement.View() == StatementView::FormerStatement) m_statement.SetView(StatementView::Normal);
    if (m_statement.BankStatementMode()) {
        const std::vector<wxString> listed = m_statement.ListedAccounts();
        const wxString tail =
            ReadBankStatementOrderTail(StatementDatabase(), listed.empty() ? wxString() : listed.front());
        m_statement.SetOrder(tail, "Rapprochement");
        FillStatement(totalsToDate, StatementListLimit(latestDate));
    } else {
        FillStatement(totalsToDate, StatementListLimit(latestDate));
        m_statement.SetOrder(m_statement.OrderTail(), "DateOperation");
    }
    ReorderButton->Disable();
}

void Accounts::NoteAppendedTransaction() {
    m_statement.NoteAppended();
    ApplyStatementCommands();
}

void Accounts::OnReorderButton(wxCommandEvent&) {
    if (SharesStatementShown) {
        FillShareRows(kShareReorderTail);
        return;
    }
    if (m_statement.Kind() == StatementKind::None) return;
    RefillStatement(m_statement.Account(), wxString(), false);
}

void Accounts::OnStatementColumnClick(wxListEvent& event) {
    const StatementKind kind = SharesStatementShown ? StatementKind::Shares : m_statement.Kind();
    const ColumnSort sort =
        SortByColumn(kind, event.GetColumn(), m_statement.SortColumn(), m_statement.SortDirection());
    if (!sort.sorts) return;
    m_statement.SetSort(sort.column, sort.direction, sort.tail);
    if (kind == StatementKind::Shares) {
        // The share statement refills itself in the new order (a tail it does not know changes nothing).
        FillShareRows(sort.tail);
        return;
    }
    MoveListedRowsAcrossCutoff(*this, m_statement);
    const bool bankStatementBox = BankStatementCheck->IsChecked();
    FillStatement(!bankStatementBox && m_statement.TotalsToDateLine() >= 0, StatementListLimit(wxString()));
    if (StatementList->GetItemCount() > 0) StatementList->EnsureVisible(0);
}

void Accounts::SetStatementPeriod(int statementDay, bool active) {
    // The open year's statement: last year's December in January, not this month's.
    const YearCalendar year = OpenYearCalendar(General.exercisePeriod, YearLabel, TodayIso);
    const StatementPeriod period = ComputeStatementPeriod(statementDay, active, TodayIso, year.firstDay, year.lastDay);
    m_bankStatementDate = period.date;
    if (period.dayMissing) {
        const StatementDisplay::MessageShown shown(*m_display);
        wxMessageBox(_("Account statement issue day is not specified for this account.\nPlease use menu "
                       "'Management/Accounts' to update this element in the account data"),
                     "Message", wxOK, this);
    }
    BankStatementCheck->Enable(period.enabled && !m_statement.IsConsolidated());
    m_statement.SetBankStatementOffered(period.enabled);
    // Rewriting the same caption would lay the header out again. A new one (the period named for
    // the first time, or after a share account's header) may need more room than the header was
    // fitted for: it is fitted again, as for any other text of it.
    if (BankStatementCheck->GetLabel() != period.label) {
        SetCheckLabel(BankStatementCheck, period.label);
        m_header->FitToTexts();
    } else {
        Layout();
    }
}

void Accounts::AdjustTotalsOnRemoval(long row) {
    // A recorded value below shows its change from the rows before it, the removed one included.
    if (m_statement.RecordedValueFrom(row)) {
        RefillStatement(m_statement.Account(), wxString(), false);
        return;
    }
    m_statement.RemoveLine(row);
    ShowStatementLines();
    ShowStatementBalances();
}

void Accounts::RemoveRowsAfterYear() {
    if (m_statement.RemoveRowsAfterYear(CurrentYearText) == 0) return;
    ShowStatementLines();
    ShowStatementBalances();
}

void Accounts::OnTotalsToDateClick(wxMouseEvent&) {
    if (!StatementList || (m_statement.Kind() != StatementKind::Cash && !m_statement.IsConsolidated()))
        return;
    if (!m_statement.SortedByDate()) {
        wxMessageBox(_("'Totals to-date' info can only be displayed when page is sorted by transaction date"),
                     "Message", wxOK, this);
        return;
    }
    if (m_statement.TotalsToDateLine() >= 0) {
        m_statement.RemoveTotalsToDateLine();
        ShowStatementLines();
        return;
    }
    ChoixDate picker(this);
    picker.Data().caption = _("Last included date");
    // Today, or the open year's nearest day when today is in another year; only the open year's days.
    const YearCalendar year = OpenYearCalendar(General.exercisePeriod, YearLabel, TodayIso);
    picker.Data().dateText = year.shownDay;
    picker.Data().firstDay = year.firstDay;
    picker.Data().lastDay = year.lastDay;
    // The chosen transaction stays chosen: the new line above it moves it down a row.
    const long chosenLine = CurrentRow(StatementList);
    const int64_t chosen = chosenLine >= 0 && chosenLine < m_statement.LineCount() &&
                                   m_statement.KindOf(chosenLine) == LineKind::Transaction
                               ? m_statement.Row(chosenLine).ordinal
                               : 0;
    // Cancel puts the line before every row, with zero totals.
    TotalsToDateDate = picker.ShowModal() == wxID_OK ? picker.Data().dateText : wxString();
    RefillStatement(m_statement.Account(), wxString(), true);
    if (chosen > 0) ChooseOnlyLine(StatementList, m_statement.FindOrdinal(chosen));
    if (m_statement.TotalsToDateLine() < 0) return;
    StatementList->EnsureVisible(m_statement.TotalsToDateLine());
    // The refill's layout may have made the list shorter while its end was in view: the list then
    // brings its end back once the new size is taken, after this handler. The line is shown again
    // after that, in the list's own queue.
    StatementList->CallAfter([this] {
        const long line = m_statement.TotalsToDateLine();
        if (StatementList && line >= 0 && line < StatementList->GetItemCount())
            StatementList->EnsureVisible(line);
    });
}
