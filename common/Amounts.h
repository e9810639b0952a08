// Amounts: integer cents in storage, "digits of cents" in SQL text, display text on screen.
#pragma once

#include <cstdint>
#include <wx/string.h>

class wxTextCtrl;

// Display text of an amount in cents; 0 gives an empty text.
wxString CentsToAmountText(int32_t cents, bool comma);
// Digits of cents ("-150") to display text ("-1,50"); "0" gives "0,00".
wxString CentsTextToAmountText(wxString digits, bool comma);
// Display or typed text to digits of cents ("1 234,56" -> "123456"), through ParseAmountText;
// "" for text it refuses.
wxString AmountTextToCentsText(const wxString& text, bool comma);
// Display or typed text to cents; "," is tried first, then ".". A refused text gives 0.
int32_t AmountTextToCents(wxString text);
// A double cut (not rounded) after two decimals, with the preferred separator.
wxString DoubleToAmountText(double value, bool comma);
wxString LongToString(int32_t n);

// An amount as a user typed it into any amount field of the program.
struct ParsedAmount {
    bool ok = false;
    int64_t cents = 0;
    wxString message; // translated, for the user, when not ok
    bool tooLarge = false; // refused for its size alone: a well-formed amount beyond 32-bit cents
};
// Reads typed text into cents, or refuses it; it never keeps a different number than the one
// typed. Blanks around the text are ignored and an empty text is 0. A leading "-" makes it
// negative. The decimal mark is "," or "." followed by at most two digits. A thousands separator
// (a blank, or the mark that is not the decimal one) stands only before a group of exactly three
// digits: "1.234,56", "1,234.56" and "1 234,56" all give 123456. A lone mark before exactly three
// digits ("1.234") is a thousands separator unless it is the field's preferred decimal mark
// (`comma`), where three decimals are refused rather than cut. Amounts are 32-bit cents: above
// kLargestAmountCents, or below -kLargestAmountCents - 1, the text is refused with its own message.
ParsedAmount ParseAmountText(const wxString& text, bool comma);
constexpr int64_t kLargestAmountCents = 2147483647; // 21 474 836,47
// The messages ParseAmountText gives for refused text, in their source form.
extern const char* const kInvalidAmountMessage;
extern const char* const kAmountTooLargeMessage;

// Digits of a 64-bit sum of cents to display text, for totals that can exceed 32 bits.
wxString Cents64ToAmountText(int64_t cents, bool comma);
// A balance or a total, which is always a number: as Cents64ToAmountText, but 0 gives "0,00" (or
// "0.00"). A debit or credit cell of 0 stays empty through Cents64ToAmountText.
wxString BalanceText(int64_t cents, bool comma);
// A share's price or average cost, as a price is read: with the preferred separator and the
// decimals it has, at least two and trailing zeros beyond two dropped (1.125 reads "1,125", 110 reads
// "110,00"). A computed price keeps six decimals at most, as average costs are stored.
wxString PriceText(double price, bool comma);

// A quote or cost text read as a number: every "," taken as the decimal point, reading stopping at
// the first character that cannot continue the number. False for a text that does not begin with
// one (an empty quote among them).
bool ReadQuoteNumber(const wxString& text, double& value);
// A stored quote or price as PriceText shows it, from its own digits so that none is lost or
// rounded ("100.500000" reads "100,50", "1.125" reads "1,125", "112,40 EUR" reads "112,40"); a text
// that is no number, an empty one among them, as it is.
wxString QuoteText(const wxString& stored, bool comma);
