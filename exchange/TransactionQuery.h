// The transaction query: criteria turned into one statement whose values are all bound, run over
// one or many yearly files (each opened read-only on a connection of its own, so no attachment
// limit applies and no file is ever created), the rows merged in date order with their totals,
// re-sorted in memory by a clicked heading, and written to a ";"-separated ".XLS" file.
#pragma once

#include "common/CategoryTreeOrder.h"
#include "common/TransactionLines.h"

#include <cstdint>
#include <functional>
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

// The rows of a query kept compact: typed rows and one pool of their texts as SQLite gave them,
// a text repeated from the row before stored once. A cell's text is made only when it is shown or
// exported, so a result of many thousand rows holds no wxString.
class QueryRows {
public:
    using const_iterator = std::vector<QueryRow>::const_iterator;
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const QueryRow& operator[](size_t i) const { return m_rows[i]; }
    const QueryRow& front() const { return m_rows.front(); }
    const QueryRow& back() const { return m_rows.back(); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }

    std::string_view Bytes(const QueryText& text) const {
        return std::string_view(m_texts.data() + text.offset, text.length);
    }
    wxString Text(const QueryText& text) const;

    // Building: a text stored in the pool, then a row naming it.
    QueryText Store(std::string_view bytes);
    QueryText Store(const wxString& text);
    // The same, unless the text is the one `last` names: then that one, and `last` follows.
    QueryText StoreOrReuse(std::string_view bytes, QueryText& last);
    void Add(const QueryRow& row) { m_rows.push_back(row); }
    // Once parts weighing `done` of `total` were read (the years of a book, by the size of their
    // files), `comingRows` rows and `comingBytes` bytes of texts of them not added yet: room for
    // those and for all the parts still to read at once, foreseen like those read so far.
    void Foresee(uint64_t done, uint64_t total, size_t comingRows = 0, size_t comingBytes = 0);
    // Adds the rows of `parts` after those held, their texts copied into this pool. Each part is in
    // the order `before` gives; the rows added are too (merged, a tie taken from the earlier part).
    using RowOrder = bool (*)(const QueryRows&, const QueryRow&, const QueryRows&, const QueryRow&);
    void AppendMerged(const std::vector<const QueryRows*>& parts, RowOrder before);
    // Room for `rows` rows and `bytes` bytes of texts, at once.
    void Reserve(size_t rows, size_t bytes);
    // Of the room reserved, that of the next `rows` rows and `bytes` bytes (those a forecast
    // expects) made ready at once; the rest stays untouched until it is written.
    void Prepare(size_t rows, size_t bytes);
    // Gives back what a forecast reserved beyond twice the rows and texts held, no more than
    // growing by doubling would have left.
    void FitForecast();

    // The rows in place, for a sort; their texts stay where they are.
    std::vector<QueryRow>& Ordered() { return m_rows; }
    // Empties the rows and gives their memory back.
    void Clear();
    // Empties the rows and keeps their memory, as room for the next result.
    void Empty();
    // Bytes of the texts held.
    size_t TextBytes() const { return m_texts.size(); }
    // Bytes of the room held for texts, for the tests.
    size_t TextRoom() const { return m_texts.capacity(); }
    size_t RowRoom() const { return m_rows.capacity(); }
    void Swap(QueryRows& other) noexcept;
    // Bytes of memory held (rows and texts), for the benchmarks.
    size_t MemoryBytes() const { return m_rows.capacity() * sizeof(QueryRow) + m_texts.capacity(); }

private:
    std::vector<QueryRow> m_rows;
    std::string m_texts;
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

// Runs the query on the files, read-only; a path that is not a file is skipped. The files are read
// side by side, each on a thread and connection of its own, and when there are fewer files than
// threads each file is read in parts (ranges of its keys) side by side, its first part's read
// transaction holding the file unchanged until every part is read. The rows come in date order
// (files earlier in the list first on equal dates). On a failure no row is kept, and the failed file
// named is the earliest in the list that failed.
QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria);
// The same, the rows written into `room`, the rows of an earlier result (emptied first): memory
// already in the process's hands, which the system need not give again page by page. The room
// beyond twice what the result holds is given back. `threads` reading at most (0: as many as the
// machine's cores allow, up to 4; 1: every file read whole on the calling thread). `whileWaiting`,
// when given, runs on the calling thread at least every 50 ms while it waits for the other threads.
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
