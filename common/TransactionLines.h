// The lines of a cash transaction list (statement, detail list, query results), built from a
// query result in one pass: cells, colours, totals, balances and reconciliation counts. The list
// control only shows these lines (common/gui/TransactionList.h), so a statement of tens of
// thousands of rows costs no per-row work in the control.
#pragma once

#include "common/ListColumnLayouts.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/translation.h>

class wxSQLite3ResultSet;

// The words the program itself stores as categories of composite group rows, and as the
// instruments (and categories) of the rows that record an account's value: in English, shown
// through the catalog (ShownCategory).
inline constexpr const char* kGroupedDebits = wxTRANSLATE("Grouped debits");
inline constexpr const char* kGroupedCredits = wxTRANSLATE("Grouped credits");
inline constexpr const char* kUpdateValue = wxTRANSLATE("Update value");
inline constexpr const char* kYearEndValue = wxTRANSLATE("Year-end value");

struct RgbColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    bool operator==(const RgbColour& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const RgbColour& o) const { return !(*this == o); }
};

// Colours of the summary lines and of set-aside group lines.
extern const RgbColour kTotalsToDateBackground; // (254,193,76)
extern const RgbColour kNetNegativeText;        // red
extern const RgbColour kNetPositiveText;        // blue
extern const RgbColour kGroupAsideText;         // the toolkit's stock light grey

enum class LineKind { Transaction, TotalsToDate, Totals, Net };

// The Net line that ends a list of transactions (statement, detail list, query), read the same in
// each: it follows the Totals only when both sums are non-zero. The net is a balance: at or below
// zero in the Debit column with its "-" (zero reads "0,00"), in red; above zero in Credit, in blue.
struct NetLineCell {
    int column = 0; // kColDebit or kColCredit
    wxString text;
    RgbColour colour;
};
bool HasNetLine(int64_t debitTotal, int64_t creditTotal);
NetLineCell NetLineOf(int64_t debitTotal, int64_t creditTotal, bool comma);

// Positions of the first twelve columns of Mouvements, in table order, in the results the line
// builders read.
enum MovementResultColumn {
    kResultOrdinal = 0,
    kResultCompte = 1,
    kResultDateComptabilisation = 2,
    kResultDateOperation = 3,
    kResultInstrument = 4,
    kResultTier = 5,
    kResultDebitCredit = 6,
    kResultMontant = 7,
    kResultCategorie = 8,
    kResultRapprochement = 9,
    kResultNote = 10,
    kResultNature = 11
};

// The sums a statement keeps over its rows, and the one rule by which a row adds to them (shared by
// the statement's model and every list built by BuildTransactionLines).
struct StatementSums {
    int64_t running = 0; // the balance after the last row, recorded values included
    int64_t balanceToDate = 0, projected = 0, reconciled = 0;
    int64_t debitTotal = 0, creditTotal = 0; // positive sums of the shown amounts
    int32_t ticked = 0, marked = 0, open = 0; // marked "r", another mark, no mark
    // Every balance starts from the opening balance; the totals and counts from zero.
    void Start(int64_t openingBalance) {
        *this = StatementSums();
        running = balanceToDate = projected = reconciled = openingBalance;
    }
};

// Two kinds of row stand apart from an ordinary movement, one rule each for the statement, its
// reconciliation and the query. A row that records the account's value instead of moving money,
// told by its stored instrument:
enum class ValueRow { None, UpdateValue, YearEndValue };
ValueRow ValueRowOf(const wxString& instrument);
ValueRow ValueRowOf(std::string_view instrument); // the stored bytes (UTF-8)
// and a composite's group row, whose items carry its money, told by its stored category ("Grouped
// debits" or "Grouped credits").
bool IsGroupCategory(std::string_view category);
// The same rule for a category as stored or as shown in the user's language (a dialog's field).
bool IsGroupCategory(const wxString& storedOrShown);
// A group's 'Global' head with none of its items (rows of its account and reference) beside it in
// `table` (Mouvements or MouvementsEnAttente, read under its own name): its items were dropped by an
// upgrade (those an older format kept in a table of its own) or deleted, and the head is the only
// trace of its amount, which then counts as itself, as the statement counts it. A SQL condition on a
// row of `table`; the items are found through the index of group items.
wxString LoneGroupHeadCondition(const wxString& table);

// The categories the program itself writes ("Grouped debits", "Grouped credits", "Update value",
// "Year-end value") are stored in English and shown in the user's language; any other category is
// shown as stored. StoredCategory maps a shown category back to its stored form.
wxString ShownCategory(const wxString& stored);
wxString StoredCategory(const wxString& shown);

// What a row's amount cell shows: a debit or a credit, never negative.
struct ShownAmount {
    bool debit = false;
    int64_t cents = 0;
};

// Adds one row to the sums. An ordinary row moves the running balance, the projected balance and,
// when past, the balance to date by its signed amount. A recorded value shows as the change from
// the running balance and moves the running balance and the balance to date by it (the projected
// balance not). A marked row's part goes to the reconciled balance (a year-end value's whole
// amount); a year-end value whose note records a value (recordedValue) sets the reconciled balance
// to it. The mark counts follow the mark.
enum class MarkKind { None, Ticked, Other }; // no mark, "r", any other
MarkKind MarkKindOf(std::string_view mark);
ShownAmount AddRowToSums(StatementSums& sums, bool debitRow, int64_t amount, ValueRow value, bool past,
                         MarkKind mark, const int64_t* recordedValue);
// The mark's count, and the row's part in the reconciled balance when it is marked.
void AddMarkToSums(StatementSums& sums, MarkKind mark, int64_t reconciledPart);

struct TransactionLine {
    std::array<wxString, kLineCellCount> cells; // by position of the cash layout
    LineKind kind = LineKind::Transaction;
    bool hasBackground = false;
    RgbColour background;
    bool hasTextColour = false;
    RgbColour textColour;
    bool hasData = false;
    long data = 0; // transaction lines in display mode: their own index times 100

    TransactionLine() = default;
    TransactionLine(const TransactionLine&) = default;
    TransactionLine& operator=(const TransactionLine&) = default;
    // wxString has no move of its own: a moved line exchanges its texts instead of copying them,
    // which matters when a list of tens of thousands of lines grows or is handed over.
    TransactionLine(TransactionLine&& other) noexcept { Take(other); }
    TransactionLine& operator=(TransactionLine&& other) noexcept {
        if (this != &other) Take(other);
        return *this;
    }

private:
    void Take(TransactionLine& other) noexcept {
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i].swap(other.cells[i]);
        kind = other.kind;
        hasBackground = other.hasBackground;
        background = other.background;
        hasTextColour = other.hasTextColour;
        textColour = other.textColour;
        hasData = other.hasData;
        data = other.data;
    }
};

// The four row colours, in the order the statement passes the first four RowColours.
struct TransactionRowColours {
    RgbColour futureSecond{220, 255, 255};
    RgbColour future{145, 215, 250};
    RgbColour pastEven{220, 255, 220};
    RgbColour pastOdd{140, 240, 140};
};

struct TransactionFillSettings {
    int64_t openingBalance = 0; // cents
    int dateOrder = 0;
    bool comma = true;
    TransactionRowColours colours;
    bool toDateLine = false; // insert the "Totals to-date" line before the first row after toDate
    wxString toDate;         // ISO
    bool display = true;     // write every cell and the summary lines
    wxString today;          // ISO; lines after it are future lines
};

// What a fill computes besides its lines. The three balances are added to, not reset: the
// caller sets their start. Everything else starts from zero or empty at each fill.
struct TransactionFillTotals {
    int32_t ticked = 0; // marked "r"
    int32_t other = 0;  // any other mark
    int32_t open = 0;   // no mark
    wxArrayString accountingDates;
    int64_t balanceToDate = 0;
    int64_t projectedBalance = 0;
    int64_t reconciledBalance = 0;
    int64_t debitTotal = 0;  // positive sum of cents
    int64_t creditTotal = 0; // positive sum of cents
    long toDateIndex = -1;   // index of the "Totals to-date" line, -1 when none was inserted
    int32_t transactionLines = 0;
};

// Builds the lines from a result whose first twelve columns are those of Mouvements in table
// order. Rows of Nature "Detail" are skipped. Returns the number of lines before the "Totals"
// line, plus one when a "Net" line was appended. A result with fewer than twelve columns throws
// wxSQLite3Exception.
int32_t BuildTransactionLines(wxSQLite3ResultSet& rows, const TransactionFillSettings& settings,
                              std::vector<TransactionLine>& lines, TransactionFillTotals& totals);

// Tail of the ORDER BY clause for a click on a column header: flips the direction kept by the
// caller ("ASC" <-> "DESC") and returns " Column DIR " with fixed secondary keys, or an empty
// text for a column that cannot be sorted. Rapprochement and Note sort the other way round.
wxString BuildTransactionOrderClause(wxString accountType, wxString column, wxString& direction);
