/*
 * Checks what is typed or picked in entry fields and derives the values that follow from it. The
 * two number checks work on the text alone, while the day choice and the member-card lookup also
 * read the yearly database. Results come back as plain values, so showing messages and rewriting
 * fields is left to the caller.
 */
#include "entry/FieldRules.h"

#include "common/Dates.h"
#include "entry/StoredTransaction.h"

#include <wx/translation.h>
#include <wx/wxsqlite3.h>

const char* const kDigitsOnlyMessage = wxTRANSLATE("Digits only");

namespace {

// A signed base-10 number that uses the whole text.
bool IsWholeNumber(const wxString& text) {
    // ToLong skips leading white space, so " 12" would pass without this test; "12 " fails anyway
    // because the whole text must convert. A number too large for a long is refused too.
    if (text.empty() || wxIsspace(text[0])) return false;
    long value = 0;
    return text.ToLong(&value, 10);
}

} // namespace

bool IsInOpenFiscalYear(const EntryContext& context, const wxString& isoDate) {
    return IsDateInMonthRange(context.firstYear, context.firstMonth, context.lastYear, context.lastMonth,
                              isoDate);
}

DayChoice ChooseOperationDay(wxSQLite3Database& yearDb, const EntryContext& context, const wxString& isoDate,
                             const wxString& instrument, const wxString& todayIso, bool warnFutureDates) {
    DayChoice choice;
    choice.insideYear = IsInOpenFiscalYear(context, isoDate);
    // Outside the year the booking date stays empty and no query runs.
    if (!choice.insideYear) return choice;
    // Zero-padded ISO dates sort as text in calendar order; today itself gives no warning.
    choice.warnFuture = warnFutureDates && isoDate > todayIso;
    choice.bookingDate = BookingDateFor(yearDb, context.account, instrument, isoDate);
    return choice;
}

NumberFieldCheck CheckLedgerNumber(const wxString& text) {
    NumberFieldCheck check;
    if (text.empty() || IsWholeNumber(text)) return check;
    check.accepted = false;
    check.fieldText = text.Left(text.length() - 1);
    return check;
}

NumberFieldCheck CheckCardNumber(const wxString& text) {
    NumberFieldCheck check;
    wxString digits = text;
    digits.Replace("-", "");
    if (digits.empty() || IsWholeNumber(digits)) return check;
    check.accepted = false;
    check.fieldText = digits.Left(digits.length() - 1);
    return check;
}

wxString MemberCardNumberPart(wxSQLite3Database& yearDb, const wxString& thirdParty, int firstYear) {
    wxSQLite3Statement st = yearDb.PrepareStatement("SELECT NCarte FROM Tiers WHERE Tier = ?");
    st.Bind(1, thirdParty);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow() || rs.IsNull(0)) return wxString();
    wxString number;
    // StartsWith puts what follows the prefix into number: for 2024, "2024-012" leaves "012".
    if (!rs.GetAsString(0).StartsWith(wxString::Format("%d-", firstYear), &number)) return wxString();
    return number;
}
