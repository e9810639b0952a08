/*
 * Translates between operation names and kinds, turns the dialog's texts into stored amounts, and
 * derives from a stored row the amount and note of its cash twin. ParseWholeNumber underlies the
 * number handling: the dialog checks refuse a text it rejects, while the twin functions count such
 * a text as 0 through NumberOrZero. The completeness tests decide whether the entry may be
 * confirmed, and FillShareAmounts makes its own checks before it writes to the row.
 */
#include "common/ShareOperationValues.h"

#include <cstdlib>

namespace {

struct KindName {
    ShareOperationKind kind;
    const char* name;
};
// Read in both directions, by name and by kind. None has no entry, so an unknown name gives None
// and None gives an empty name. The names are compared exactly with the stored text: changing one
// here would make rows already stored read as None.
const KindName kKindNames[] = {
    {ShareOperationKind::Buy, "Buy"},
    {ShareOperationKind::Sell, "Sell"},
    {ShareOperationKind::Dividends, "Dividends"},
    {ShareOperationKind::NoCostAddition, "No-cost shares addition"},
    {ShareOperationKind::NoCostWithdrawal, "No-cost shares withdrawal"},
};

long long NumberOrZero(const wxString& text) {
    long long value = 0;
    return ParseWholeNumber(text, value) ? value : 0;
}

} // namespace

ShareOperationKind ShareOperationKindOf(const wxString& operation) {
    for (const KindName& k : kKindNames)
        if (operation == k.name) return k.kind;
    return ShareOperationKind::None;
}

wxString ShareOperationName(ShareOperationKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return wxString();
}

bool HasCashTwin(ShareOperationKind kind) {
    return kind == ShareOperationKind::Buy || kind == ShareOperationKind::Sell ||
           kind == ShareOperationKind::Dividends;
}

bool FeedsAverageCost(ShareOperationKind kind) {
    return kind == ShareOperationKind::Buy || kind == ShareOperationKind::NoCostAddition;
}

bool IsNoCostOperation(ShareOperationKind kind) {
    return kind == ShareOperationKind::NoCostAddition || kind == ShareOperationKind::NoCostWithdrawal;
}

// On failure value is left as it was. At most 15 digits are taken, leading zeros included, which
// keeps n and the sum of two such numbers far from overflow. "-250" goes through 2, 25, 250 and
// gives -250; a sign alone is refused.
bool ParseWholeNumber(const wxString& text, long long& value) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.length() || text.length() - i > 15) return false;
    long long n = 0;
    for (; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c.GetValue() - '0');
    }
    value = negative ? -n : n;
    return true;
}

// Empty text passes, since the field is empty before typing starts; callers that need a number
// also call ParseWholeNumber, which refuses it.
bool IsQuantityText(const wxString& text) {
    for (wxUniChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

wxString SharePriceText(long long costCents, long long quantity) {
    if (quantity == 0) return wxString();
    // The 100.0 makes this a floating-point division: 12345 cents for 10 shares give 12345 /
    // 1000.0 = 12.345, stored as "12.3450".
    const double price = std::llabs(costCents) / (std::llabs(quantity) * 100.0);
    return wxString::FromCDouble(price, 4);
}

// The row is written after the checks have passed, so a false return leaves it unchanged. Only the
// amounts are set; the date, share, operation and other texts are the caller's to fill.
bool FillShareAmounts(ShareOperationKind kind, const wxString& quantity, const wxString& cost,
                      const wxString& fees, const wxString& dividend, ShareOperationRow& row) {
    if (kind == ShareOperationKind::None) return false;
    if (kind == ShareOperationKind::Dividends) {
        long long cents = 0;
        if (!ParseWholeNumber(dividend, cents) || cents < 0) return false;
        row.nombre = row.coutTitres = row.frais = row.cours = wxString();
        // Formatting the parsed number rather than copying the text drops a plus sign and leading
        // zeros: "+0050" is stored as "50".
        row.dividends = wxString::Format("%lld", cents);
        return true;
    }
    long long count = 0, costCents = 0, feeCents = 0;
    if (!IsQuantityText(quantity) || !ParseWholeNumber(quantity, count) || count == 0) return false;
    // An empty cost counts as 0 and gives the price "0.0000". The fees text is not looked at, so
    // feeCents keeps its 0.
    if (IsNoCostOperation(kind)) {
        // The value of shares received or given up free of charge; no fees are ever taken.
        if (!cost.empty() && !ParseWholeNumber(cost, costCents)) return false;
    } else if (!ParseWholeNumber(cost, costCents) || !ParseWholeNumber(fees, feeCents)) {
        return false;
    }
    // The sign goes on the quantity alone: selling 5 shares for 10000 cents stores "-5" and
    // "10000", and the price is worked out from the unsigned 5.
    const bool negative = kind == ShareOperationKind::Sell || kind == ShareOperationKind::NoCostWithdrawal;
    row.nombre = wxString::Format("%lld", negative ? -count : count);
    row.coutTitres = wxString::Format("%lld", costCents);
    row.frais = wxString::Format("%lld", feeCents);
    row.cours = SharePriceText(costCents, count);
    row.dividends = wxString();
    return true;
}

// With a cost of 10000 and fees of 250, a purchase gives 10250 and a sale 9750. The result is part
// of the key CashTwinsAmong matches on, so it must equal the amount posted in the cash row.
long long CashTwinAmount(const ShareOperationRow& row) {
    switch (ShareOperationKindOf(row.operation)) {
    case ShareOperationKind::Buy:
        return NumberOrZero(row.coutTitres) + NumberOrZero(row.frais);
    case ShareOperationKind::Sell:
        return NumberOrZero(row.coutTitres) - NumberOrZero(row.frais);
    case ShareOperationKind::Dividends:
        return NumberOrZero(row.dividends);
    default:
        return 0;
    }
}

wxString CashTwinNote(const ShareOperationRow& row) {
    if (ShareOperationKindOf(row.operation) == ShareOperationKind::Dividends) return row.titre;
    const long long quantity = NumberOrZero(row.nombre);
    // The share name is appended after formatting, so a percent sign in it is not taken for a
    // format code. A sale stored as "-5" gives a note starting with "5 ".
    return wxString::Format("%lld ", std::llabs(quantity)) + row.titre;
}

bool ShareOperationComplete(ShareOperationKind kind, const wxString& date, const wxString& share,
                            const wxString& category, const wxString& quantity, const wxString& cost,
                            const wxString& fees) {
    if (date.empty() || share.empty() || kind == ShareOperationKind::None || category.empty() ||
        quantity.empty())
        return false;
    // A dividend needs some quantity text, but its value is not examined. Cost and fees are tested
    // below for presence alone; FillShareAmounts checks that they are numbers.
    if (kind != ShareOperationKind::Dividends) {
        long long count = 0;
        if (!ParseWholeNumber(quantity, count) || count == 0) return false;
    }
    if (kind == ShareOperationKind::Buy || kind == ShareOperationKind::Sell)
        return !cost.empty() && !fees.empty();
    return true;
}

bool ShareTransferComplete(const wxString& date, const wxString& share, const wxString& quantity,
                           const wxString& receivingAccount) {
    long long count = 0;
    return !date.empty() && !share.empty() && !receivingAccount.empty() && IsQuantityText(quantity) &&
           ParseWholeNumber(quantity, count) && count > 0;
}

int ShareDialogTop(int currentTop, int anchorY, int lineHeight, int dialogHeight, int displayHeight) {
    if (anchorY <= 0) return currentTop;
    const int half = lineHeight / 2;
    // With lines of 20, a display of 1000 and an anchor at 400, the room is 1000 - 10 - 60 - 400 =
    // 530: a dialog of 300 fits and goes to 470. With the anchor at 800 the room is 130, so the
    // dialog goes to 800 + 40 - 300 = 540. An exact fit counts as not fitting.
    if (dialogHeight < displayHeight - half - 3 * lineHeight - anchorY)
        return anchorY + 3 * lineHeight + half;
    const int top = anchorY + 2 * lineHeight - dialogHeight;
    return top < 0 ? 0 : top;
}
