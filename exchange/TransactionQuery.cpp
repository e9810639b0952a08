#include "exchange/TransactionQuery.h"
#include "common/DatabaseOpening.h"

#include "common/Amounts.h"
#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "common/GridCsvExport.h"
#include "datastore/RenamesAcrossYears.h"
#include "common/TransactionLines.h"
#include "datastore/OpeningData.h"
#include "datastore/YearFiles.h"
#include "reference/PaymentInstruments.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kRowColumns = "Ordinal, DateComptabilisation, DateOperation, Compte, Instrument, Tier, "
                                "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature";

void AppendIn(wxString& where, std::vector<QueryValue>& values, const char* column,
              const std::vector<wxString>& names) {
    if (names.empty()) return;
    where += where.empty() ? " WHERE " : " AND ";
    where += wxString(column) + " IN (";
    for (size_t i = 0; i < names.size(); ++i) {
        where += i ? ", ?" : "?";
        values.push_back({false, names[i], 0});
    }
    where += ")";
}

void AppendClause(wxString& where, const wxString& clause) {
    where += where.empty() ? " WHERE " : " AND ";
    where += clause;
}

int LastDay(int year, int month) {
    return wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
}

wxString Day(int year, int month, int day) {
    return wxString::Format("%04d-%02d-%02d", year, month, day);
}

// Years of a label: "2023" -> 2023..2023, "2022-2023" -> 2022..2023.
bool LabelYears(const wxString& label, long& first, long& last) {
    if (!IsYearLabel(label)) return false;
    if (!label.Left(4).ToLong(&first)) return false;
    last = first;
    if (label.length() == 9) label.Right(4).ToLong(&last);
    return true;
}

// The key of a clicked column for the in-memory sort.
int CompareBy(const QueryRows& rows, const QueryRow& a, const QueryRow& b, const wxString& column) {
    if (column == "Montant") return a.cents < b.cents ? -1 : a.cents > b.cents ? 1 : 0;
    if (column == "Ordinal") return a.ordinal < b.ordinal ? -1 : a.ordinal > b.ordinal ? 1 : 0;
    auto field = [&column](const QueryRow& r) -> const QueryText& {
        if (column == "DateOperation") return r.operationDate;
        if (column == "DateComptabilisation") return r.bookingDate;
        if (column == "Compte") return r.account;
        if (column == "Instrument") return r.instrument;
        if (column == "Tier") return r.thirdParty;
        if (column == "Categorie") return r.category;
        if (column == "Rapprochement") return r.mark;
        return r.note;
    };
    // SQLite's default BINARY collation compares UTF-8 bytes, as the statement's ORDER BY would.
    const int c = rows.Bytes(field(a)).compare(rows.Bytes(field(b)));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The query's values, bound from placeholder `first` on.
void BindQueryValues(wxSQLite3Statement& st, const std::vector<QueryValue>& values, int first = 1) {
    for (size_t i = 0; i < values.size(); ++i) {
        const QueryValue& v = values[i];
        const int at = first + static_cast<int>(i);
        if (v.isNumber)
            st.Bind(at, static_cast<wxLongLong>(v.number));
        else
            st.Bind(at, v.text);
    }
}

// SQLite's order of storage classes in an ORDER BY: NULL, then numbers, then texts, then blobs.
uint8_t QueryDateRank(int type) {
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return 1;
    case SQLITE_TEXT:
        return 2;
    default:
        return 3;
    }
}

// The transaction dates of two rows (their texts in `ra` and `rb`) as SQLite's ORDER BY
// DateOperation compares them: by rank, numbers by value, texts (BINARY collation) and blobs by
// their bytes.
int CompareOperationDates(const QueryRows& ra, const QueryRow& a, const QueryRows& rb, const QueryRow& b) {
    if (a.operationDateRank != b.operationDateRank) return a.operationDateRank < b.operationDateRank ? -1 : 1;
    const std::string_view x = ra.Bytes(a.operationDate), y = rb.Bytes(b.operationDate);
    if (a.operationDateRank == 1) {
        const double u = std::strtod(std::string(x).c_str(), nullptr);
        const double v = std::strtod(std::string(y).c_str(), nullptr);
        return u < v ? -1 : u > v ? 1 : 0;
    }
    const int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareOperationDates(const QueryRows& rows, const QueryRow& a, const QueryRow& b) {
    return CompareOperationDates(rows, a, rows, b);
}

// SQLite's ORDER BY DateOperation, Ordinal: the number is the table's key, so no two rows of a file
// tie.
bool BeforeByDateAndNumber(const QueryRows& ra, const QueryRow& a, const QueryRows& rb, const QueryRow& b) {
    const int c = CompareOperationDates(ra, a, rb, b);
    return c != 0 ? c < 0 : a.ordinal < b.ordinal;
}

bool SortableColumn(const wxString& column) {
    for (const char* c : {"Montant", "Ordinal", "DateOperation", "DateComptabilisation", "Compte",
                          "Instrument", "Tier", "Categorie", "Rapprochement", "Note"})
        if (column == c) return true;
    return false;
}

} // namespace

bool ParseQueryAmount(const wxString& text, int64_t& cents) {
    wxString t = text;
    t.Trim(true).Trim(false);
    t.Replace(" ", "");
    t.Replace(wxString::FromUTF8("\xC2\xA0"), "");
    if (t.empty()) return false;
    int64_t units = 0;
    int decimals = -1;
    int64_t fraction = 0;
    int digits = 0;
    for (wxUniChar ch : t) {
        if (ch == ',' || ch == '.') {
            if (decimals >= 0) return false;
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        const int d = static_cast<int>(ch.GetValue() - '0');
        if (decimals >= 0) {
            if (++decimals > 2) return false;
            fraction = fraction * 10 + d;
        } else {
            if (++digits > 12) return false;
            units = units * 10 + d;
        }
    }
    if (digits == 0 && decimals <= 0) return false;
    if (decimals == 1) fraction *= 10;
    cents = units * 100 + fraction;
    return true;
}

wxString NoteLikePattern(const wxString& typed) {
    wxString pattern = typed;
    if (pattern.Find('*') != wxNOT_FOUND) {
        pattern.Replace("*", "%");
        return pattern;
    }
    pattern.Replace("%", "");
    return "%" + pattern + "%";
}

BuiltQuery BuildTransactionQuery(const QueryCriteria& criteria) {
    BuiltQuery query;
    wxString where;
    AppendIn(where, query.values, "Compte", criteria.accounts);
    AppendIn(where, query.values, "Tier", criteria.thirdParties);
    if (!criteria.instrument.empty()) {
        AppendClause(where, "Instrument = ?");
        query.values.push_back({false, criteria.instrument, 0});
    }
    AppendIn(where, query.values, "Categorie", criteria.categories);
    if (criteria.hasAmount) {
        const wxString& op = criteria.amountOperator;
        if (op != "=" && op != "<" && op != ">") throw std::invalid_argument("amount comparison");
        AppendClause(where, "Montant " + op + " ?");
        query.values.push_back({true, wxString(), criteria.amountCents});
    }
    if (criteria.reconciliation == QueryReconciliation::Yes)
        AppendClause(where, "Rapprochement IN ('r', 'R')");
    else if (criteria.reconciliation == QueryReconciliation::No)
        // An unmarked row may hold NULL: it is not reconciled either.
        AppendClause(where, "COALESCE(Rapprochement, '') NOT IN ('r', 'R')");
    if (!criteria.noteText.empty()) {
        AppendClause(where, "Note LIKE ?");
        query.values.push_back({false, NoteLikePattern(criteria.noteText), 0});
    }
    if (!criteria.startIso.empty() && !criteria.endIso.empty()) {
        AppendClause(where, "DateOperation BETWEEN ? AND ?");
        query.values.push_back({false, criteria.startIso, 0});
        query.values.push_back({false, criteria.endIso, 0});
    }
    const wxString select =
        wxString("SELECT ") + kRowColumns + ", " + LoneGroupHeadCondition("Mouvements") + " FROM Mouvements";
    query.sql = select + where;
    if (!where.empty()) query.condition = where.Mid(wxStrlen(" WHERE "));
    // Every condition is joined by AND: the range of keys is one more.
    query.sqlOfKeys =
        select + (where.empty() ? wxString(" WHERE ") : where + " AND ") + "Mouvements.rowid BETWEEN ? AND ?";
    return query;
}

QueryForecast ForeseeQueryRows(wxSQLite3Database& yearDb, const BuiltQuery& query) {
    long long lowest = 0, highest = 0;
    {
        // Each bound asked alone is one look at an end of the table's tree; asked together, SQLite
        // reads the whole table for them.
        wxSQLite3ResultSet bounds = yearDb.ExecuteQuery(
            "SELECT (SELECT MIN(rowid) FROM Mouvements), (SELECT MAX(rowid) FROM Mouvements)");
        if (!bounds.NextRow() || bounds.IsNull(0)) return QueryForecast();
        lowest = bounds.GetInt64(0).GetValue();
        highest = bounds.GetInt64(1).GetValue();
    }
    return ForeseeQueryRowsOfKeys(yearDb, query, lowest, highest);
}

QueryForecast ForeseeQueryRowsOfKeys(wxSQLite3Database& yearDb, const BuiltQuery& query, long long lowest,
                                     long long highest) {
    // Rows at even steps of the table's keys, each reached by its key: a few hundred rows whatever
    // the file holds, where counting the matches would read the whole table. They are taken in runs
    // of neighbours, which share a page: each page is one more read from the file, and a few hundred
    // pages far apart cost an OK on a one-year query as much as a quarter of the query itself.
    constexpr long long kRuns = 40, kRun = 10;
    QueryForecast forecast;
    if (lowest > highest) return forecast;
    double fileBytes = 0;
    {
        wxSQLite3ResultSet size =
            yearDb.ExecuteQuery("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()");
        if (size.NextRow()) fileBytes = size.GetDouble(0);
    }
    const long long span = highest - lowest + 1;
    // A table of fewer keys than the runs hold is read whole, key by key.
    const bool whole = span <= kRuns * kRun;
    const long long runs = whole ? span : kRuns, run = whole ? 1 : kRun;
    const long long step = span / runs, tried = runs * run;
    // Each run shifted inside its step by a varying amount: rows written in a repeating pattern (a
    // rent every month, a third party every n rows) are not all met, or all missed, together.
    const wxString matches = query.condition.empty() ? wxString("1") : "(" + query.condition + ")";
    wxSQLite3Statement st = yearDb.PrepareStatement(
        "WITH RECURSIVE sampled(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM sampled WHERE i + 1 < ?1) "
        "SELECT COUNT(*), TOTAL(length(Compte)) + TOTAL(length(Instrument)) + TOTAL(length(Tier)) + "
        "TOTAL(length(Categorie)) + TOTAL(length(Rapprochement)) + TOTAL(length(Note)) FROM Mouvements "
        "WHERE rowid IN (SELECT ?2 + (i / ?4) * ?3 + ((i / ?4) * 7919) % (?3 - ?4 + 1) + i % ?4 FROM "
        "sampled) "
        "AND " +
        matches);
    st.Bind(1, wxLongLong(tried));
    st.Bind(2, wxLongLong(lowest));
    st.Bind(3, wxLongLong(step));
    st.Bind(4, wxLongLong(run));
    BindQueryValues(st, query.values, 5);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    if (!rs.NextRow()) return forecast;
    const long long matched = rs.GetInt64(0).GetValue();
    const double bytes = rs.GetDouble(1);
    if (matched == 0) return forecast;
    const double scale = static_cast<double>(span) / static_cast<double>(tried);
    // Keys far apart (a foreign file's, numbered by another program) let a few rows found stand for
    // more than the file can hold: no file holds more texts than its own bytes, nor more rows than
    // its bytes hold of the smallest row (its cell, key and header of a byte a column).
    constexpr double kLeastRowBytes = 16;
    forecast.rows =
        static_cast<size_t>(std::min(static_cast<double>(matched) * scale, fileBytes / kLeastRowBytes));
    forecast.bytes = static_cast<size_t>(std::min(bytes * scale, fileBytes));
    return forecast;
}

namespace {

// SQLite reads a table at the pace of one core; a year's rows read in four parts side by side take
// about a quarter of the time (their pages are mostly in the system's cache already).
constexpr size_t kMostReadingThreads = 4;

size_t ReadingThreads(size_t asked) {
    if (asked > 0) return asked;
    const size_t cores = std::thread::hardware_concurrency();
    return std::max<size_t>(1, std::min(cores, kMostReadingThreads));
}

// The rows of a file whose keys (rowids) lie in [lowest, highest], or the whole file.
struct KeyRange {
    bool whole = true;
    bool none = false;
    long long lowest = 0, highest = 0;
};

// Part `k` of `count` nearly equal parts of the keys [lowest, highest]: the parts hold each key
// once, and some hold none when there are fewer keys than parts.
KeyRange PartOfKeys(long long lowest, long long highest, size_t k, size_t count) {
    // Counted from `lowest` in unsigned arithmetic: the span of the keys may pass a long long's.
    const uint64_t span = static_cast<uint64_t>(highest) - static_cast<uint64_t>(lowest);
    const uint64_t each = span / count, extra = span % count;
    const auto start = [&](uint64_t i) { return i * each + std::min<uint64_t>(i, extra); };
    KeyRange keys;
    keys.whole = false;
    const uint64_t first = start(k);
    const bool last = k + 1 == count;
    keys.none = !last && start(k + 1) == first;
    keys.lowest = static_cast<long long>(static_cast<uint64_t>(lowest) + first);
    keys.highest = last ? highest : static_cast<long long>(static_cast<uint64_t>(lowest) + start(k + 1) - 1);
    return keys;
}

// What one part of a query gave: its rows in order of date and number and their sums, or SQLite's
// words for why it failed, or another exception, thrown again on the caller's thread.
struct PartRead {
    QueryRows rows;
    int64_t debitCents = 0;
    int64_t creditCents = 0;
    size_t groupRowsAside = 0;
    bool failed = false;
    wxString error;
    std::exception_ptr thrown;
};

// Reads the rows of `keys` into `part`, sums them and puts them in SQLite's order of date and number.
void ReadQueryPart(wxSQLite3Database& db, const BuiltQuery& query, const KeyRange& keys, PartRead& part) {
    wxSQLite3Statement st = db.PrepareStatement(keys.whole ? query.sql : query.sqlOfKeys);
    BindQueryValues(st, query.values);
    if (!keys.whole) {
        const int after = static_cast<int>(query.values.size());
        st.Bind(after + 1, wxLongLong(keys.lowest));
        st.Bind(after + 2, wxLongLong(keys.highest));
    }
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    ResultBytes columns(db, rs);
    // Texts repeated from the row before (the dates of rows entered in date order, an account's
    // rows) are kept once.
    QueryText booking, operation, account, instrument, category, mark;
    QueryRows& rows = part.rows;
    while (columns.NextRow()) {
        QueryRow row;
        row.ordinal = columns.Integer(0);
        row.bookingDate = rows.StoreOrReuse(columns.Bytes(1), booking);
        // The kind of value before its bytes: reading them may convert a number to text.
        row.operationDateRank = QueryDateRank(columns.Type(2));
        row.operationDate = rows.StoreOrReuse(columns.Bytes(2), operation);
        row.account = rows.StoreOrReuse(columns.Bytes(3), account);
        row.instrument = rows.StoreOrReuse(columns.Bytes(4), instrument);
        row.thirdParty = rows.Store(columns.Bytes(5));
        row.credit = columns.Bytes(6) == "C";
        row.cents = columns.Integer(7);
        row.category = rows.StoreOrReuse(columns.Bytes(8), category);
        row.mark = rows.StoreOrReuse(columns.Bytes(9), mark);
        row.note = rows.Store(columns.Bytes(10));
        // Only a group's head stands beside items that carry its money: a group row without
        // items (an expense note of an older format, whose items the upgrade could not keep,
        // or a head whose items were deleted) is the only trace of its amount and counts as
        // itself, as in the statement, whatever the query lists of the file. The halves of a
        // split item stand beside the item, which carries their money.
        const std::string_view nature = columns.Bytes(11);
        const bool lone = columns.Integer(12) != 0;
        row.groupAside =
            nature == "Split" || (nature == "Global" && !lone && IsGroupCategory(rows.Bytes(row.category)));
        row.valueRow = ValueRowOf(rows.Bytes(row.instrument)) != ValueRow::None;
        rows.Add(row);
        if (row.groupAside)
            ++part.groupRowsAside;
        else if (!row.valueRow)
            (row.credit ? part.creditCents : part.debitCents) += row.cents;
    }
    // Rows kept in the order they were entered are mostly in date order already.
    const auto before = [&rows](const QueryRow& a, const QueryRow& b) {
        return BeforeByDateAndNumber(rows, a, rows, b);
    };
    std::vector<QueryRow>& ordered = rows.Ordered();
    if (!std::is_sorted(ordered.begin(), ordered.end(), before))
        std::sort(ordered.begin(), ordered.end(), before);
}

// The parts of a query's files read side by side, each on a thread and a connection of its own
// (SQLite is built safe for a connection per thread). A file read in several parts is opened first
// by its first part, which reads the bounds of its keys in a read transaction that it keeps until
// the caller has every part: connections of one process share a file's lock, so the other parts
// read at once what the first one sees, and no other program can commit to the file meanwhile. The
// threads show nothing, log nothing and take no translation of their own; what failed is kept with
// its part, for the caller.
class QueryPartsReading {
public:
    // `whileWaiting`: run on the caller's thread between slices of its waits for the other threads.
    QueryPartsReading(const std::vector<wxString>& paths, const BuiltQuery& query, size_t threads,
                      std::function<void()> whileWaiting)
        : m_whileWaiting(std::move(whileWaiting)) {
        const size_t partsPerFile = paths.size() < threads ? (threads + paths.size() - 1) / paths.size() : 1;
        m_files.resize(paths.size());
        for (size_t f = 0; f < paths.size(); ++f) {
            m_files[f].parts = partsPerFile;
            for (size_t k = 0; k < partsPerFile; ++k)
                // Copies of their own: a wxString converted on two threads at once is not safe.
                m_tasks.push_back(std::make_unique<Task>(f, k, wxString(paths[f].wc_str()), CopyOf(query)));
        }
        // The caller's thread reads the first part (ReadOnCallersThread), which opens the first file:
        // it would only wait, and the others wait for that opening.
        m_next = 1;
        try {
            for (size_t t = 1; t < std::min(threads, m_tasks.size()); ++t)
                m_threads.emplace_back([this] { ReadUntilNoneLeft(); });
        } catch (const std::system_error&) {
            // The system lets no more threads start: those started and the caller's read every part.
        }
    }
    // The first part read on the caller's thread; every part when no thread of its own reads them.
    void ReadOnCallersThread() {
        ReadAndCount(*m_tasks.front());
        if (m_threads.empty()) ReadUntilNoneLeft();
    }
    // The parts not started yet are left; those under way are waited for.
    ~QueryPartsReading() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_next = m_tasks.size();
        }
        for (std::thread& thread : m_threads)
            thread.join();
    }
    QueryPartsReading(const QueryPartsReading&) = delete;
    QueryPartsReading& operator=(const QueryPartsReading&) = delete;

    // The rows foreseen from file `f`, once each of its parts has foreseen its own (before reading
    // them).
    QueryForecast ForecastOf(size_t f) {
        std::unique_lock<std::mutex> hold(m_lock);
        WaitOnCallersThread(hold, [&] { return m_files[f].partsForeseen == m_files[f].parts; });
        QueryForecast sum;
        for (const std::unique_ptr<Task>& task : m_tasks)
            if (task->file == f) {
                sum.rows += task->forecast.rows;
                sum.bytes += task->forecast.bytes;
            }
        return sum;
    }
    // The parts of file `f` in order, once each is read; the file's read transaction then ends.
    std::vector<PartRead*> PartsOf(size_t f) {
        std::unique_lock<std::mutex> hold(m_lock);
        WaitOnCallersThread(hold, [&] { return m_files[f].partsDone == m_files[f].parts; });
        m_files[f].holder.reset();
        std::vector<PartRead*> parts;
        for (const std::unique_ptr<Task>& task : m_tasks)
            if (task->file == f) parts.push_back(&task->read);
        return parts;
    }

private:
    struct Task {
        Task(size_t f, size_t k, wxString p, BuiltQuery q)
            : file(f), part(k), path(std::move(p)), query(std::move(q)) {}
        size_t file;
        size_t part;
        wxString path;
        BuiltQuery query;
        PartRead read;
        QueryForecast forecast;
        bool foreseen = false;
    };
    struct FileReading {
        size_t parts = 1;
        size_t partsDone = 0;
        size_t partsForeseen = 0;
        bool opened = false; // by its first part, with the bounds of its keys when it has parts
        bool failed = false; // its first part failed: the others read nothing
        bool hasRows = false;
        long long lowest = 0, highest = 0;
        // The first part's connection, its read transaction open until the caller has the parts.
        std::unique_ptr<wxSQLite3Database> holder;
    };

    // The caller's wait for the threads, in slices, the caller's own look run between them with the
    // lock let go: a part kept waiting by another program's lock must not leave the caller silent.
    template <typename Ready>
    void WaitOnCallersThread(std::unique_lock<std::mutex>& hold, Ready ready) {
        if (!m_whileWaiting) {
            m_changed.wait(hold, ready);
            return;
        }
        while (!m_changed.wait_for(hold, kCallersWaitSlice, ready)) {
            hold.unlock();
            m_whileWaiting();
            hold.lock();
        }
    }

    static BuiltQuery CopyOf(const BuiltQuery& query) {
        BuiltQuery copy;
        copy.sql = wxString(query.sql.wc_str());
        copy.sqlOfKeys = wxString(query.sqlOfKeys.wc_str());
        copy.condition = wxString(query.condition.wc_str());
        for (const QueryValue& v : query.values)
            copy.values.push_back({v.isNumber, wxString(v.text.wc_str()), v.number});
        return copy;
    }

    void ReadUntilNoneLeft() {
        while (ReadNext()) {
        }
    }

    // False when no part was left to read.
    bool ReadNext() {
        Task* task = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_next == m_tasks.size()) return false;
            task = m_tasks[m_next++].get();
        }
        ReadAndCount(*task);
        return true;
    }

    // Reads the part, then counts it read.
    void ReadAndCount(Task& task) {
        Read(task);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_files[task.file].partsDone;
        }
        m_changed.notify_all();
    }

    void Read(Task& task) {
        FileReading& file = m_files[task.file];
        try {
            if (task.part == 0)
                ReadFirstPart(task, file);
            else
                ReadLaterPart(task, file);
        } catch (const wxSQLite3Exception& e) {
            task.read.failed = true;
            task.read.error = e.GetMessage();
        } catch (...) {
            task.read.thrown = std::current_exception();
        }
        if (task.part == 0) {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!file.opened) file.failed = true;
        }
        Foreseen(task, QueryForecast());
        m_changed.notify_all();
    }

    // Tells the caller, once, what the part foresaw.
    void Foreseen(Task& task, const QueryForecast& forecast) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (task.foreseen) return;
            task.forecast = forecast;
            task.foreseen = true;
            ++m_files[task.file].partsForeseen;
        }
        m_changed.notify_all();
    }

    // The part's rows foreseen, and their room made at once, in memory the system gives in one call
    // rather than a fault a page as the rows fill it.
    void ForeseeAndRead(Task& task, wxSQLite3Database& db, const KeyRange& keys) {
        QueryForecast forecast;
        try {
            forecast = keys.whole ? ForeseeQueryRows(db, task.query)
                                  : ForeseeQueryRowsOfKeys(db, task.query, keys.lowest, keys.highest);
        } catch (const wxSQLite3Exception&) {
            // The room then grows as the rows come; the read says what stands in the way.
        }
        Foreseen(task, forecast);
        // A quarter more, made ready whole: a forecast from a few hundred rows may fall short by a
        // tenth or more, and the part's room lives only until the caller has its rows.
        const size_t rows = static_cast<size_t>(forecast.rows * 1.25),
                     bytes = static_cast<size_t>(forecast.bytes * 1.25);
        task.read.rows.Reserve(rows, bytes);
        task.read.rows.Prepare(rows, bytes);
        ReadQueryPart(db, task.query, keys, task.read);
    }

    void ReadFirstPart(Task& task, FileReading& file) {
        auto db = std::make_unique<wxSQLite3Database>();
        OpenDatabaseForOnePass(*db, task.path);
        KeyRange keys;
        if (file.parts > 1) {
            // Read only: it writes nothing, and holds the file's shared lock from its first read.
            db->ExecuteUpdate("BEGIN");
            // Each bound asked alone is one look at an end of the table's tree.
            wxSQLite3ResultSet bounds = db->ExecuteQuery(
                "SELECT (SELECT MIN(rowid) FROM Mouvements), (SELECT MAX(rowid) FROM Mouvements)");
            const bool hasRows = bounds.NextRow() && !bounds.IsNull(0);
            {
                std::lock_guard<std::mutex> hold(m_lock);
                file.hasRows = hasRows;
                if (hasRows) {
                    file.lowest = bounds.GetInt64(0).GetValue();
                    file.highest = bounds.GetInt64(1).GetValue();
                }
            }
            if (!hasRows)
                keys.none = true;
            else
                keys = PartOfKeys(file.lowest, file.highest, 0, file.parts);
        }
        {
            std::lock_guard<std::mutex> hold(m_lock);
            file.opened = true;
        }
        m_changed.notify_all();
        if (!keys.none) ForeseeAndRead(task, *db, keys);
        if (file.parts > 1) {
            std::lock_guard<std::mutex> hold(m_lock);
            file.holder = std::move(db);
        }
    }

    void ReadLaterPart(Task& task, FileReading& file) {
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_changed.wait(hold, [&] { return file.opened || file.failed; });
            if (file.failed || !file.hasRows) return;
        }
        const KeyRange keys = PartOfKeys(file.lowest, file.highest, task.part, file.parts);
        if (keys.none) return;
        wxSQLite3Database db;
        OpenDatabaseForOnePass(db, task.path);
        ForeseeAndRead(task, db, keys);
    }

    std::vector<FileReading> m_files;
    std::vector<std::unique_ptr<Task>> m_tasks; // in order of file and part: a first part before the others
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_next = 0;
    std::vector<std::thread> m_threads;
    std::function<void()> m_whileWaiting;
    static constexpr std::chrono::milliseconds kCallersWaitSlice{50};
};

} // namespace

QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria) {
    return RunTransactionQuery(files, criteria, QueryRows());
}

QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria,
                                QueryRows&& room, size_t threads, const std::function<void()>& whileWaiting) {
    QueryResult result;
    room.Empty();
    result.rows.Swap(room);
    const BuiltQuery query = BuildTransactionQuery(criteria);
    // The years still to read are foreseen like those read so far, by the size of their files, and
    // room made for them at once: grown by doubling, a whole book's rows and texts would be copied
    // over and over, each time into fresh memory whose every page the system must fault in.
    std::vector<wxString> read;
    std::vector<uint64_t> sizes;
    uint64_t total = 0;
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) continue;
        const wxULongLong size = wxFileName::GetSize(path);
        read.push_back(path);
        sizes.push_back(size == wxInvalidSize ? 0 : size.GetValue());
        total += sizes.back();
        // A file a crash left with a journal is brought back here, on the caller's thread, before
        // the readers open it as they find it.
        RecoverForReading(path);
    }
    if (read.empty()) {
        result.ok = true;
        return result;
    }
    QueryRows& rows = result.rows;
    wxString failedFile, error;
    std::exception_ptr thrown;
    {
        QueryPartsReading reading(read, query, ReadingThreads(threads), whileWaiting);
        reading.ReadOnCallersThread();
        // The first year's rows are foreseen as it is read, and the later years' like it, by the size of
        // their files: the result's room is made once.
        const QueryForecast first = reading.ForecastOf(0);
        // This file and those still to read, as a multiple of this file.
        const double ahead = sizes[0] ? static_cast<double>(total) / sizes[0] : 1.0;
        rows.Reserve(static_cast<size_t>(first.rows * ahead * 1.25),
                     static_cast<size_t>(first.bytes * ahead * 1.25));
        rows.Prepare(static_cast<size_t>(first.rows * ahead), static_cast<size_t>(first.bytes * ahead));
        uint64_t done = 0;
        for (size_t f = 0; f < read.size(); ++f) {
            const std::vector<PartRead*> parts = reading.PartsOf(f);
            const auto failed = std::find_if(parts.begin(), parts.end(), [](const PartRead* part) {
                return part->failed || part->thrown;
            });
            if (failed != parts.end()) {
                thrown = (*failed)->thrown;
                failedFile = read[f];
                error = (*failed)->error;
                break;
            }
            done += sizes[f];
            std::vector<const QueryRows*> texts;
            size_t comingRows = 0, comingBytes = 0;
            for (PartRead* part : parts) {
                texts.push_back(&part->rows);
                comingRows += part->rows.size();
                comingBytes += part->rows.TextBytes();
                result.debitCents += part->debitCents;
                result.creditCents += part->creditCents;
                result.groupRowsAside += part->groupRowsAside;
            }
            rows.Foresee(done, total, comingRows, comingBytes);
            // The parts of a file are merged in its order of date and number.
            rows.AppendMerged(texts, BeforeByDateAndNumber);
            for (PartRead* part : parts)
                part->rows.Clear();
        }
    }
    if (thrown) std::rethrow_exception(thrown);
    if (!failedFile.empty()) {
        // No row is kept.
        result = QueryResult();
        result.failedFile = failedFile;
        result.error = error;
        return result;
    }
    // Each file is already in date order: a stable sort keeps the files' order on equal dates.
    // Yearly files given oldest first are mostly in order already: then nothing moves.
    const auto byDate = [&rows](const QueryRow& a, const QueryRow& b) {
        return CompareOperationDates(rows, a, b) < 0;
    };
    std::vector<QueryRow>& ordered = rows.Ordered();
    if (!std::is_sorted(ordered.begin(), ordered.end(), byDate))
        std::stable_sort(ordered.begin(), ordered.end(), byDate);
    // Years that matched fewer rows than the first ones leave room unused.
    rows.FitForecast();
    result.ok = true;
    return result;
}

std::vector<wxString> QueryYearFiles(const std::vector<wxString>& databaseFiles,
                                     const wxString& dataFolderName) {
    std::vector<wxString> years;
    for (const wxString& f : databaseFiles)
        if (IsBookYearFile(f, dataFolderName)) years.push_back(f);
    std::sort(years.begin(), years.end());
    return years;
}

std::vector<wxString> QueryYearFilesForRange(const std::vector<wxString>& databaseFiles,
                                             const wxString& dataFolderName, const wxString& startIso,
                                             const wxString& endIso) {
    long startYear = 0, endYear = 0;
    startIso.Left(4).ToLong(&startYear);
    endIso.Left(4).ToLong(&endYear);
    std::vector<wxString> chosen;
    for (const wxString& f : QueryYearFiles(databaseFiles, dataFolderName)) {
        long first = 0, last = 0;
        if (!LabelYears(YearLabelOfFile(f, dataFolderName), first, last)) continue;
        if (first <= endYear && last >= startYear) chosen.push_back(f);
    }
    return chosen;
}

namespace {

// Reads names from each existing file, opened read-only, and gives them distinct and sorted; a
// file that cannot be read gives no name and says which it was.
QueryNameList CollectNames(const std::vector<wxString>& files,
                           const std::function<void(wxSQLite3Database&, std::vector<wxString>&)>& read) {
    QueryNameList list;
    // Merged as each file gives them: most names recur in every year, and a vector of all of them
    // would copy every text each time it grows or is sorted (wxString is not moved).
    std::set<wxString> merged;
    std::vector<wxString> ofFile;
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) continue;
        try {
            wxSQLite3Database db;
            OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
            ofFile.clear();
            read(db, ofFile);
        } catch (const wxSQLite3Exception& e) {
            list.error = path + ": " + e.GetMessage();
            return list;
        }
        for (const wxString& name : ofFile)
            merged.insert(name);
    }
    list.names.reserve(merged.size());
    list.names.assign(merged.begin(), merged.end());
    list.ok = true;
    return list;
}

} // namespace

std::vector<QueryNameList> LoadQueryNameLists(const std::vector<wxString>& files,
                                              const std::vector<QueryNameSource>& sources) {
    static const std::vector<std::pair<const char*, const char*>> allowed = {
        {"TousLesComptes", "Compte"},
        {"Tiers", "Tier"},
        {"Instruments", "Instrument"},
        {"Categories", "Categorie"},
        {"CompositeAccounts", "CompositeAccount"},
        {"CompositeTiers", "CompositeTier"},
        {"CompositeCategories", "CompositeCategorie"}};
    std::vector<wxString> queries;
    for (const QueryNameSource& source : sources) {
        bool known = false;
        for (const auto& a : allowed)
            known = known || (source.table == a.first && source.column == a.second);
        if (!known) throw std::invalid_argument("not a name list of the query");
        queries.push_back("SELECT DISTINCT " + source.column + " FROM " + source.table + " WHERE " +
                          source.column + " IS NOT NULL");
    }

    // Each file is opened once for every list: opening it and reading its schema cost more than
    // reading a list of names. Names are merged as each file gives them: most recur in every year,
    // and a vector of all of them would copy every text each time it grows or is sorted (wxString
    // is not moved).
    std::vector<QueryNameList> lists(sources.size());
    std::vector<std::set<wxString>> merged(sources.size());
    std::vector<bool> failed(sources.size(), false);
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) continue;
        wxSQLite3Database db;
        try {
            OpenDatabase(db, path, WXSQLITE_OPEN_READONLY);
        } catch (const wxSQLite3Exception& e) {
            for (size_t i = 0; i < lists.size(); ++i)
                if (!failed[i]) {
                    failed[i] = true;
                    lists[i].error = path + ": " + e.GetMessage();
                }
            break;
        }
        // A file that cannot give a list gives that list no name and says which file it was.
        for (size_t i = 0; i < lists.size(); ++i) {
            if (failed[i]) continue;
            try {
                wxSQLite3ResultSet rs = db.ExecuteQuery(queries[i]);
                while (rs.NextRow())
                    merged[i].insert(ColumnText(rs, 0));
            } catch (const wxSQLite3Exception& e) {
                failed[i] = true;
                lists[i].error = path + ": " + e.GetMessage();
            }
        }
    }
    for (size_t i = 0; i < lists.size(); ++i) {
        if (failed[i]) continue;
        lists[i].names.reserve(merged[i].size());
        lists[i].names.assign(merged[i].begin(), merged[i].end());
        lists[i].ok = true;
    }
    return lists;
}

QueryNameList LoadQueryNames(const std::vector<wxString>& files, const wxString& table,
                             const wxString& column) {
    return LoadQueryNameLists(files, {{table, column}}).front();
}

std::vector<QueryGroup> QueryGroupsOfRows(const std::vector<wxString>& rows, bool categoryKind) {
    std::vector<QueryGroup> groups;
    auto groupNamed = [&groups](const wxString& name) -> QueryGroup& {
        for (QueryGroup& g : groups)
            if (g.name == name) return g;
        groups.push_back({name, {}});
        return groups.back();
    };
    for (const wxString& row : rows) {
        const int colon = row.Find(':');
        if (colon == wxNOT_FOUND) {
            groupNamed(row);
            continue;
        }
        wxString member = row.Mid(colon + 1);
        if (categoryKind) member.Replace(".", ":");
        groupNamed(row.Left(colon)).members.push_back(member);
    }
    return groups;
}

std::vector<wxString> QueryCategoryChoice(const CategoryBranch& main, int child) {
    if (child >= 0)
        return static_cast<size_t>(child) < main.children.size()
                   ? std::vector<wxString>{main.name + ":" + main.children[child]}
                   : std::vector<wxString>();
    std::vector<wxString> chosen = {main.name};
    for (const wxString& sub : main.children)
        chosen.push_back(main.name + ":" + sub);
    return chosen;
}

wxString QueryChosenCountText(size_t count) {
    if (count <= 1) return wxString();
    wxString text = _("* items");
    text.Replace("*", wxString::Format("%d", static_cast<int>(count)));
    return text;
}

SimilarNameCandidates SimilarThirdPartyCandidates(const std::vector<wxString>& listed,
                                                  const wxString& clicked) {
    wxString key = clicked.Lower();
    const int blank = key.Find(' ');
    if (blank != wxNOT_FOUND) {
        const wxString first = key.Left(blank);
        long number = 0;
        if (!first.ToLong(&number)) {
            static const char* const articles[] = {"the", "le", "la", "les", "dr"};
            const bool article = std::any_of(std::begin(articles), std::end(articles),
                                             [&first](const char* a) { return first == a; });
            key = article ? key.Mid(blank + 1) : first;
        }
    }
    SimilarNameCandidates found;
    for (const wxString& name : listed) {
        const wxString lower = name.Lower();
        if (lower.Find(key) == wxNOT_FOUND) continue;
        if (found.clicked < 0 && lower == clicked.Lower())
            found.clicked = static_cast<int>(found.names.size());
        found.names.push_back(name);
    }
    return found;
}

QueryNameList QueryInstrumentsForAccount(const std::vector<wxString>& files, const wxString& account) {
    return CollectNames(files, [&account](wxSQLite3Database& db, std::vector<wxString>& names) {
        const wxString type = StoredAccountType(db, account);
        const auto& types = InstrumentAccountTypes();
        const auto column =
            std::find_if(types.begin(), types.end(), [&type](const char* t) { return type == t; });
        if (column == types.end()) return;
        const size_t index = static_cast<size_t>(column - types.begin());
        for (const InstrumentRow& row : LoadInstrumentRows(db, wxString()))
            if (row.displayed && row.accountTypes[index]) names.push_back(row.name);
    });
}

int QueryLatestMonth(wxSQLite3Database& yearDb, const std::vector<wxString>& cashAccounts) {
    if (cashAccounts.empty()) return 0;
    wxString sql = "SELECT MAX(DateOperation) FROM Mouvements WHERE Compte IN (";
    for (size_t i = 0; i < cashAccounts.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    wxSQLite3Statement st = yearDb.PrepareStatement(sql);
    for (size_t i = 0; i < cashAccounts.size(); ++i)
        st.Bind(static_cast<int>(i + 1), cashAccounts[i]);
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    long month = 0;
    if (rs.NextRow()) rs.GetString(0, wxString()).Mid(5, 2).ToLong(&month);
    return month >= 1 && month <= 12 ? static_cast<int>(month) : 0;
}

std::pair<wxString, wxString> QueryMonthPeriod(const wxString& yearLabel, int monthIndex, int firstYear,
                                               int lastYear, int monthStart, int monthEnd) {
    if (yearLabel.Find('-') == wxNOT_FOUND) {
        long year = 0;
        if (monthIndex < 1 || monthIndex > 12 || !yearLabel.ToLong(&year)) return {};
        return {Day(year, monthIndex, 1), Day(year, monthIndex, LastDay(year, monthIndex))};
    }
    if (monthIndex < 1 || monthIndex > 12)
        return {Day(firstYear, monthStart, 1), Day(lastYear, monthEnd, LastDay(lastYear, monthEnd))};
    const int year = monthIndex < monthStart ? lastYear : firstYear;
    return {Day(year, monthIndex, 1), Day(year, monthIndex, LastDay(year, monthIndex))};
}

std::vector<int> QueryMonthNumbers(int monthStart, int latestMonth) {
    std::vector<int> months;
    if (latestMonth < 1 || latestMonth > 12 || monthStart < 1 || monthStart > 12) return months;
    for (int m = monthStart;; m = m % 12 + 1) {
        months.push_back(m);
        if (m == latestMonth || months.size() == 12) break;
    }
    return months;
}

void SortQueryRows(QueryRows& rows, const wxString& orderClause) {
    struct Key {
        wxString column;
        bool descending;
    };
    std::vector<Key> keys;
    wxString rest = orderClause;
    while (!rest.empty()) {
        wxString part = rest.BeforeFirst(',');
        rest = rest.Find(',') == wxNOT_FOUND ? wxString() : rest.AfterFirst(',');
        part.Trim(true).Trim(false);
        if (part.empty()) continue;
        const wxString column = part.BeforeFirst(' ');
        wxString direction = part.Find(' ') == wxNOT_FOUND ? wxString("ASC") : part.AfterFirst(' ');
        direction.Trim(true).Trim(false);
        if (!SortableColumn(column)) return;
        keys.push_back({column, direction == "DESC"});
    }
    if (keys.empty()) return;
    std::vector<QueryRow>& ordered = rows.Ordered();
    std::stable_sort(ordered.begin(), ordered.end(), [&keys, &rows](const QueryRow& a, const QueryRow& b) {
        for (const Key& k : keys) {
            const int c = CompareBy(rows, a, b, k.column);
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

wxString QueryExportPath(const wxString& chosen) {
    return wxFileName(chosen).GetExt() == "XLS" ? chosen : chosen + ".XLS";
}

QueryExportResult ExportQueryLines(const wxString& chosenPath, const std::vector<wxString>& headings,
                                   const std::vector<std::vector<wxString>>& lines) {
    QueryExportResult result;
    result.path = QueryExportPath(chosenPath);
    auto line = [](const std::vector<wxString>& cells) {
        wxString text;
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i ? ";" : "") + GridCsvCell(cells[i]);
        return text + "\r\n";
    };
    wxString content = line(headings);
    for (const auto& cells : lines)
        content += line(cells);
    // Written beside the old file and moved over it only when complete.
    result.error = ReplaceFileWithText(result.path, content);
    result.ok = result.error.empty();
    return result;
}

wxString QueryRows::Text(const QueryText& text) const {
    return text.length == 0 ? wxString() : wxString::FromUTF8(m_texts.data() + text.offset, text.length);
}

QueryText QueryRows::Store(std::string_view bytes) {
    if (bytes.empty()) return QueryText();
    const QueryText text{static_cast<uint32_t>(m_texts.size()), static_cast<uint32_t>(bytes.size())};
    m_texts.append(bytes.data(), bytes.size());
    return text;
}

QueryText QueryRows::Store(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Store(std::string_view(utf8.data(), utf8.length()));
}

QueryText QueryRows::StoreOrReuse(std::string_view bytes, QueryText& last) {
    if (bytes != Bytes(last)) last = Store(bytes);
    return last;
}

void QueryRows::Foresee(uint64_t done, uint64_t total, size_t comingRows, size_t comingBytes) {
    const size_t heldRows = m_rows.size() + comingRows, heldBytes = m_texts.size() + comingBytes;
    if (done == 0 || total <= done) {
        Reserve(heldRows, heldBytes);
        return;
    }
    // An eighth more: a later year a little fuller than the first ones must not move them all.
    const double scale = static_cast<double>(total) / static_cast<double>(done) * 1.125;
    const auto rows = static_cast<size_t>(static_cast<double>(heldRows) * scale);
    const auto bytes = static_cast<size_t>(static_cast<double>(heldBytes) * scale);
    Reserve(rows, bytes);
}

namespace {

// A row whose texts were moved `by` bytes further in the pool.
QueryRow Shifted(QueryRow row, uint32_t by) {
    for (QueryText* text : {&row.bookingDate, &row.operationDate, &row.account, &row.instrument,
                            &row.thirdParty, &row.category, &row.mark, &row.note})
        if (text->length > 0) text->offset += by;
    return row;
}

} // namespace

void QueryRows::AppendMerged(const std::vector<const QueryRows*>& parts, RowOrder before) {
    size_t rows = m_rows.size(), bytes = m_texts.size();
    for (const QueryRows* part : parts) {
        rows += part->m_rows.size();
        bytes += part->m_texts.size();
    }
    Reserve(rows, bytes);
    std::vector<uint32_t> shifts;
    for (const QueryRows* part : parts) {
        shifts.push_back(static_cast<uint32_t>(m_texts.size()));
        m_texts.append(part->m_texts);
    }
    // Parts that follow each other (a file in date order, read in ranges of its keys) are added one
    // after the other.
    bool follow = true;
    const QueryRows* previous = nullptr;
    for (const QueryRows* part : parts) {
        if (part->empty()) continue;
        if (previous && before(*part, part->front(), *previous, previous->back())) follow = false;
        previous = part;
    }
    if (follow) {
        for (size_t p = 0; p < parts.size(); ++p)
            for (const QueryRow& row : parts[p]->m_rows)
                m_rows.push_back(Shifted(row, shifts[p]));
        return;
    }
    std::vector<size_t> next(parts.size(), 0);
    while (true) {
        size_t first = parts.size();
        for (size_t p = 0; p < parts.size(); ++p) {
            if (next[p] == parts[p]->size()) continue;
            if (first == parts.size() ||
                before(*parts[p], (*parts[p])[next[p]], *parts[first], (*parts[first])[next[first]]))
                first = p;
        }
        if (first == parts.size()) break;
        m_rows.push_back(Shifted((*parts[first])[next[first]++], shifts[first]));
    }
}

void QueryRows::Reserve(size_t rows, size_t bytes) {
    if (rows > m_rows.capacity()) m_rows.reserve(rows);
    // Never less than the capacity: a string's reserve would move its bytes to a smaller block.
    if (bytes > m_texts.capacity()) m_texts.reserve(bytes);
}

namespace {

// Has the system give the pages of [start, start + length) now, in one call, rather than one fault
// at a time as they are first written: fresh memory costs a fault a page (a few microseconds each,
// several times that in a virtual machine), and a year's rows fill hundreds of pages. Pages
// already present are left as they are. A system that does not know the request (before Linux
// 5.14) answers it with an error, and the pages come by faults as before.
void FaultInAtOnce(const void* start, size_t length) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<uintptr_t>(start) + length) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)length;
#endif
}

} // namespace

void QueryRows::Prepare(size_t rows, size_t bytes) {
    FaultInAtOnce(m_rows.data() + m_rows.size(),
                  std::min(rows, m_rows.capacity() - m_rows.size()) * sizeof(QueryRow));
    FaultInAtOnce(m_texts.data() + m_texts.size(), std::min(bytes, m_texts.capacity() - m_texts.size()));
}

void QueryRows::FitForecast() {
    if (m_rows.capacity() > 2 * m_rows.size()) m_rows.shrink_to_fit();
    if (m_texts.capacity() > 2 * m_texts.size()) m_texts.shrink_to_fit();
}

void QueryRows::Clear() {
    // Their memory too: a cleared result of a whole book must not keep hundreds of megabytes.
    std::vector<QueryRow>().swap(m_rows);
    std::string().swap(m_texts);
}

void QueryRows::Empty() {
    m_rows.clear();
    m_texts.clear();
}

void QueryRows::Swap(QueryRows& other) noexcept {
    m_rows.swap(other.m_rows);
    m_texts.swap(other.m_texts);
}

wxString QueryRowCell(const QueryRows& rows, size_t index, int column, int dateOrder, bool comma) {
    if (index >= rows.size()) return wxString();
    const QueryRow& row = rows[index];
    switch (column) {
    case 0:
        return wxString::Format("%lld", static_cast<long long>(row.ordinal));
    case 1:
        return IsoToDisplayDate(rows.Text(row.operationDate), dateOrder);
    case 2:
        return IsoToDisplayDate(rows.Text(row.bookingDate), dateOrder);
    case 3:
        return rows.Text(row.account);
    case 4:
        // Shown in the user's language, as the statement shows it (stored in English).
        return row.instrument.length == 0 ? wxString() : wxGetTranslation(rows.Text(row.instrument));
    case 5:
        return rows.Text(row.thirdParty);
    // A recorded value is shown as the value it records, in the credit column.
    case 6:
        return row.credit || row.valueRow ? wxString() : Cents64ToAmountText(row.cents, comma);
    case 7:
        return row.credit || row.valueRow ? Cents64ToAmountText(row.cents, comma) : wxString();
    case 8:
        return rows.Text(row.mark);
    case 9:
        return ShownCategory(rows.Text(row.category));
    case 10:
        return rows.Text(row.note);
    default:
        return wxString();
    }
}

std::vector<wxString> QueryRowCells(const QueryRows& rows, size_t index, int dateOrder, bool comma) {
    std::vector<wxString> cells;
    cells.reserve(kQueryCellCount);
    for (int column = 0; column < kQueryCellCount; ++column)
        cells.push_back(QueryRowCell(rows, index, column, dateOrder, comma));
    return cells;
}

QueryTotals QueryTotalsCells(const QueryResult& result, const wxString& totalsWord, const wxString& countText,
                             bool comma) {
    QueryTotals out;
    std::vector<wxString> totals(kQueryCellCount);
    totals[1] = totalsWord;
    totals[4] = countText;
    totals[6] = Cents64ToAmountText(result.debitCents, comma);
    totals[7] = Cents64ToAmountText(result.creditCents, comma);
    out.lines.push_back(totals);
    if (HasNetLine(result.debitCents, result.creditCents)) {
        const NetLineCell cell = NetLineOf(result.debitCents, result.creditCents, comma);
        std::vector<wxString> net(kQueryCellCount);
        net[1] = _("Net");
        net[cell.column] = cell.text;
        out.lines.push_back(net);
        out.hasNet = true;
        out.netColour = cell.colour;
    }
    return out;
}
