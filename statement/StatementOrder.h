// The order of a statement and its period: the tails that follow "ORDER BY" (made only from the
// fixed keys below, never from a heading's text), the bank-statement order, the latest date a
// refill lists and the end of the last bank-statement period.
#pragma once

#include "statement/StatementModel.h"

#include <wx/string.h>

class wxSQLite3Database;

// The key of a column of the statement's layout (TransactionColumn for cash and consolidated
// statements, the share layout for a share statement); empty for a column that does not sort
// ("Ordinal", "Accounting date", the card column).
wxString SortKeyOfColumn(StatementKind kind, int column);

struct ColumnSort {
    bool sorts = false;
    wxString column;    // the key sorted by
    wxString direction; // "ASC" or "DESC", kept for the next click
    wxString tail;
};
// A click on a column heading: a new column starts ascending, each further click on it reverses.
// A column without a key changes nothing (sorts = false).
ColumnSort SortByColumn(StatementKind kind, int column, const wxString& currentColumn,
                        const wxString& currentDirection);

// The bank-statement order: reconciliation mark first (unreconciled rows first), then the three
// keys in the order of the account's ranks. Ranks that are not 1, 2 and 3 once each give the
// order of a new account (instrument, date, amount).
wxString BankStatementOrderTail(int rankInstrument, int rankDate, int rankAmount);
// The tail for the account's stored ranks (the first member's for a consolidation); an account
// without a row gives the order of a new account.
wxString ReadBankStatementOrderTail(wxSQLite3Database& yearDb, const wxString& account);

// The latest date a refill lists: the bank-statement date in the bank-statement view, everything
// for a savings, loan or life-insurance account, otherwise the pending cut-off. It limits only what
// is listed: the cut-off that decides which rows are pending is not changed by a refill.
wxString RefillLatestDate(const wxString& accountType, bool bankStatementView,
                          const wxString& bankStatementDate, const wxString& pendingCutoff);
// The end of the current month by the day-32 convention, which lists a consolidated statement up
// to the month's last day: "2024-06-32".
wxString EndOfMonthLimit(const wxString& todayIso);

struct StatementPeriod {
    bool dayMissing = false; // an active account without a statement day: the user is told
    bool enabled = false;    // the "Bank statement (=> *)" box
    wxString date;           // "YYYY-MM-DD", empty without a day
    wxString label;          // the box's label
};
// The end of the account's last bank-statement period from its statement day (99: the month's
// last day); a day after today's steps back one month. Given the open year's first and last day: in
// a year that has ended, its last statement date inside the year (December's in January); in a year
// not begun, its first.
StatementPeriod ComputeStatementPeriod(int statementDay, bool active, const wxString& todayIso,
                                       const wxString& yearFirstDay = wxString(),
                                       const wxString& yearLastDay = wxString());
// The date a statement day falls on in that month, "YYYY-MM-DD": a day the month lacks (31 in
// November, 30 in February) and day 99 give the month's last day.
wxString StatementDayInMonth(int year, int month, int statementDay);
