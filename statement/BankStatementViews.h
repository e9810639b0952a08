// The two views that replace a cash statement while the user compares it with the bank: the rows
// still to match against the latest bank statement (up to the end of last month), and the
// validated rows of an earlier bank statement, which may lie partly in the neighbouring year's
// file. Every value reaches SQLite bound; the neighbouring file is attached by a bound path and
// always detached again.
#pragma once

#include <vector>
#include <wx/string.h>

class StatementModel;
class wxSQLite3Database;

namespace BankStatementViews {

// Where the rows to match come from: the end of last month ("YYYY-MM-31", which every date of the
// month sorts before) and, when last month lies in another fiscal year than today (January of a
// calendar year), that year's label; otherwise, or when that year is the open one, an empty label
// (the open file).
struct UnmatchedSource {
    wxString limit;
    wxString otherYearLabel;
};
// The fiscal year's months are those of the general database (start 0: not known yet, taken as a
// calendar year).
UnmatchedSource UnmatchedSourceFor(const wxString& todayIso, int startMonth, int endMonth,
                                   const wxString& openYearLabel);

// Lists the statement's account's rows not validated ("R") and dated up to the limit, grouped by
// instrument, each group by date and amount, and turns the bank-statement view on (rowsFile: the
// file the rows come from when it is not the open one). With no such row the lines stay as they
// were, the view is on all the same, and false is returned. The balances stay those of the whole
// statement (of that file, from its opening balance for another year's file). Errors throw
// wxSQLite3Exception.
bool ShowUnmatched(wxSQLite3Database& db, StatementModel& model, const wxString& limit,
                   const wxString& rowsFile = wxString());

// The twelve starting dates offered for an earlier bank statement, newest first: the last
// statement's start, then one month earlier each time. Day 99 (the month's last day) gives
// statements starting on the first. Empty for a reference date that is not "YYYY-MM-DD".
std::vector<wxString> StartingDates(const wxString& referenceDate, int statementDay);

// The end of the statement starting on that date: the whole month ("YYYY-MM-32") for a start on
// the first, otherwise the statement day a month later (the month's last day when it has no such
// day). Without a statement day, the start's day.
wxString FormerPeriodEnd(const wxString& start, int statementDay = 0);

// The label of the other fiscal year the period touches: the one holding its start when that is
// not the open one, else the one holding its end when that is not; empty when both are in the
// open year.
wxString FormerOtherYearLabel(const wxString& start, const wxString& end, int startMonth, int endMonth,
                              const wxString& openYearLabel);

// The alias the neighbouring year's file is attached under while the former statement is read.
extern const char* const kFormerAlias;

// Lists the statement's account's rows validated ("R") between start and end, from the open file
// and, when otherYearFile names a file that exists, from that file too (attached for the query
// only, and detached whatever happens), in date order; turns the former-statement view on. False
// when no row was found (the lines are then empty). Errors throw wxSQLite3Exception.
bool ShowFormer(wxSQLite3Database& yearDb, StatementModel& model, const wxString& start, const wxString& end,
                const wxString& otherYearFile);

} // namespace BankStatementViews
