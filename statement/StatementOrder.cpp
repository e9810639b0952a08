/*
 * Turns heading clicks, stored account ranks and dates into the ORDER BY tails, date limits and
 * period of a statement. A click goes through SortByColumn, which looks the column up as a key and
 * hands it to BuildTransactionOrderClause; the bank-statement tail is built from three ranks read
 * from ComptesCourants. Dates are ISO text, so string comparison follows the calendar. No state is
 * kept between calls: the caller passes in the current column and direction.
 */
#include "statement/StatementOrder.h"

#include "common/Dates.h"
#include "common/ListColumnLayouts.h"
#include "common/TransactionLines.h"
#include "statement/PendingCutoff.h"

#include <algorithm>
#include <array>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/wxsqlite3.h>

namespace {

// Keys by column of the cash and consolidated layouts.
const std::array<const char*, kLineCellCount> kCashKeys = {
    "",          "DateOperation", "", "Compte", "Instrument", "Tier", "Montant", "Montant", "Rapprochement",
    "Categorie", "Note",          ""};
// Keys by column of the share layout: Ordinal, date, share, quantity, quote, operation, cost, fees,
// category, mark, dividends, note.
const std::array<const char*, 12> kShareKeys = {"",          "DateOperation", "Titre",      "Nombre",
                                                "Cours",     "Operation",     "CoutTitres", "Frais",
                                                "Categorie", "Rapprochement", "Dividends",  "Note"};

} // namespace

wxString SortKeyOfColumn(StatementKind kind, int column) {
    if (column < 0) return wxString();
    if (kind == StatementKind::Shares)
        return column < static_cast<int>(kShareKeys.size()) ? wxString(kShareKeys[column]) : wxString();
    if (kind == StatementKind::Cash || kind == StatementKind::Consolidated)
        return column < static_cast<int>(kCashKeys.size()) ? wxString(kCashKeys[column]) : wxString();
    return wxString();
}

ColumnSort SortByColumn(StatementKind kind, int column, const wxString& currentColumn,
                        const wxString& currentDirection) {
    ColumnSort sort;
    const wxString key = SortKeyOfColumn(kind, column);
    // An unsortable column returns with sorts false and its strings empty, so the caller must test
    // sorts before using the tail.
    if (key.empty()) return sort;
    sort.column = key;
    // Keys are compared, not column numbers: cash columns 6 and 7 both sort by Montant, so a click
    // on one after the other counts as a repeated click.
    sort.direction = key == currentColumn ? currentDirection : wxString("DESC");
    sort.tail = BuildTransactionOrderClause(kind == StatementKind::Shares ? "Stocks" : "Checking", key,
                                            sort.direction);
    sort.sorts = !sort.tail.empty();
    return sort;
}

wxString BankStatementOrderTail(int rankInstrument, int rankDate, int rankAmount) {
    // Slot 0 stays unused so that a rank from 1 to 3 is the index itself.
    std::array<wxString, 4> keys;
    // The ranks must be a permutation of 1, 2, 3: one out of range would index outside the array,
    // and a duplicate would leave a slot empty and break the SQL. Ranks 2, 1, 3 order by date,
    // instrument, amount after the mark.
    const bool valid = rankInstrument >= 1 && rankInstrument <= 3 && rankDate >= 1 && rankDate <= 3 &&
                       rankAmount >= 1 && rankAmount <= 3 && rankInstrument != rankDate &&
                       rankInstrument != rankAmount && rankDate != rankAmount;
    if (!valid) {
        rankInstrument = 1;
        rankDate = 2;
        rankAmount = 3;
    }
    keys[rankInstrument] = "Instrument";
    keys[rankDate] = "DateOperation";
    keys[rankAmount] = "Montant";
    wxString tail = " Rapprochement ASC ";
    for (int i = 1; i <= 3; ++i)
        tail += ", " + keys[i] + " ASC";
    return tail;
}

wxString ReadBankStatementOrderTail(wxSQLite3Database& yearDb, const wxString& account) {
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT RankInstrument, RankDateOperation, RankMontant FROM ComptesCourants WHERE Compte = ?");
    st.Bind(1, account);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return BankStatementOrderTail(1, 2, 3);
    // A NULL rank reads as 0, which fails the range check and gives the default order.
    return BankStatementOrderTail(rs.GetInt(0), rs.GetInt(1), rs.GetInt(2));
}

wxString RefillLatestDate(const wxString& accountType, bool bankStatementView,
                          const wxString& bankStatementDate, const wxString& pendingCutoff) {
    // Tested before the account type, so a savings account in the bank-statement view is still
    // limited by the statement date.
    if (bankStatementView) return bankStatementDate;
    if (accountType == "Savings" || accountType == "Loan" || accountType == "Life Insurance")
        return kNoPendingCutoff;
    return pendingCutoff;
}

// Compared as text, day 32 sorts after every real day of the month and before the next month, so
// the month's length is not needed.
wxString EndOfMonthLimit(const wxString& todayIso) {
    return todayIso.Left(8) + "32";
}

wxString StatementDayInMonth(int year, int month, int statementDay) {
    // wxDateTime numbers months from 0, hence month - 1. Day 30 in February 2024 becomes 29, and
    // 99 exceeds any month's length.
    const int last = wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
    return wxString::Format("%04d-%02d-%02d", year, month, std::min(statementDay, last));
}

StatementPeriod ComputeStatementPeriod(int statementDay, bool active, const wxString& todayIso,
                                       const wxString& yearFirstDay, const wxString& yearLastDay) {
    StatementPeriod period;
    wxString label = _("Bank statement (=> *)");
    int year = 0, month = 0, day = 0;
    if (statementDay <= 0 || !ParseIsoDate(todayIso, year, month, day)) {
        // Without a day there is no period: the previous account's date must not stand for it.
        period.dayMissing = statementDay <= 0 && active;
        label.Replace("*", "?");
        period.label = label;
        return period;
    }
    // An empty bound switches its test off, so without year bounds the period follows today's date
    // alone.
    const bool ended = !yearLastDay.empty() && todayIso > yearLastDay;
    const bool notBegun = !yearFirstDay.empty() && todayIso < yearFirstDay;
    if (ended || notBegun) {
        // The statement of the year's last (or first) month: a date the year holds.
        ParseIsoDate(ended ? yearLastDay : yearFirstDay, year, month, day);
    } else if (statementDay != 99 && day < statementDay) {
        // Day 15 seen on 2025-01-10 steps back to 2024-12-15.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    // The day is fitted only once the month is settled: day 31 seen on 2024-03-10 steps back to
    // February and gives 2024-02-29.
    period.date = StatementDayInMonth(year, month, statementDay);
    label.Replace("*", period.date);
    period.label = label;
    period.enabled = true;
    return period;
}
