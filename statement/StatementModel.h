// What the shown statement is: the account or the consolidated account with its members, the
// lines in their order with the summary lines, the three balances, the mark counts, the order and
// the enable state of the statement's commands. Every change to the statement goes through here;
// the main window only copies this state to its widgets.
//
// Rows are kept compact and typed (integers as integers, texts as read in UTF-8, repeated texts
// stored once); balances and counts come out of the same single pass that reads them, and a cell's
// text is made only when a list asks for a line in view. A list control shows the model through
// TransactionLineSource.
#pragma once

#include "common/TransactionLineSource.h"
#include "common/TransactionLines.h"

#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class ResultBytes;
class wxSQLite3Database;
class wxSQLite3ResultSet;
class wxSQLite3Statement;

// A text of the model's pool: bytes [offset, offset + length) of UTF-8.
struct StatementText {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// One line of the statement. Summary lines ("Totals to-date", "Totals", "Net") carry only their
// kind: their figures are the model's.
struct StatementRow {
    int64_t ordinal = 0;
    int64_t shownAmount = 0; // cents, never negative: the debit or credit cell
    StatementText account, accountingDate, operationDate, instrument, thirdParty, category, mark, note;
    LineKind kind = LineKind::Transaction;
    bool debit = false;    // the amount stands in the debit column
    bool valueRow = false; // "Update value" or "Year-end value"
    uint8_t colour = 0;    // StatementRowColour
    int64_t SignedAmount() const { return debit ? -shownAmount : shownAmount; }
};

// What a share statement's line holds besides the fields it shares with a cash line (number,
// account, date, operation as the instrument, share as the third party, category, mark, note): the
// operation's figures as stored.
struct ShareLineFigures {
    int64_t quantity = 0; // a sale's is negative
    int64_t cost = 0, fees = 0, dividends = 0; // cents
    StatementText quote;
};

// Backgrounds of the lines: the four alternating colours of TransactionRowColours, the colour of
// the "Totals to-date" line, or none.
enum StatementRowColour : uint8_t {
    kRowFutureSecond = 0,
    kRowFuture = 1,
    kRowPastEven = 2,
    kRowPastOdd = 3,
    kRowTotalsToDate = 4,
    kRowNoColour = 5,
    kRowAppended = 6 // a new row put at the end, until the next sort
};

enum class StatementKind { None, Cash, Consolidated, Shares };

// What the lines of a cash statement are: the statement itself, the rows still to match against
// the latest bank statement, or the validated rows of an earlier bank statement.
enum class StatementView { Normal, BankStatement, FormerStatement };

// What the statement lets the user do; the window enables its controls from it.
struct StatementCommands {
    bool newTransaction = false;
    bool validateRecon = false;
    bool reorder = false;
    bool query = false;
    bool bankStatement = false; // the "Bank statement (=> *)" box
    bool previousMonth = false; // "Operations of previous month"
};

struct StatementFill {
    wxString latestDate; // "YYYY-MM-DD": rows dated after it are not listed
    wxString orderTail;  // made by StatementOrder from its fixed keys; blank: by date and amount
    bool totalsToDate = false;
    wxString toDate; // the last date the "Totals to-date" line includes; empty: before every row
    // Lists the items of composite groups too: a list whose own query chose its rows (the rows
    // behind a report cell count the items, not their group row).
    bool keepItemRows = false;
};

struct StatementDisplaySettings {
    int dateOrder = 0;
    bool comma = true;
    TransactionRowColours colours;
    RgbColour appended{255, 220, 220}; // the background of a row appended since the last sort
    wxString today;                    // ISO; rows after it are future rows
};

class StatementModel : public TransactionLineSource {
public:
    StatementModel() { ResetOrder(); }

    // ---- What is shown
    // A cash account (of its stored type) or a consolidated account with its members. Both forget
    // the lines, the order and the rows appended since the last sort.
    void ShowAccount(const wxString& account, const wxString& type, int64_t openingBalance);
    void ShowConsolidated(const wxString& name, const std::vector<wxString>& members, int64_t openingBalance);
    // A share account: its header shows the balances of its associated current account; its lines
    // are its operations (FillShares).
    void ShowShareAccount(const wxString& account, const TransactionFillTotals& associatedTotals);
    void Clear();

    StatementKind Kind() const { return m_kind; }
    bool IsConsolidated() const { return m_kind == StatementKind::Consolidated; }
    const wxString& Account() const { return m_account; } // the consolidated name for a consolidation
    const wxString& AccountType() const { return m_type; }
    const std::vector<wxString>& Members() const { return m_members; }
    // The accounts the statement query lists: the account, or the members.
    std::vector<wxString> ListedAccounts() const;
    int64_t OpeningBalance() const { return m_opening; }
    // Another year's rows are listed from that year's opening balance (taken at the next fill).
    void SetOpeningBalance(int64_t openingBalance) { m_opening = openingBalance; }

    // ---- Filling
    void SetDisplaySettings(const StatementDisplaySettings& settings) { m_display = settings; }
    const StatementDisplaySettings& DisplaySettings() const { return m_display; }
    // Lists the rows of ListedAccounts() in one pass: lines, balances from the opening balance,
    // counts and summary lines. False when no row is listed (the lines are then empty). A
    // consolidation without members lists nothing. Errors throw wxSQLite3Exception.
    bool Fill(wxSQLite3Database& yearDb, const StatementFill& fill);
    // The operations of the share account shown (ShowShareAccount) in the order of the tail (the
    // first display's when blank), one line each with its figures beside; the mark counts are the
    // lines', the balances stay the associated account's. False, nothing changed, when the tail
    // names anything but the share table's columns. Errors throw wxSQLite3Exception.
    bool FillShares(wxSQLite3Database& yearDb, const wxString& orderTail);
    const ShareLineFigures& ShareFigures(long line) const { return m_shareFigures.at(static_cast<size_t>(line)); }
    // The same pass over the rows of any prepared and bound statement whose first twelve columns are
    // those of Mouvements in table order (a detail list's own query); the order is the statement's.
    bool FillFromStatement(wxSQLite3Statement& statement, const StatementFill& fill);
    // The same pass over rows another query selected: the columns of StatementSql in its order,
    // already in the order to show. Only the fill's totals-to-date settings are read.
    // With the connection the rows come from, the columns are read through SQLite's own calls.
    bool FillRows(wxSQLite3ResultSet& rows, const StatementFill& fill, wxSQLite3Database* rowsDb = nullptr);
    // Puts the transaction with that number at the end of the statement (a new transaction shown
    // before the next sort), read through the same pass as a fill: the balances, counts and totals
    // follow, and the next Reorder puts it in its place. Until then the summary lines stay away and,
    // below other rows, it has the appended background, so that the user sees it is out of order.
    // False, nothing changed, when the row is not one the statement lists (another account, an item
    // of a composite amount, no such number). Errors throw wxSQLite3Exception.
    bool AppendTransaction(wxSQLite3Database& yearDb, int64_t ordinal);
    // Shows the stored transaction behind `line` again after a modification, in the same place and
    // background: its old amount leaves the balances, totals and counts and its new one comes in,
    // each by the date and mark rules. False, nothing changed, when the line cannot be rewritten
    // alone and the statement must be listed again: a recorded value stands at or after it (its
    // shown change depends on the rows before it), the row became a recorded value, or it is no
    // longer a row the statement lists. Errors throw wxSQLite3Exception.
    bool RewriteTransaction(wxSQLite3Database& yearDb, long line);
    // A recorded value ("Update value", "Year-end value") stands at or after the line: the change
    // it shows is measured from the rows before it, so a row there is not taken out or rewritten
    // alone: the statement is listed again.
    bool RecordedValueFrom(long line) const;
    // The SQL of the statement query for that many accounts and that order tail; its placeholders
    // are the accounts, then the latest date.
    static wxString StatementSql(size_t accountCount, const wxString& orderTail);

    // ---- Lines (TransactionLineSource)
    long LineCount() const override { return static_cast<long>(m_lines.size()); }
    LineKind KindOf(long line) const override;
    wxString CellText(long line, int column) const override;
    LineColours ColoursOf(long line) const override;
    const StatementRow& Row(long line) const { return m_lines.at(static_cast<size_t>(line)); }
    wxString Text(const StatementText& text) const;
    std::string_view Bytes(const StatementText& text) const {
        return std::string_view(m_pool.data() + text.offset, text.length);
    }
    long TransactionLineCount() const { return m_transactionLines; }
    // The line of a transaction, -1 when it is not listed.
    long FindOrdinal(int64_t ordinal) const;
    // The lines the search covers end here: every line but the trailing "Totals" and "Net".
    long RowsEnd() const;

    // What the model holds in memory (its lines, texts and look-ups), in bytes.
    size_t MemoryBytes() const;

    // ---- Balances and counts (cents)
    int64_t BalanceToDate() const { return m_sums.balanceToDate; }
    int64_t ProjectedBalance() const { return m_sums.projected; }
    int64_t ReconciledBalance() const { return m_sums.reconciled; }
    // A savings or loan statement shows, in place of the projected balance, what is still
    // available: its authorized limit plus the balance to date. Showing an account forgets it.
    void SetAvailableLimit(int64_t limit) {
        m_limit = limit;
        m_limitShown = true;
    }
    // The third balance of the header: what is available, or the projected balance.
    int64_t ShownProjectedBalance() const {
        return m_limitShown ? m_limit + m_sums.balanceToDate : m_sums.projected;
    }
    int32_t TickedCount() const { return m_sums.ticked; } // marked "r": reconciled, not validated
    int32_t MarkedCount() const { return m_sums.marked; } // any other mark
    int32_t OpenCount() const { return m_sums.open; }     // no mark
    // The balances of the whole statement, for a view that lists only some of its rows; the marks
    // changed later move the reconciled balance from there.
    void SetBalances(int64_t balanceToDate, int64_t projected, int64_t reconciled) {
        m_sums.balanceToDate = balanceToDate;
        m_sums.projected = projected;
        m_sums.reconciled = reconciled;
    }
    int64_t DebitTotal() const { return m_sums.debitTotal; }
    int64_t CreditTotal() const { return m_sums.creditTotal; }
    // What a fill reports as listed: the lines before "Totals", plus one when "Net" was appended.
    int32_t ListedCount() const { return m_listedCount; }

    // ---- Totals to a date
    long TotalsToDateLine() const { return m_toDateLine; } // -1 when none is shown
    // Takes the "Totals to-date" line out; false when none was shown.
    bool RemoveTotalsToDateLine();

    // ---- Removal
    // Takes a line out (a deleted or moved transaction, or the "Totals to-date" line): the
    // "Totals" and "Net" lines, the backgrounds below it, the balances and counts follow. With a
    // single transaction left, "Totals" and "Net" go.
    void RemoveLine(long line);
    // Takes out, from the end, the rows dated after the year (summary lines kept); the number
    // removed.
    int RemoveRowsAfterYear(const wxString& year);

    // ---- Reconciliation marks
    wxString MarkOf(long line) const { return Text(m_lines.at(static_cast<size_t>(line)).mark); }
    // A row standing for a composite transaction (its stored category "Grouped debits" or
    // "Grouped credits"): its mark belongs to the whole group.
    bool IsGroupedRow(long line) const;
    // Puts a new mark on a transaction line once the file holds it: the counts and the reconciled
    // balance follow.
    void SetMark(long line, const wxString& mark);
    // "Validate Recon." is green while a row waits for validation.
    bool ValidateReconHighlighted() const { return m_sums.ticked > 0; }
    // A statement whose every transaction line is "r" or "R" (summary lines aside).
    bool AllRowsMarked() const { return m_sums.open == 0; }

    // ---- Views
    StatementView View() const { return m_view; }
    // The bank-statement view is on: new transactions are ticked as they are recorded.
    bool BankStatementMode() const { return m_view == StatementView::BankStatement; }
    // The yearly file the listed rows come from when it is not the open one (the bank-statement
    // view of last December read in January); empty otherwise. Marks are written to that file.
    const wxString& RowsFile() const { return m_rowsFile; }
    void SetView(StatementView view, const wxString& rowsFile = wxString()) {
        m_view = view;
        m_rowsFile = rowsFile;
    }
    // An inactive account's rows keep their marks.
    void SetAccountActive(bool active) { m_accountActive = active; }
    bool AccountActive() const { return m_accountActive; }
    // Marks can be changed here: a cash or share statement of an active account, not the former
    // statement (its rows may come from two files, which the line does not tell apart).
    bool MarksChangeable() const;

    // ---- Order
    const wxString& OrderTail() const { return m_orderTail; }
    const wxString& SortColumn() const { return m_sortColumn; }
    const wxString& SortDirection() const { return m_sortDirection; }
    void SetOrder(const wxString& tail, const wxString& sortColumn) {
        m_orderTail = tail;
        m_sortColumn = sortColumn;
    }
    // A column sort: the key, the direction the next click on it starts from, and the tail.
    void SetSort(const wxString& column, const wxString& direction, const wxString& tail) {
        SetOrder(tail, column);
        m_sortDirection = direction;
    }
    void ResetOrder(); // by date and amount ascending, as a display starts
    bool SortedByDate() const { return m_sortColumn == "DateOperation"; }

    // ---- Rows appended since the last sort (new transactions put at the end)
    void NoteAppended();
    bool AppendedSinceSort() const { return m_appended; }
    void ForgetAppended() { m_appended = false; }

    // ---- Commands
    StatementCommands Commands() const;
    // A row action changed the order: Reorder puts it right.
    void SetReorderNeeded(bool needed) { m_reorderNeeded = needed; }
    // The bank-statement box is offered for a "Checking" or "Checking Pro" account with a known
    // statement day.
    void SetBankStatementOffered(bool offered) { m_bankStatementOffered = offered; }

private:
    struct Pass;
    // One row of the result (the columns of StatementSql) as a line at that position, written in
    // place.
    void ReadRow(ResultBytes& columns, Pass& pass, long position, StatementRow& row);
    // Adds the row the columns stand on to the sums; what its line shows, and whether it records a
    // value.
    static ShownAmount SumRow(ResultBytes& columns, const Pass& pass, StatementSums& sums, bool& valueRow);
    void SumInDateOrder(wxSQLite3Database& yearDb, const std::vector<wxString>& accounts,
                        const StatementFill& fill);
    static bool IsItemRow(ResultBytes& columns);
    // The statement's row with that number as a one-row result positioned on it; false when the
    // number names no row the statement lists.
    bool ReadListedRow(wxSQLite3Database& yearDb, int64_t ordinal, wxSQLite3Statement& statement,
                       wxSQLite3ResultSet& rows) const;
    // Takes the amount of the transaction at `line` out of the totals, balances and counts;
    // `running` says whether the balance a later row starts from follows (no recorded value after).
    void TakeOutAmounts(const StatementRow& row, long line, bool running);
    // "Totals" after two rows or more, and "Net" when there are debits and credits.
    void AddSummaryLines();
    void ReserveForFirstFill(wxSQLite3Database& yearDb, const std::vector<wxString>& accounts,
                             const StatementFill& fill);
    StatementText Intern(const char* bytes, int length, std::string& last, StatementText& lastRef);
    StatementText Append(const char* bytes, int length);
    wxString AmountText(int64_t cents) const;
    wxString ShareCellText(long line, int column) const;
    const wxString& TranslatedInstrument(const StatementText& stored) const;
    void ClearLines();
    void ReleaseSpareCapacity();

    StatementKind m_kind = StatementKind::None;
    wxString m_account, m_type;
    std::vector<wxString> m_members;
    int64_t m_opening = 0;
    StatementDisplaySettings m_display;

    std::string m_pool; // UTF-8 texts of the rows
    // Interned texts by value, during a fill only; the keys view the strings of m_internedKeys,
    // which never move.
    std::deque<std::string> m_internedKeys;
    std::unordered_map<std::string_view, StatementText> m_interned;
    std::vector<StatementRow> m_lines;
    std::vector<ShareLineFigures> m_shareFigures; // one per line of a share statement
    // The lines and text bytes of the last fill of each account: the next fill of that account
    // reserves them at once. Given back after a small statement, the memory would otherwise be
    // grown again step by step by a large one, each step copying every line and touching new pages.
    struct FillSize {
        size_t lines = 0;
        size_t textBytes = 0;
    };
    std::map<wxString, FillSize> m_fillSizes;
    mutable std::map<uint32_t, wxString> m_instrumentLabels; // by pool offset
    long m_transactionLines = 0;
    long m_toDateLine = -1;
    int64_t m_toDateDebit = 0, m_toDateCredit = 0;

    StatementSums m_sums; // balances from the opening balance, totals and mark counts
    int64_t m_limit = 0;
    bool m_limitShown = false;
    int32_t m_listedCount = 0;
    uint8_t m_previousColour = 0; // the background of the last row read

    wxString m_orderTail, m_sortColumn, m_sortDirection;
    bool m_appended = false;
    bool m_reorderNeeded = false;
    bool m_bankStatementOffered = false;
    bool m_accountActive = true;
    StatementView m_view = StatementView::Normal;
    wxString m_rowsFile;
};
