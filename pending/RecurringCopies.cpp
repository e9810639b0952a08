/*
 * Plans the future copies of a transaction and writes them as pending rows. RecurrencePlanner
 * turns what the dialog reports into a count, a step in months and base dates; Plan makes dated
 * copies of these, and WriteRecurringCopies inserts those not in the past. CopyRow builds the row
 * both for the search of existing copies and for the writing, so a later search compares the same
 * stored forms that were written. Plan reads the planner's current state, so it belongs after a
 * number was accepted or the year-end box was ticked.
 */
#include "pending/RecurringCopies.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "common/WriteTransaction.h"
#include "entry/EntryContext.h"
#include "entry/StoredTransaction.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// wxTRANSLATE only marks these texts for the catalog; the translation itself happens when a
// message is shown, as in CopiesRecordedText.
const char* const kPastCopyMessage =
    wxTRANSLATE("Cannot repeat transactions in the past. Transaction for * is ignored");
const char* const kCopiesRecordedMessage = wxTRANSLATE("* Pending future transaction$ recorded");
const char* const kCopiesAbortedMessage = wxTRANSLATE("Technical error; recording aborted");
const char* const kCopiesLookUpFailedMessage =
    wxTRANSLATE("The pending copies of this transaction could not be read");

namespace {

// Year and month of a "YYYY-MM-DD" text; false when it is no date.
bool YearMonth(const wxString& date, int& year, int& month) {
    int day = 0;
    return ParseIsoDate(date, year, month, day);
}

// Gives 0 when the text is no date, a value no real month has.
int MonthOf(const wxString& date) {
    int year = 0, month = 0;
    return YearMonth(date, year, month) ? month : 0;
}

// The row every copy of the transaction is written as, its dates and number left to the copy.
MovementRow CopyRow(const RecurrenceSource& source) {
    MovementRow row;
    row.compte = source.account;
    row.instrument = StoredTerm(source.instrument, source.termsTranslated, source.termsEnglish);
    row.tier = source.thirdParty;
    row.debitCredit = source.direction;
    row.montant = AmountTextToCentsText(source.amountText, true);
    row.categorie = StoredTerm(source.category, source.termsTranslated, source.termsEnglish);
    row.note = source.note;
    row.numGrandLivre = "0";
    return row;
}

} // namespace

// Days play no part: 2025-01-31 to 2025-02-01 is one month. Counting months from year 0 carries
// over the year's end: January 2025 is 24301 and December 2024 is 24300, so the step is 1. A text
// that is no date gives 0, the same as two dates in one month.
int MonthStepBetween(const wxString& later, const wxString& earlier) {
    int y1 = 0, m1 = 0, y2 = 0, m2 = 0;
    if (!YearMonth(later, y1, m1) || !YearMonth(earlier, y2, m2)) return 0;
    return (y1 * 12 + m1) - (y2 * 12 + m2);
}

// The division drops the remainder, so no copy falls beyond December: from May in steps of 3, 7 /
// 3 gives 2 copies, August and November. December gives 0. The test on the step also keeps a zero
// from being divided by.
int CopiesToYearEnd(int baseMonth, int step) {
    if (step <= 0) return 0;
    return (12 - baseMonth) / step;
}

// The newest row comes first and gives the dates, and the second serves only to measure the step:
// 2025-03-10 after 2024-12-10 gives 3. Two copies within one month leave the step at 0 although
// `found` is 2, so callers must test the step itself.
PendingCopiesFound FindLatestPendingCopies(wxSQLite3Database& yearDb, const RecurrenceSource& source) {
    const MovementRow pattern = CopyRow(source);
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "SELECT DateOperation, DateComptabilisation FROM MouvementsEnAttente WHERE Montant = ? AND "
        "Categorie = ? AND Tier = ? AND Instrument = ? AND Note = ? ORDER BY DateOperation DESC LIMIT 2");
    st.Bind(1, pattern.montant);
    st.Bind(2, pattern.categorie);
    st.Bind(3, pattern.tier);
    st.Bind(4, pattern.instrument);
    st.Bind(5, pattern.note);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    PendingCopiesFound found;
    if (!rs.NextRow()) return found;
    found.found = 1;
    found.latestOperationDate = rs.GetAsString(0);
    found.latestBookingDate = rs.GetAsString(1);
    if (rs.NextRow()) {
        found.found = 2;
        found.step = MonthStepBetween(found.latestOperationDate, rs.GetAsString(0));
    }
    return found;
}

// From 2025-01-31 in steps of one month the copies fall on 02-28 and 03-31; moving each from the
// one before would leave March on the 28th.
std::vector<PlannedCopy> PlanCopies(const wxString& operationDate, const wxString& bookingDate, int count,
                                    int step, const wxString& todayIso) {
    std::vector<PlannedCopy> copies;
    for (int i = 1; i <= count; ++i) {
        PlannedCopy copy;
        copy.operationDate = ShiftIsoDate(operationDate, i * step, 0);
        copy.bookingDate = ShiftIsoDate(bookingDate, i * step, 0);
        // ISO dates sort as text in date order, so a plain comparison works. A copy dated today is
        // not in the past.
        copy.inPast = copy.operationDate < todayIso;
        copies.push_back(copy);
    }
    return copies;
}

RecurrencePlanner::NumberOutcome RecurrencePlanner::NumberTyped(const wxString& text, bool boxTicked) {
    if (text.empty() && !boxTicked) {
        m_okEnabled = false;
        return NumberOutcome::Disabled;
    }
    // The old count is dropped before the text is checked, so a refused text such as "12a" cannot
    // leave the previous number behind for Plan.
    m_count = 0;
    bool number = true;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (i == 0 && (c == '+' || c == '-')) continue;
        if (c < '0' || c > '9') number = false;
    }
    if (!number) {
        m_okEnabled = false;
        return NumberOutcome::NotANumber;
    }
    m_boxTicked = false;
    long value = 0;
    if (text.ToLong(&value, 10)) m_count = static_cast<int>(value);
    m_step = m_monthly ? 1 : 3;
    m_okEnabled = true;
    return NumberOutcome::Accepted;
}

// The lookup comes before any member is set, which is what leaves the planner unchanged when it
// throws. With pending copies of 2025-02-10 and 2025-05-10, the base moves to May, the step
// becomes 3 and the count (12 - 5) / 3 = 2, so the new copies carry on after the latest one. The
// dates are not part of the search, so ticking again after the base has moved still finds the same
// rows.
void RecurrencePlanner::CompleteToYearEnd(wxSQLite3Database& yearDb, bool ticked) {
    if (!ticked) {
        m_boxTicked = false;
        m_okEnabled = false;
        return;
    }
    const PendingCopiesFound found = FindLatestPendingCopies(yearDb, m_source);
    m_boxTicked = true;
    int step = 0;
    if (found.found > 0) {
        m_source.operationDate = found.latestOperationDate;
        m_source.bookingDate = found.latestBookingDate;
        step = found.step;
    }
    m_baseMonth = MonthOf(m_source.operationDate);
    // A step of 0 means that none could be deduced, and the radio buttons then decide. A deduced
    // step locks them, as SetMonthly no longer changes it.
    if (step != 0) {
        m_frequencyLocked = true;
        m_step = step;
    } else if (!m_frequencyLocked) {
        m_step = m_monthly ? 1 : 3;
    }
    m_count = CopiesToYearEnd(m_baseMonth, m_step);
    m_okEnabled = true;
}

// A typed number stays as it is; only a count worked out to the year's end follows the frequency.
// From May, monthly gives 7 copies and quarterly 2.
void RecurrencePlanner::SetMonthly(bool monthly) {
    m_monthly = monthly;
    if (m_frequencyLocked) return;
    m_step = monthly ? 1 : 3;
    if (m_boxTicked) m_count = CopiesToYearEnd(m_baseMonth, m_step);
}

std::vector<PlannedCopy> RecurrencePlanner::Plan(const wxString& todayIso) const {
    return PlanCopies(m_source.operationDate, m_source.bookingDate, m_count, m_step, todayIso);
}

// One row, and for a transfer its counterpart, is prepared once and inserted again for each copy
// with fresh numbers and dates.
int WriteRecurringCopies(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                         const RecurrenceSource& source, const std::vector<PlannedCopy>& copies) {
    MovementRow row = CopyRow(source);
    const bool transfer = IsTransferRow(yearDb, row);
    MovementRow twin;
    if (transfer) {
        twin = row;
        twin.compte = row.tier;
        twin.tier = row.compte;
        twin.instrument = row.instrument == kTransferSent ? kTransferReceived : kTransferSent;
        // The direction set for the instrument in the yearly file comes first; without one, a sent
        // transfer is a debit and a received one a credit.
        const wxString sens = GetInstrumentSens(yearDb, twin.instrument);
        twin.debitCredit = !sens.empty() ? sens : wxString(twin.instrument == kTransferSent ? "D" : "C");
        if (!source.twinCategory.empty())
            twin.categorie = StoredTerm(source.twinCategory, source.termsTranslated, source.termsEnglish);
    }
    WriteTransaction transaction(yearDb);
    int recorded = 0;
    for (const PlannedCopy& copy : copies) {
        // Skipped before a number is taken, so past copies use none up.
        if (copy.inPast) continue;
        row.ordinal = TakeOrdinal(generalDb);
        row.dateOperation = copy.operationDate;
        row.dateComptabilisation = copy.bookingDate;
        InsertMovement(yearDb, MovementTable::Pending, row);
        ++recorded;
        if (transfer) {
            twin.ordinal = TakeOrdinal(generalDb);
            twin.dateOperation = copy.operationDate;
            twin.dateComptabilisation = copy.bookingDate;
            InsertMovement(yearDb, MovementTable::Pending, twin);
        }
    }
    transaction.Commit();
    return recorded;
}

wxString CopiesRecordedText(int recorded) {
    wxString text = wxGetTranslation(kCopiesRecordedMessage);
    text.Replace("*", wxString::Format("%d", recorded));
    text.Replace("$", recorded > 1 ? "s" : "");
    return text;
}
