// The transaction query: criteria turned into one statement whose values are all bound, run over
// one or many yearly files (each opened read-only on a connection of its own, so no attachment
// limit applies and no file is ever created), the rows merged in date order with their totals,
// re-sorted in memory by a clicked heading, and written to a ";"-separated ".XLS" file.
#pragma once

#include "common/CategoryTreeOrder.h"
#include "common/TransactionLines.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

enum class QueryReconciliation { All, Yes, No };

struct QueryCriteria {
    std::vector<wxString> accounts;     // one account or a group's members; empty: every account
    std::vector<wxString> thirdParties; // empty: every third party
    wxString instrument;                // stored (English) name; empty: any
    std::vector<wxString> categories;   // a category and its sub-categories, or a group's members
    wxString amountOperator = "=";      // "=", "<" or ">"
    bool hasAmount = false;
    int64_t amountCents = 0; // compared with the unsigned stored amount
    QueryReconciliation reconciliation = QueryReconciliation::All;
    wxString noteText;         // as typed; empty: no note condition
    wxString startIso, endIso; // inclusive "YYYY-MM-DD" bounds; both empty: no period
};

// The typed amount in cents ("100,00", "1 234.5", "12"); false for anything else, a negative
// amount included, so no text that is not an amount ever reaches the query.
bool ParseQueryAmount(const wxString& text, int64_t& cents);

// "r*t" -> "r%t"; any other text has its "%" removed and is looked for anywhere: "10%" -> "%10%".
wxString NoteLikePattern(const wxString& typed);

// A statement and its values, in placeholder order.
struct QueryValue {
    bool isNumber = false;
    wxString text;
    int64_t number = 0;
};
struct BuiltQuery {
    wxString sql;
    std::vector<QueryValue> values;
    wxString condition; // the WHERE clause's condition alone (its values are `values`); empty: none
    // The same statement over the rows whose key (rowid) lies between two more values, bound after
    // `values`: a part of a file, read on a connection of its own beside the other parts.
    wxString sqlOfKeys;
};
// "SELECT <columns> FROM Mouvements [WHERE ...]". The rows are put in order of DateOperation and
// Ordinal in memory (RunTransactionQuery): SQLite's sort would copy every row into memory of its
// own first. An operator outside "=", "<", ">" throws std::invalid_argument.
BuiltQuery BuildTransactionQuery(const QueryCriteria& criteria);

// A text of a result's pool: bytes [offset, offset + length) of UTF-8.
struct QueryText {
    uint32_t offset = 0;
    uint32_t length = 0;
};

// One listed transaction, typed; its texts lie in the pool of the QueryRows that holds it.
struct QueryRow {
    int64_t ordinal = 0;
    int64_t cents = 0;
    QueryText bookingDate;   // DateComptabilisation
    QueryText operationDate; // DateOperation
    QueryText account, instrument, thirdParty, category;
    QueryText mark; // Rapprochement
    QueryText note;
    bool credit = false; // DebitCredit "C"; any other value counts as a debit
    // Where the transaction date's kind of value stands in SQLite's order (QueryDateRank): a date
    // that is not a text, as a damaged or foreign file may hold, is ordered as SQLite would.
    uint8_t operationDateRank = 2;
    // A composite's group row (IsGroupCategory, Nature "Global"), listed beside its items, which the
    // query lists too, or a half of a split item (Nature "Split"), listed beside the item: shown grey
    // and out of the totals. A group row without items counts as itself.
    bool groupAside = false;
    // An "Update value" or "Year-end value" row: the recorded value, out of the totals.
    bool valueRow = false;
};

class QueryTextChunks;

// The rows of a query kept compact: typed rows and their texts as SQLite gave them, a text repeated
// from the row before stored once. A cell's text is made only when it is shown or exported, so a
// result of many thousand rows holds no wxString.
//
// The query's parts, read side by side, write straight into it: each part its rows into a run of
// its own (the result lists the runs in order, or a run of a file's parts merged), and its texts
// into chunks of memory that never move, taken as it needs them. Emptied, it keeps that memory as
// room for the next result, which then writes into pages already there.
class QueryRows {
public:
    // A text's offset names its chunk (the high bits) and its place in it.
    static constexpr unsigned kChunkBits = 18;
    static constexpr size_t kChunkBytes = size_t(1) << kChunkBits;

    // The rows in order, by their place in the result.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QueryRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const QueryRow*;
        using reference = const QueryRow&;
        const_iterator() = default;
        const_iterator(const QueryRows* rows, size_t at) : m_rows(rows), m_at(at) {}
        reference operator*() const { return (*m_rows)[m_at]; }
        pointer operator->() const { return &(*m_rows)[m_at]; }
        reference operator[](difference_type n) const { return (*m_rows)[m_at + n]; }
        const_iterator& operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_at; return was; }
        const_iterator& operator--() { --m_at; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_at; return was; }
        const_iterator& operator+=(difference_type n) { m_at += n; return *this; }
        const_iterator& operator-=(difference_type n) { m_at -= n; return *this; }
        const_iterator operator+(difference_type n) const { return {m_rows, m_at + n}; }
        const_iterator operator-(difference_type n) const { return {m_rows, m_at - n}; }
        difference_type operator-(const const_iterator& other) const {
            return static_cast<difference_type>(m_at) - static_cast<difference_type>(other.m_at);
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }
        bool operator<(const const_iterator& other) const { return m_at < other.m_at; }
        bool operator>(const const_iterator& other) const { return m_at > other.m_at; }
        bool operator<=(const const_iterator& other) const { return m_at <= other.m_at; }
        bool operator>=(const const_iterator& other) const { return m_at >= other.m_at; }

    private:
        const QueryRows* m_rows = nullptr;
        size_t m_at = 0;
    };

    QueryRows();
    ~QueryRows();
    QueryRows(QueryRows&& other) noexcept;
    QueryRows& operator=(QueryRows&& other) noexcept;
    QueryRows(const QueryRows&) = delete;
    QueryRows& operator=(const QueryRows&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const QueryRow& operator[](size_t i) const {
        if (m_listed.size() == 1) return m_runs[m_listed.front()][i];
        const size_t run = RunOf(i);
        return m_runs[m_listed[run]][i - m_starts[run]];
    }
    const QueryRow& front() const { return (*this)[0]; }
    const QueryRow& back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    std::string_view Bytes(const QueryText& text) const {
        if (text.length == 0) return std::string_view();
        return std::string_view(m_chunkStarts[text.offset >> kChunkBits] + (text.offset & (kChunkBytes - 1)),
                                text.length);
    }
    wxString Text(const QueryText& text) const;

    // Building on one thread: a text stored, then a row naming it.
    QueryText Store(std::string_view bytes);
    QueryText Store(const wxString& text);
    void Add(const QueryRow& row);

    // The rows in place, in one run, for a sort; their texts stay where they are.
    std::vector<QueryRow>& Ordered();
    // Empties the rows and gives their memory back.
    void Clear();
    // Empties the rows and keeps their memory, as room for the next result.
    void Empty();
    // Bytes of the texts held.
    size_t TextBytes() const;
    void Swap(QueryRows& other) noexcept;
    // Bytes of memory held (rows, texts and the room kept for them), for the benchmarks.
    size_t MemoryBytes() const;

private:
    friend class QueryRowsWriting;
    size_t RunOf(size_t i) const;

    // The runs of rows (each part's, a merge's), and those listed, in order, with the place of each
    // one's first row.
    std::vector<std::vector<QueryRow>> m_runs;
    std::vector<uint32_t> m_listed;
    std::vector<size_t> m_starts;
    size_t m_size = 0;
    std::unique_ptr<QueryTextChunks> m_chunks;
    // The start of each chunk, by its number (QueryTextChunks's table, which never moves).
    char* const* m_chunkStarts = nullptr;
};

struct QueryResult {
    bool ok = false;
    QueryRows rows;
    // Sums of the rows counted: each composite once, through its items.
    int64_t debitCents = 0;
    int64_t creditCents = 0;
    size_t groupRowsAside = 0; // group rows listed grey, not counted
    size_t CountedRows() const { return rows.size() - groupRowsAside; }
    wxString failedFile; // the file that could not be read, when not ok
    wxString error;
};

// What a query will give from one yearly file, foreseen without reading it whole from a few hundred
// rows spread over the file's table (each found by its key): the rows and the bytes of their texts.
// Zero when the file holds no row or none of those matches.
struct QueryForecast {
    size_t rows = 0;
    size_t bytes = 0;
};
QueryForecast ForeseeQueryRows(wxSQLite3Database& yearDb, const BuiltQuery& query);
// The same for the rows whose keys lie in [lowest, highest]: a part of the file read apart.
QueryForecast ForeseeQueryRowsOfKeys(wxSQLite3Database& yearDb, const BuiltQuery& query, long long lowest,
                                     long long highest);

// The threads a query reads its files on when not told: the CPUs the process may use, up to 4.
size_t QueryReadingThreads();

// Runs the query on the files, read-only; a path that is not a file is skipped. The files are read
// side by side, each on a thread and connection of its own, and when there are fewer files than
// threads each file is read in parts (ranges of its keys) side by side, its first part's read
// transaction holding the file unchanged until every part is read. The rows come in date order
// (files earlier in the list first on equal dates). On a failure no row is kept, and the failed file
// named is the earliest in the list that failed.
QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria);
// The same, the rows written into `room`, the rows of an earlier result (emptied first): memory
// already in the process's hands, which the system need not give again page by page. The room
// beyond twice what the result holds is given back. `threads` reading at most (0: QueryReadingThreads();
// 1: every file read whole on the calling thread). `whileWaiting`, when given, runs on the calling
// thread at least every 50 ms while it waits for the other threads.
QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria,
                                QueryRows&& room, size_t threads = 0,
                                const std::function<void()>& whileWaiting = {});

// The book's years among the data folder's files (IsBookYearFile: never the general base nor a file
// that is not the book's), sorted.
std::vector<wxString> QueryYearFiles(const std::vector<wxString>& databaseFiles,
                                     const wxString& dataFolderName);
// Those whose label's years meet the range's years; a label of two years counts for both.
std::vector<wxString> QueryYearFilesForRange(const std::vector<wxString>& databaseFiles,
                                             const wxString& dataFolderName, const wxString& startIso,
                                             const wxString& endIso);

// The distinct values of one name column over the files, sorted. Only the name lists of the query
// are allowed (table and column checked); anything else throws std::invalid_argument.
struct QueryNameList {
    std::vector<wxString> names;
    bool ok = false;
    wxString error;
};
QueryNameList LoadQueryNames(const std::vector<wxString>& files, const wxString& table,
                             const wxString& column);
// Several lists at once, each as LoadQueryNames gives it, every file opened once.
struct QueryNameSource {
    wxString table;
    wxString column;
};
std::vector<QueryNameList> LoadQueryNameLists(const std::vector<wxString>& files,
                                              const std::vector<QueryNameSource>& sources);

// A kind of group as the query offers it: each group with its members, in stored order. Rows are
// "group" and "group:member"; a category member is stored with "." for ":" and comes back as a
// category path ("Car.Fuel" gives "Car:Fuel"); other members keep their dots.
struct QueryGroup {
    wxString name;
    std::vector<wxString> members;
};
std::vector<QueryGroup> QueryGroupsOfRows(const std::vector<wxString>& rows, bool categoryKind);

// The categories a choice in the category tree stands for: a main category (`child` < 0) with
// each of its sub-categories as "Main:Sub", or the one sub-category at `child`.
std::vector<wxString> QueryCategoryChoice(const CategoryBranch& main, int child);

// What the count beside the third parties says once the similar names are chosen: "n items" for
// more than one name, nothing for one or none.
wxString QueryChosenCountText(size_t count);

// The names a click on a third party offers beside it: every listed name holding the clicked
// name's key (its first word in lower case, or the rest after a leading "the", "le", "la", "les",
// "dr"; the whole name when it starts with a number), and the clicked name's place among them.
struct SimilarNameCandidates {
    std::vector<wxString> names;
    int clicked = -1;
};
SimilarNameCandidates SimilarThirdPartyCandidates(const std::vector<wxString>& listed,
                                                  const wxString& clicked);

// The instruments shown for an account's type (stored names, distinct, sorted) over the files:
// those marked displayed and usable by that type. An account whose type is not one of the
// instrument table's type columns offers none.
QueryNameList QueryInstrumentsForAccount(const std::vector<wxString>& files, const wxString& account);

// The month (1-12) of the latest transaction date among the cash accounts of the open year, 0 when
// they hold none; one query, dates compared as stored text. Pending rows are not looked at.
int QueryLatestMonth(wxSQLite3Database& yearDb, const std::vector<wxString>& cashAccounts);

// The period of the open year for an item of the month list (0 "All"): a calendar-year label
// gives that month of the year, or nothing for "All" (the whole file); a two-year label gives
// the whole exercise for "All", else the month in the calendar year that holds it.
std::pair<wxString, wxString> QueryMonthPeriod(const wxString& yearLabel, int monthIndex, int firstYear,
                                               int lastYear, int monthStart, int monthEnd);
// The month numbers of the list after "All": the exercise's months in order from its first month
// up to `latestMonth` (0: none).
std::vector<int> QueryMonthNumbers(int monthStart, int latestMonth);

// Re-sorts the rows by an ORDER BY tail of BuildTransactionOrderClause (" Tier ASC , DateOperation
// ASC, Montant ASC"); an empty or unknown clause leaves them as they are.
void SortQueryRows(QueryRows& rows, const wxString& orderClause);

struct QueryExportResult {
    bool ok = false;
    wxString path;
    wxString error;
};
// The path with ".XLS" appended unless its extension is already "XLS".
wxString QueryExportPath(const wxString& chosen);
// Writes the headings and the lines joined by ";", each line ended by CR LF, UTF-8 without a byte
// order mark; a cell holding ";", a quote or a line break is quoted. The file is written beside and
// moved over the target, so a failure leaves an existing file as it was.
QueryExportResult ExportQueryLines(const wxString& chosenPath, const std::vector<wxString>& headings,
                                   const std::vector<std::vector<wxString>>& lines);

// The eleven cells of a listed or exported row: Ordinal, the transaction and accounting dates in
// the display order, account, operation (translated), third party, Debit, Credit, Rec, category,
// note.
constexpr int kQueryCellCount = 11;
std::vector<wxString> QueryRowCells(const QueryRows& rows, size_t row, int dateOrder, bool comma);
// One of those cells (empty for a column out of range): a list makes only the cell it draws.
wxString QueryRowCell(const QueryRows& rows, size_t row, int column, int dateOrder, bool comma);
// The "Totals" line (`totalsWord`, "Transactions: n" from `countText`) and the "Net" line, read as
// the statement's (NetLineOf): shown when the statement would show it, with its sign and colour.
struct QueryTotals {
    std::vector<std::vector<wxString>> lines;
    bool hasNet = false; // the last line is the Net line, drawn in netColour
    RgbColour netColour;
};
QueryTotals QueryTotalsCells(const QueryResult& result, const wxString& totalsWord, const wxString& countText,
                             bool comma);
