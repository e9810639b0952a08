// Amounts: integer cents in storage, "digits of cents" in SQL text, display text on screen.
#pragma once

#include <cstdint>
#include <wx/string.h>

class wxTextCtrl;

// Display text of an amount in cents; 0 gives an empty text.
wxString CentsToAmountText(int32_t cents, bool comma);
// Digits of cents ("-150") to display text ("-1,50"); "0" gives "0,00".
wxString CentsTextToAmountText(wxString digits, bool comma);
// Display or typed text to digits of cents ("1 234,56" -> "123456").
wxString AmountTextToCentsText(wxString text, bool comma);
// Display or typed text to cents; "," is tried first, then ".".
int32_t AmountTextToCents(wxString text);
// A double cut (not rounded) after two decimals, with the preferred separator.
wxString DoubleToAmountText(double value, bool comma);
wxString LongToString(int32_t n);
// Filters an amount field while it is typed. Returns the new caret position, or -1 when the
// text is not a valid amount.
long NormaliseAmountText(wxString& text, long caret, bool comma, bool wholeText);
// Digits of a 64-bit sum of cents to display text, for totals that can exceed 32 bits.
wxString Cents64ToAmountText(int64_t cents, bool comma);
