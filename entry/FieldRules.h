// The rules behind the transaction dialog's date, general-ledger number and member-card fields.
#pragma once

#include "entry/EntryContext.h"

#include <wx/string.h>

class wxSQLite3Database;

// Shown (through the catalog) when a number field receives anything but digits.
extern const char* const kDigitsOnlyMessage; // "Digits only"

// True when the "YYYY-MM-DD" date lies between the first day of the context's first month and the
// last day of its last month.
bool IsInOpenFiscalYear(const EntryContext& context, const wxString& isoDate);

// What a picked day gives the dialog.
struct DayChoice {
    bool insideYear = false; // false: kOtherExerciseMessage, the date is emptied and OK disabled
    bool warnFuture = false; // after today while the warning is on: show the future-date warning
    wxString bookingDate;    // DateComptabilisation for the new date (the card rule for "Card debit")
};
// The day `isoDate` picked for a transaction of `account` with the stored instrument `instrument`;
// `todayIso` is the day the dialog opened.
DayChoice ChooseOperationDay(wxSQLite3Database& yearDb, const EntryContext& context, const wxString& isoDate,
                             const wxString& instrument, const wxString& todayIso, bool warnFutureDates);

// Outcome of a change of a number field.
struct NumberFieldCheck {
    bool accepted = true;
    wxString fieldText; // refused: what the field keeps (the last character removed)
};
// The general-ledger number: empty or a whole signed number ("-5") is accepted; "12a" is refused and
// leaves "12".
NumberFieldCheck CheckLedgerNumber(const wxString& text);
// The member-card number: its "-" are ignored; empty or digits are accepted as typed; "2024-0x" is
// refused and leaves "20240" (the dashes removed, then the last character).
NumberFieldCheck CheckCardNumber(const wxString& text);

// The number part of a third party's member card of the fiscal year that begins in `firstYear`
// ("2024-012" gives "012" in 2024 or 2024-2025); "" without a row, or for a card of another year
// (which the Members list clears at its next opening) or no card at all ('' or 0).
wxString MemberCardNumberPart(wxSQLite3Database& yearDb, const wxString& thirdParty, int firstYear);
