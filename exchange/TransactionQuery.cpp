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
#include "platform/UsableCores.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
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

size_t PageBytes() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t RoundedToPages(size_t bytes) {
    const size_t page = PageBytes();
    return (bytes + page - 1) / page * page;
}

} // namespace

// The texts of a result, in chunks mapped from the system, each made ready whole when mapped and
// never moved: writers on several threads store into chunks of their own, taken under a lock, and
// a text stays where it was written until the result is emptied. Emptied, the chunks are kept for
// the next result, whose texts then fault no page in.
class QueryTextChunks {
public:
    // Where a writer stores: its chunk, how far it is filled, and how much it wrote in all.
    struct Place {
        uint32_t chunk = 0;
        uint32_t used = 0;
        uint32_t room = 0;
        char* start = nullptr;
        size_t written = 0;
        size_t wanted = 0; // the bytes the writer expects to store (its forecast)
    };

    // Offsets are 32 bits: 4 GiB of texts at most, in chunks numbered by their high bits.
    static constexpr size_t kNumbers = (size_t(1) << 32) >> QueryRows::kChunkBits;

    QueryTextChunks() : m_starts(new char*[kNumbers]()) {}
    ~QueryTextChunks() {
        for (const Mapping& m : m_mappings)
            munmap(m.start, m.bytes);
    }
    QueryTextChunks(const QueryTextChunks&) = delete;
    QueryTextChunks& operator=(const QueryTextChunks&) = delete;

    char* const* Starts() const { return m_starts.get(); }

    QueryText Store(Place& at, std::string_view bytes) {
        if (bytes.empty()) return QueryText();
        if (bytes.size() > at.room - at.used) {
            // A text longer than a quarter of a chunk gets memory of its own, and the chunk being
            // filled is kept for the texts after it.
            if (bytes.size() > QueryRows::kChunkBytes / 4) return StoreApart(at, bytes);
            TakeChunk(at, bytes.size());
        }
        std::memcpy(at.start + at.used, bytes.data(), bytes.size());
        const QueryText text{(at.chunk << QueryRows::kChunkBits) | at.used, static_cast<uint32_t>(bytes.size())};
        at.used += static_cast<uint32_t>(bytes.size());
        at.written += bytes.size();
        return text;
    }
    QueryText Store(std::string_view bytes) { return Store(m_own, bytes); }

    // A writer done: what is left of its chunk goes to the next writer, its bytes are counted.
    void Release(Place& at) {
        std::lock_guard<std::mutex> hold(m_lock);
        if (at.start && at.room > at.used) m_partly.push_back(at);
        m_written += at.written;
        at = Place();
    }

    // No text held any more; every chunk kept, free for the next result, numbered anew (the texts
    // given memory of their own are given back).
    void Empty() {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<Mapping> kept;
        for (const Mapping& m : m_mappings)
            if (m.apart)
                munmap(m.start, m.bytes);
            else
                kept.push_back(m);
        m_mappings.clear();
        m_free.clear();
        m_partly.clear();
        m_next = 0;
        for (Mapping m : kept) {
            m.number = m_next++;
            m_starts[m.number] = m.start;
            m_mappings.push_back(m);
            m_free.push_back(m);
        }
        m_own = Place();
        m_written = 0;
    }

    // While more than `keep` bytes are mapped, the chunks holding no text are given back, then the
    // pages past the texts of the chunks left partly filled (sized for a forecast that was too large).
    void GiveBackBeyond(size_t keep) {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto mappingAt = [this](const char* start) {
            return std::find_if(m_mappings.begin(), m_mappings.end(),
                                [&](const Mapping& m) { return m.start == start; });
        };
        for (size_t i = m_free.size(); i-- > 0 && MappedBytes() > keep;) {
            const Mapping chunk = m_free[i];
            m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
            munmap(chunk.start, chunk.bytes);
            m_starts[chunk.number] = nullptr;
            m_mappings.erase(mappingAt(chunk.start));
        }
        for (Place& partly : m_partly) {
            if (MappedBytes() <= keep) break;
            const size_t kept = RoundedToPages(partly.used);
            if (kept == 0 || kept >= partly.room) continue;
            munmap(partly.start + kept, partly.room - kept);
            mappingAt(partly.start)->bytes = kept;
            partly.room = static_cast<uint32_t>(kept);
        }
    }

    size_t MappedBytes() const {
        size_t bytes = 0;
        for (const Mapping& m : m_mappings)
            bytes += m.bytes;
        return bytes;
    }
    size_t WrittenBytes() const { return m_written + m_own.written; }

private:
    struct Mapping {
        char* start = nullptr;
        size_t bytes = 0;
        uint32_t number = 0;
        bool apart = false; // one text's own
    };

    char* Map(size_t bytes) {
        void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) throw std::bad_alloc();
        FaultInAtOnce(start, bytes);
        return static_cast<char*>(start);
    }

    uint32_t Numbers(size_t count) {
        if (m_next + count > kNumbers) throw std::length_error("the texts of a query pass 4 GiB");
        const auto first = static_cast<uint32_t>(m_next);
        m_next += count;
        return first;
    }

    void TakeChunk(Place& at, size_t need) {
        // Chunks grow with what the writer stores, from its forecast on.
        const size_t wanted = std::min(QueryRows::kChunkBytes, std::max({need, at.wanted, at.written, PageBytes()}));
        std::lock_guard<std::mutex> hold(m_lock);
        const auto fits = [&](const Place& p) { return p.room - p.used >= need; };
        for (size_t i = m_partly.size(); i-- > 0;)
            if (fits(m_partly[i])) {
                Continue(at, m_partly[i]);
                m_partly.erase(m_partly.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        // The smallest free chunk holding what is wanted, as the result before made it for the part
        // that wanted as much; else the largest holding the text, up to twice what is wanted (a
        // larger one would be held by a small result).
        size_t best = m_free.size();
        for (size_t i = 0; i < m_free.size(); ++i) {
            const size_t bytes = m_free[i].bytes;
            if (bytes < need || bytes > 2 * RoundedToPages(wanted)) continue;
            if (best == m_free.size()) {
                best = i;
                continue;
            }
            const size_t held = m_free[best].bytes;
            const bool bothHold = bytes >= wanted && held >= wanted;
            if (bothHold ? bytes < held : bytes > held) best = i;
        }
        if (best < m_free.size()) {
            const Mapping& m = m_free[best];
            Place chunk;
            chunk.chunk = m.number;
            chunk.room = static_cast<uint32_t>(m.bytes);
            chunk.start = m.start;
            Continue(at, chunk);
            m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(best));
            return;
        }
        const size_t bytes = RoundedToPages(wanted);
        Mapping m;
        m.start = Map(bytes);
        m.bytes = bytes;
        m.number = Numbers(1);
        m_starts[m.number] = m.start;
        m_mappings.push_back(m);
        Place chunk;
        chunk.chunk = m.number;
        chunk.room = static_cast<uint32_t>(bytes);
        chunk.start = m.start;
        Continue(at, chunk);
    }

    // The writer goes on in `chunk`; the tail of its chunk before is too short for its next text.
    static void Continue(Place& at, const Place& chunk) {
        at.chunk = chunk.chunk;
        at.used = chunk.used;
        at.room = chunk.room;
        at.start = chunk.start;
    }

    QueryText StoreApart(Place& at, std::string_view bytes) {
        const size_t count = (bytes.size() + QueryRows::kChunkBytes - 1) / QueryRows::kChunkBytes;
        std::lock_guard<std::mutex> hold(m_lock);
        Mapping m;
        m.bytes = count * QueryRows::kChunkBytes;
        m.start = Map(m.bytes);
        m.number = Numbers(count);
        m.apart = true;
        // Each number of the run names its part of the one mapping, so an offset finds any byte.
        for (size_t k = 0; k < count; ++k)
            m_starts[m.number + k] = m.start + k * QueryRows::kChunkBytes;
        m_mappings.push_back(m);
        std::memcpy(m.start, bytes.data(), bytes.size());
        at.written += bytes.size();
        return QueryText{m.number << QueryRows::kChunkBits, static_cast<uint32_t>(bytes.size())};
    }

    std::unique_ptr<char*[]> m_starts; // by number; never moves
    std::vector<Mapping> m_mappings;
    std::vector<Mapping> m_free;  // kept from a result before, holding nothing yet
    std::vector<Place> m_partly;  // left partly filled by writers done
    size_t m_next = 0;            // the next number
    size_t m_written = 0;         // by writers released
    Place m_own;                  // the writer of Store on one thread
    std::mutex m_lock;
};

QueryRows::QueryRows() = default;
QueryRows::~QueryRows() = default;

QueryRows::QueryRows(QueryRows&& other) noexcept {
    Swap(other);
}

QueryRows& QueryRows::operator=(QueryRows&& other) noexcept {
    if (this != &other) {
        QueryRows gone;
        gone.Swap(other);
        Swap(gone);
    }
    return *this;
}

size_t QueryRows::RunOf(size_t i) const {
    return static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), i) - m_starts.begin()) - 1;
}

wxString QueryRows::Text(const QueryText& text) const {
    const std::string_view bytes = Bytes(text);
    return bytes.empty() ? wxString() : wxString::FromUTF8(bytes.data(), bytes.size());
}

QueryText QueryRows::Store(std::string_view bytes) {
    if (!m_chunks) {
        m_chunks = std::make_unique<QueryTextChunks>();
        m_chunkStarts = m_chunks->Starts();
    }
    return m_chunks->Store(bytes);
}

QueryText QueryRows::Store(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return Store(std::string_view(utf8.data(), utf8.length()));
}

void QueryRows::Add(const QueryRow& row) {
    if (m_listed.empty()) {
        if (m_runs.empty()) m_runs.emplace_back();
        m_listed.push_back(0);
        m_starts = {0, 0};
    }
    m_runs[m_listed.back()].push_back(row);
    m_starts.back() = ++m_size;
}

std::vector<QueryRow>& QueryRows::Ordered() {
    if (m_listed.empty()) {
        if (m_runs.empty()) m_runs.emplace_back();
        return m_runs.front();
    }
    if (m_listed.size() == 1) return m_runs[m_listed.front()];
    // The runs joined into one, for the sort; the memory of the others given back.
    std::vector<QueryRow> all;
    all.reserve(m_size);
    for (uint32_t run : m_listed)
        all.insert(all.end(), m_runs[run].begin(), m_runs[run].end());
    for (std::vector<QueryRow>& run : m_runs)
        std::vector<QueryRow>().swap(run);
    m_runs.front() = std::move(all);
    m_listed = {0};
    m_starts = {0, m_size};
    return m_runs.front();
}

void QueryRows::Clear() {
    // Their memory too: a cleared result of a whole book must not keep hundreds of megabytes.
    QueryRows none;
    Swap(none);
}

void QueryRows::Empty() {
    for (std::vector<QueryRow>& run : m_runs)
        run.clear();
    m_listed.clear();
    m_starts.clear();
    m_size = 0;
    if (m_chunks) m_chunks->Empty();
}

size_t QueryRows::TextBytes() const {
    return m_chunks ? m_chunks->WrittenBytes() : 0;
}

void QueryRows::Swap(QueryRows& other) noexcept {
    m_runs.swap(other.m_runs);
    m_listed.swap(other.m_listed);
    m_starts.swap(other.m_starts);
    std::swap(m_size, other.m_size);
    m_chunks.swap(other.m_chunks);
    std::swap(m_chunkStarts, other.m_chunkStarts);
}

size_t QueryRows::MemoryBytes() const {
    size_t bytes = m_chunks ? m_chunks->MappedBytes() : 0;
    for (const std::vector<QueryRow>& run : m_runs)
        bytes += run.capacity() * sizeof(QueryRow);
    return bytes;
}

// What the query's reading does with a result: its runs made before the parts write, each part's
// run and text chunks, the runs listed in order, and the room given back beyond what it needs.
class QueryRowsWriting {
public:
    // Room for `runs` runs, made before any part writes: neither the table of runs nor that of the
    // chunks moves while they write.
    static void MakeRoom(QueryRows& rows, size_t runs) {
        if (rows.m_runs.size() < runs) rows.m_runs.resize(runs);
        if (!rows.m_chunks) {
            rows.m_chunks = std::make_unique<QueryTextChunks>();
            rows.m_chunkStarts = rows.m_chunks->Starts();
        }
    }
    static std::vector<QueryRow>& Run(QueryRows& rows, size_t run) { return rows.m_runs[run]; }
    static QueryTextChunks& Chunks(QueryRows& rows) { return *rows.m_chunks; }
    // The run's rows follow those listed.
    static void List(QueryRows& rows, size_t run) {
        if (rows.m_runs[run].empty()) return;
        if (rows.m_starts.empty()) rows.m_starts.push_back(0);
        rows.m_listed.push_back(static_cast<uint32_t>(run));
        rows.m_size += rows.m_runs[run].size();
        rows.m_starts.push_back(rows.m_size);
    }
    // The rows listed, in order, run after run.
    static size_t ListedRuns(const QueryRows& rows) { return rows.m_listed.size(); }
    static const std::vector<QueryRow>& Listed(const QueryRows& rows, size_t k) {
        return rows.m_runs[rows.m_listed[k]];
    }
    // What is held beyond twice the rows and texts of the result (and, when a file's parts were
    // merged, once more the rows, the parts' room for the next result) is given back.
    static void FitRoom(QueryRows& rows, bool merged) {
        size_t capacity = 0;
        for (const std::vector<QueryRow>& run : rows.m_runs)
            capacity += run.capacity();
        if (capacity > (merged ? 3 : 2) * rows.m_size) {
            std::vector<bool> listed(rows.m_runs.size(), false);
            for (uint32_t run : rows.m_listed)
                listed[run] = true;
            for (size_t run = 0; run < rows.m_runs.size(); ++run) {
                std::vector<QueryRow>& held = rows.m_runs[run];
                if (listed[run]) {
                    if (held.capacity() > 2 * held.size()) held.shrink_to_fit();
                } else if (!merged) {
                    std::vector<QueryRow>().swap(held);
                }
            }
        }
        if (rows.m_chunks) rows.m_chunks->GiveBackBeyond(2 * rows.m_chunks->WrittenBytes());
    }
};

namespace {

// SQLite reads a table at the pace of one core; a year's rows read in four parts side by side take
// about a quarter of the time (their pages are mostly in the system's cache already).
constexpr size_t kMostReadingThreads = 4;

size_t ReadingThreads(size_t asked) {
    return asked > 0 ? asked : QueryReadingThreads();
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

// What one part of a query gave: its rows, in order of date and number, in run `run` of the result,
// and their sums; or SQLite's words for why it failed, or another exception, thrown again on the
// caller's thread.
struct PartRead {
    size_t run = 0;
    int64_t debitCents = 0;
    int64_t creditCents = 0;
    size_t groupRowsAside = 0;
    bool failed = false;
    wxString error;
    std::exception_ptr thrown;
};

// Reads the rows of `keys` into the part's run of `result` and its texts into the result's chunks
// (through `texts`), sums them and puts them in SQLite's order of date and number.
void ReadQueryPart(wxSQLite3Database& db, const BuiltQuery& query, const KeyRange& keys, QueryRows& result,
                   QueryTextChunks::Place& texts, PartRead& part) {
    wxSQLite3Statement st = db.PrepareStatement(keys.whole ? query.sql : query.sqlOfKeys);
    BindQueryValues(st, query.values);
    if (!keys.whole) {
        const int after = static_cast<int>(query.values.size());
        st.Bind(after + 1, wxLongLong(keys.lowest));
        st.Bind(after + 2, wxLongLong(keys.highest));
    }
    wxSQLite3ResultSet rs = st.ExecuteQuery();
    ResultBytes columns(db, rs);
    QueryTextChunks& chunks = QueryRowsWriting::Chunks(result);
    std::vector<QueryRow>& rows = QueryRowsWriting::Run(result, part.run);
    const auto store = [&](std::string_view bytes) { return chunks.Store(texts, bytes); };
    // Texts repeated from the row before (the dates of rows entered in date order, an account's
    // rows) are kept once.
    const auto storeOrReuse = [&](std::string_view bytes, QueryText& last) {
        if (bytes != result.Bytes(last)) last = store(bytes);
        return last;
    };
    QueryText booking, operation, account, instrument, category, mark;
    while (columns.NextRow()) {
        QueryRow row;
        row.ordinal = columns.Integer(0);
        row.bookingDate = storeOrReuse(columns.Bytes(1), booking);
        // The kind of value before its bytes: reading them may convert a number to text.
        row.operationDateRank = QueryDateRank(columns.Type(2));
        row.operationDate = storeOrReuse(columns.Bytes(2), operation);
        row.account = storeOrReuse(columns.Bytes(3), account);
        row.instrument = storeOrReuse(columns.Bytes(4), instrument);
        row.thirdParty = store(columns.Bytes(5));
        row.credit = columns.Bytes(6) == "C";
        row.cents = columns.Integer(7);
        row.category = storeOrReuse(columns.Bytes(8), category);
        row.mark = storeOrReuse(columns.Bytes(9), mark);
        row.note = store(columns.Bytes(10));
        // Only a group's head stands beside items that carry its money: a group row without
        // items (an expense note of an older format, whose items the upgrade could not keep,
        // or a head whose items were deleted) is the only trace of its amount and counts as
        // itself, as in the statement, whatever the query lists of the file. The halves of a
        // split item stand beside the item, which carries their money.
        const std::string_view nature = columns.Bytes(11);
        const bool lone = columns.Integer(12) != 0;
        row.groupAside =
            nature == "Split" || (nature == "Global" && !lone && IsGroupCategory(result.Bytes(row.category)));
        row.valueRow = ValueRowOf(result.Bytes(row.instrument)) != ValueRow::None;
        rows.push_back(row);
        if (row.groupAside)
            ++part.groupRowsAside;
        else if (!row.valueRow)
            (row.credit ? part.creditCents : part.debitCents) += row.cents;
    }
    // Rows kept in the order they were entered are mostly in date order already.
    const auto before = [&result](const QueryRow& a, const QueryRow& b) {
        return BeforeByDateAndNumber(result, a, result, b);
    };
    if (!std::is_sorted(rows.begin(), rows.end(), before)) std::sort(rows.begin(), rows.end(), before);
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
    // The parts write into `result`: part i (in order of file and part) into its run i, and the
    // parts of file f, when merged, into run MergedRunOf(f).
    // `whileWaiting`: run on the caller's thread between slices of its waits for the other threads.
    QueryPartsReading(const std::vector<wxString>& paths, const BuiltQuery& query, size_t threads,
                      QueryRows& result, std::function<void()> whileWaiting)
        : m_result(result), m_whileWaiting(std::move(whileWaiting)), m_callersThread(std::this_thread::get_id()) {
        const size_t partsPerFile = paths.size() < threads ? (threads + paths.size() - 1) / paths.size() : 1;
        m_files.resize(paths.size());
        for (size_t f = 0; f < paths.size(); ++f) {
            m_files[f].parts = partsPerFile;
            for (size_t k = 0; k < partsPerFile; ++k) {
                // Copies of their own: a wxString converted on two threads at once is not safe.
                m_tasks.push_back(std::make_unique<Task>(f, k, wxString(paths[f].wc_str()), CopyOf(query)));
                m_tasks.back()->read.run = m_tasks.size() - 1;
            }
        }
        QueryRowsWriting::MakeRoom(result, m_tasks.size() + paths.size());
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
    // The first part read on the caller's thread, then others beside the threads until none is left:
    // the parts write into the result themselves, so the caller has nothing to do meanwhile.
    void ReadOnCallersThread() {
        ReadAndCount(*m_tasks.front());
        ReadUntilNoneLeft();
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

    size_t MergedRunOf(size_t f) const { return m_tasks.size() + f; }

    // The parts of file `f` in order, once each is read; the file's read transaction then ends.
    std::vector<PartRead*> PartsOf(size_t f) {
        std::unique_lock<std::mutex> hold(m_lock);
        WaitForReaders(hold, [&] { return m_files[f].partsDone == m_files[f].parts; });
        m_files[f].holder.reset();
        std::vector<PartRead*> parts;
        for (const std::unique_ptr<Task>& task : m_tasks)
            if (task->file == f) parts.push_back(&task->read);
        return parts;
    }

private:
    // Every wait for the other readers goes through here, until `done` holds. On the caller's
    // thread it waits in slices, the caller's own look run between them with the lock let go: a part
    // kept waiting by another program's lock must not leave the caller silent.
    template <class Done> void WaitForReaders(std::unique_lock<std::mutex>& hold, Done done) {
        if (!m_whileWaiting || std::this_thread::get_id() != m_callersThread) {
            m_changed.wait(hold, done);
            return;
        }
        while (!m_changed.wait_for(hold, kCallersWaitSlice, done)) {
            hold.unlock();
            m_whileWaiting();
            hold.lock();
        }
    }

    struct Task {
        Task(size_t f, size_t k, wxString p, BuiltQuery q)
            : file(f), part(k), path(std::move(p)), query(std::move(q)) {}
        size_t file;
        size_t part;
        wxString path;
        BuiltQuery query;
        PartRead read;
        QueryTextChunks::Place texts;
    };
    struct FileReading {
        size_t parts = 1;
        size_t partsDone = 0;
        bool opened = false; // by its first part, with the bounds of its keys when it has parts
        bool failed = false; // its first part failed: the others read nothing
        bool hasRows = false;
        long long lowest = 0, highest = 0;
        // The first part's connection, its read transaction open until the caller has the parts.
        std::unique_ptr<wxSQLite3Database> holder;
    };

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
        QueryRowsWriting::Chunks(m_result).Release(task.texts);
        if (task.part == 0) {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!file.opened) file.failed = true;
        }
        m_changed.notify_all();
    }

    // The part's rows foreseen, and their room made at once where the result's room from before is
    // too small, in memory the system gives in one call rather than a fault a page as the rows fill it.
    void ForeseeAndRead(Task& task, wxSQLite3Database& db, const KeyRange& keys) {
        QueryForecast forecast;
        try {
            forecast = keys.whole ? ForeseeQueryRows(db, task.query)
                                  : ForeseeQueryRowsOfKeys(db, task.query, keys.lowest, keys.highest);
        } catch (const wxSQLite3Exception&) {
            // The room then grows as the rows come; the read says what stands in the way.
        }
        // A quarter more, made ready whole: a forecast from a few hundred rows may fall short by a
        // tenth or more.
        const size_t rows = static_cast<size_t>(forecast.rows * 1.25);
        std::vector<QueryRow>& run = QueryRowsWriting::Run(m_result, task.read.run);
        if (rows > run.capacity()) {
            run.reserve(rows);
            FaultInAtOnce(run.data(), run.capacity() * sizeof(QueryRow));
        }
        task.texts.wanted = static_cast<size_t>(forecast.bytes * 1.25);
        ReadQueryPart(db, task.query, keys, m_result, task.texts, task.read);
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
            WaitForReaders(hold, [&] { return file.opened || file.failed; });
            if (file.failed || !file.hasRows) return;
        }
        const KeyRange keys = PartOfKeys(file.lowest, file.highest, task.part, file.parts);
        if (keys.none) return;
        wxSQLite3Database db;
        OpenDatabaseForOnePass(db, task.path);
        ForeseeAndRead(task, db, keys);
    }

    QueryRows& m_result;
    std::vector<FileReading> m_files;
    std::vector<std::unique_ptr<Task>> m_tasks; // in order of file and part: a first part before the others
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_next = 0;
    std::vector<std::thread> m_threads;
    std::function<void()> m_whileWaiting;
    std::thread::id m_callersThread;
    static constexpr std::chrono::milliseconds kCallersWaitSlice{50};
};

} // namespace

size_t QueryReadingThreads() {
    return std::min(platform::UsableCores(), kMostReadingThreads);
}

QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria) {
    return RunTransactionQuery(files, criteria, QueryRows());
}

namespace {

// The parts of a file, each in order of date and number, follow one another when its rows were
// entered in date order (each part a range of its keys).
bool PartsFollow(QueryRows& rows, const std::vector<PartRead*>& parts) {
    const std::vector<QueryRow>* previous = nullptr;
    for (const PartRead* part : parts) {
        const std::vector<QueryRow>& run = QueryRowsWriting::Run(rows, part->run);
        if (run.empty()) continue;
        if (previous && BeforeByDateAndNumber(rows, run.front(), rows, previous->back())) return false;
        previous = &run;
    }
    return true;
}

// The parts' rows merged into run `into`, in order of date and number (a tie taken from the earlier
// part); the parts' runs emptied, their memory kept as room for the next result.
void MergeParts(QueryRows& rows, const std::vector<PartRead*>& parts, size_t into) {
    std::vector<QueryRow>& merged = QueryRowsWriting::Run(rows, into);
    std::vector<const std::vector<QueryRow>*> runs;
    size_t total = 0;
    for (const PartRead* part : parts) {
        runs.push_back(&QueryRowsWriting::Run(rows, part->run));
        total += runs.back()->size();
    }
    merged.clear();
    if (total > merged.capacity()) {
        merged.reserve(total);
        FaultInAtOnce(merged.data(), merged.capacity() * sizeof(QueryRow));
    }
    std::vector<size_t> next(runs.size(), 0);
    while (true) {
        size_t first = runs.size();
        for (size_t p = 0; p < runs.size(); ++p) {
            if (next[p] == runs[p]->size()) continue;
            if (first == runs.size() ||
                BeforeByDateAndNumber(rows, (*runs[p])[next[p]], rows, (*runs[first])[next[first]]))
                first = p;
        }
        if (first == runs.size()) break;
        merged.push_back((*runs[first])[next[first]++]);
    }
    for (const PartRead* part : parts)
        QueryRowsWriting::Run(rows, part->run).clear();
}

} // namespace

QueryResult RunTransactionQuery(const std::vector<wxString>& files, const QueryCriteria& criteria,
                                QueryRows&& room, size_t threads, const std::function<void()>& whileWaiting) {
    QueryResult result;
    room.Empty();
    result.rows.Swap(room);
    const BuiltQuery query = BuildTransactionQuery(criteria);
    std::vector<wxString> read;
    for (const wxString& path : files) {
        if (!wxFileName::FileExists(path)) continue;
        read.push_back(path);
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
    bool merged = false;
    {
        // The parts write their rows and texts straight into the result: nothing is copied after.
        QueryPartsReading reading(read, query, ReadingThreads(threads), rows, whileWaiting);
        reading.ReadOnCallersThread();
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
            for (const PartRead* part : parts) {
                result.debitCents += part->debitCents;
                result.creditCents += part->creditCents;
                result.groupRowsAside += part->groupRowsAside;
            }
            // The parts of a file are listed in its order of date and number.
            if (PartsFollow(rows, parts)) {
                for (const PartRead* part : parts)
                    QueryRowsWriting::List(rows, part->run);
            } else {
                MergeParts(rows, parts, reading.MergedRunOf(f));
                QueryRowsWriting::List(rows, reading.MergedRunOf(f));
                merged = true;
            }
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
    // Yearly files given oldest first are in order already where one run meets the next.
    bool inOrder = true;
    for (size_t k = 1; k < QueryRowsWriting::ListedRuns(rows) && inOrder; ++k)
        inOrder = CompareOperationDates(rows, QueryRowsWriting::Listed(rows, k - 1).back(),
                                        QueryRowsWriting::Listed(rows, k).front()) <= 0;
    if (!inOrder) {
        std::vector<QueryRow>& ordered = rows.Ordered();
        std::stable_sort(ordered.begin(), ordered.end(), [&rows](const QueryRow& a, const QueryRow& b) {
            return CompareOperationDates(rows, a, b) < 0;
        });
    }
    // Parts that matched fewer rows than foreseen, or a result before that was larger, leave room
    // unused.
    QueryRowsWriting::FitRoom(rows, merged);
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
