// The values of a share operation as they are stored, and the rules the share operation dialog
// applies to what the user typed: signs, unit price, cash twin, the OK rule and the placement.
// Pure functions: nothing here touches a database or a window.
#pragma once

#include <wx/string.h>

// The five operations of a share account, stored in English in MouvementsTitres.Operation.
enum class ShareOperationKind { None, Buy, Sell, Dividends, NoCostAddition, NoCostWithdrawal };

// The kind of a stored (English) operation name; None for any other text.
ShareOperationKind ShareOperationKindOf(const wxString& operation);
// The English name stored for the kind; "" for None.
wxString ShareOperationName(ShareOperationKind kind);
// "Buy", "Sell" and "Dividends" move cash: they have a twin row in the associated current account.
bool HasCashTwin(ShareOperationKind kind);
// "Buy" and "No-cost shares addition" enter the weighted average cost.
bool FeedsAverageCost(ShareOperationKind kind);
bool IsNoCostOperation(ShareOperationKind kind);

// One row of MouvementsTitres in its stored forms: amounts as digits of cents, the quantity signed,
// '' where the operation stores nothing.
struct ShareOperationRow {
    wxString ordinal;
    wxString compte;
    wxString dateOperation;
    wxString operation;
    wxString titre;
    wxString nombre;
    wxString coutTitres;
    wxString frais;
    wxString cours;
    wxString categorie;
    wxString rapprochement;
    wxString note;
    wxString dividends;
};

// A whole number: an optional sign followed by digits only. Empty text is not a number.
bool ParseWholeNumber(const wxString& text, long long& value);
// What the quantity field accepts while typing: empty, or digits only. A sign or a decimal point
// is refused, so no "--5" can ever be stored.
bool IsQuantityText(const wxString& text);

// The unit price stored in Cours: |cost| / (quantity * 100) with four decimals; "" for a quantity
// of 0 (no price can be given for no shares).
wxString SharePriceText(long long costCents, long long quantity);

// Fills the amounts of `row` for the operation from the dialog's texts: the quantity (digits), cost
// and fees (digits of cents), the dividend (digits of cents). Sells and withdrawals store a negative
// quantity; no-cost operations store fees "0"; dividends store '' everywhere but in Dividends.
// False when a needed text is not a whole number or the quantity is 0.
bool FillShareAmounts(ShareOperationKind kind, const wxString& quantity, const wxString& cost,
                      const wxString& fees, const wxString& dividend, ShareOperationRow& row);

// The cash twin's amount in cents: cost + fees for "Buy", cost - fees for "Sell", the dividend for
// "Dividends"; 0 for the operations without twin. Texts that are not numbers count as 0.
long long CashTwinAmount(const ShareOperationRow& row);
// The cash twin's note: the quantity without sign, a blank and the share for "Buy" and "Sell"; the
// share alone for "Dividends".
wxString CashTwinNote(const ShareOperationRow& row);

// OK of the share operation dialog: date, share, operation, category and quantity are given, and
// for "Buy" and "Sell" the cost and fees too. A quantity of 0 (not a dividend) keeps OK disabled.
bool ShareOperationComplete(ShareOperationKind kind, const wxString& date, const wxString& share,
                            const wxString& category, const wxString& quantity, const wxString& cost,
                            const wxString& fees);

// OK of the dialog while it prepares a share transfer: date, share and receiving account are given
// and the quantity is a whole number above 0.
bool ShareTransferComplete(const wxString& date, const wxString& share, const wxString& quantity,
                           const wxString& receivingAccount);

// Where the dialog's top goes so that it stands under the row the user worked on: below the anchor
// when it fits between the anchor and the bottom of the display, else above it (never above 0). An
// anchor of 0 or less keeps `currentTop`.
int ShareDialogTop(int currentTop, int anchorY, int lineHeight, int dialogHeight, int displayHeight);
