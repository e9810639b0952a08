// QIF import of a large bank file into a new account of the newest year of the benchmark book (a
// copy of it), beside SQLite's own insert of the same rows in one transaction on the same file, and
// the peak memory of a 100 MB file.
//
// Run by hand: build/bench/QifImportBench --benchmark_filter=QifImport, and the peak memory in a
// process of its own: build/bench/QifImportBench --benchmark_filter=PeakMemory.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "exchange/ImportYears.h"
#include "exchange/QifImport.h"
#include "exchange/QifReader.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

// After wxsqlite3.h, which declares names that sqlite3.h defines as macros.
#include <sqlite3.h>

namespace {

QifTerms Terms() {
    return {"Opening balance", "Account to account transfer", "Unspecified"};
}

class NoQuestions : public QifImportQuestions {
public:
    bool TranslateCode(const wxString&, const wxArrayString&, wxString&) override { return false; }
};

// A bank file of `records` transactions: accented payees, thousands separators, "'" years and codes
// that the code table or the instruments know. Written as it is made, never held whole.
void WriteQifFile(const wxString& path, size_t records, int year) {
    FILE* f = std::fopen(path.utf8_str(), "wb");
    static const char* const payees[] = {"Boulangerie \xC3\x89lodie",
                                         "Caf\xC3\xA9 de la Gare",
                                         "Cr\xC3\xA9"
                                         "dit Agricole",
                                         "Pharmacie du Ch\xC3\xA2teau",
                                         "Supermarch\xC3\xA9 Leclerc",
                                         "\xC3\x89lectricit\xC3\xA9 de France",
                                         "Garage Martin",
                                         "Librairie Ren\xC3\xA9"};
    static const char* const categories[] = {"Alimentation:March\xC3\xA9", "Voiture:Carburant",
                                             "Maison:\xC3\x89nergie", "Sant\xC3\xA9", "Loisirs:Caf\xC3\xA9s"};
    static const char* const codes[] = {"Check", "Withdrawal", "DEP", "ATM", "Direct debit"};
    std::fputs("!Type:Bank\n", f);
    for (size_t i = 0; i < records; ++i) {
        const int month = static_cast<int>(i % 12) + 1, day = static_cast<int>(i % 28) + 1;
        const long cents = 100 + static_cast<long>((i * 7919) % 2500000);
        std::fprintf(f, "D%d/%2d'%02d\nT%s%ld,%03ld.%02ld\nP%s\nL%s\nN%s\nMFacture %zu \xE2\x82\xAC\n^\n",
                     month, day, year % 100, i % 7 == 3 ? "" : "-", cents / 100000, (cents / 100) % 1000,
                     cents % 100, payees[i % 8], categories[i % 5], codes[i % 5], i);
    }
    std::fclose(f);
}

struct Book {
    wxString generalPath, yearPath, qifPath;
    int year = 0;
    size_t records = 0;
};

// Copies of the book's general database and newest year, with two translated codes, and the QIF
// file beside them, dated in that year.
// The copies and files of each book, removed when the program ends.
struct Books : std::map<std::string, Book> {
    std::vector<wxString> scratchFolders;
    ~Books() {
        for (const wxString& folder : scratchFolders)
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
};

const Book& MakeBook(size_t records, const char* name) {
    static Books books;
    auto found = books.find(name);
    if (found != books.end()) return found->second;
    const wxString dataFolder = BenchBookDataFolder();
    const wxString label = BenchBookYearLabels().back();
    const wxString scratch = MakeBenchScratchFolder();
    books.scratchFolders.push_back(scratch);
    Book book;
    book.records = records;
    book.year = wxAtoi(label.Left(4));
    book.generalPath = scratch + "/Quendrix.db";
    book.yearPath = scratch + "/Quendrix" + label + ".db";
    book.qifPath = scratch + "/" + name + ".qif";
    CopyBenchFile(BenchBookGeneralFile(dataFolder), book.generalPath);
    CopyBenchFile(BenchBookYearFile(dataFolder, label), book.yearPath);
    wxSQLite3Database year;
    OpenBenchFile(year, book.yearPath);
    year.ExecuteUpdate("INSERT OR REPLACE INTO QuickenTransactionCodes (CodeQuicken, CodeQX) VALUES "
                       "('DEP', 'Check deposit'), ('ATM', 'Withdrawal')");
    WriteQifFile(book.qifPath, records, book.year);
    return books.emplace(name, book).first->second;
}

void DeleteAccountRows(wxSQLite3Database& year, const wxString& account) {
    wxSQLite3Statement st = year.PrepareStatement("DELETE FROM Mouvements WHERE Compte = ?");
    st.Bind(1, account);
    st.ExecuteUpdate();
    wxSQLite3Statement acc = year.PrepareStatement("DELETE FROM ComptesCourants WHERE Compte = ?");
    acc.Bind(1, account);
    acc.ExecuteUpdate();
}

// The raw side's reading of a file: mapped whole into memory, as the program reads it too.
class MappedFile {
public:
    explicit MappedFile(const wxString& path) {
        const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || fstat(fd, &info) != 0) std::abort();
        m_size = static_cast<size_t>(info.st_size);
        m_data = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        close(fd);
        if (m_data == MAP_FAILED) std::abort();
    }
    ~MappedFile() { munmap(m_data, m_size); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::string_view Text() const { return {static_cast<const char*>(m_data), m_size}; }

private:
    void* m_data = MAP_FAILED;
    size_t m_size = 0;
};

// A record as the raw side reads it: views into the file's text.
struct RawQifRow {
    char date[10];
    long long cents = 0; // negative for a debit
    std::string_view payee, category, memo, code;
};

// The plain reading of a bank file that the raw side does: the text cut into lines, each record's
// fields taken by their first letter, the month-first date ("M/D'YY", "M/D/YYYY") and the amount
// (thousands separators, the last "." or "," before one or two digits the decimal one) turned into
// values; `row` is called for each record of the "!Type:Bank" section. The benchmark's file is UTF-8
// and holds no transfer and no opening balance, so neither is looked for.
template <class OnRow> void RawParseQif(std::string_view text, int currentYear, OnRow&& row) {
    RawQifRow r;
    bool inBank = false, any = false;
    size_t pos = 0;
    const auto number = [](std::string_view s, size_t& i) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        int v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            v = v * 10 + (s[i++] - '0');
        return v;
    };
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) lf = text.size();
        std::string_view line = text.substr(pos, lf - pos);
        pos = lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line[0] == '!') {
            inBank = line.compare(0, 10, "!Type:Bank") == 0;
            continue;
        }
        if (!inBank) continue;
        const std::string_view value = line.substr(1);
        switch (line[0]) {
        case '^':
            if (any) row(r);
            r = RawQifRow();
            any = false;
            continue;
        case 'D': {
            size_t i = 0;
            const int month = number(value, i);
            ++i;
            const int day = number(value, i);
            ++i;
            const size_t yearAt = i;
            int year = number(value, i);
            if (i - yearAt <= 2) year += year <= currentYear % 100 + 1 ? 2000 : 1900;
            const int digits[] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10, -1,
                                  month / 10,        month % 10,        -1,          day / 10, day % 10};
            for (int k = 0; k < 10; ++k)
                r.date[k] = digits[k] < 0 ? '-' : static_cast<char>('0' + digits[k]);
            break;
        }
        case 'T':
        case 'U': {
            long long units = 0;
            int after = -1;
            bool negative = false;
            for (const char c : value) {
                if (c == '-') {
                    negative = true;
                } else if (c == '.' || c == ',') {
                    after = 0;
                } else if (c >= '0' && c <= '9') {
                    units = units * 10 + (c - '0');
                    if (after >= 0) ++after;
                }
            }
            if (after < 0 || after > 2) after = 0;
            long long cents = units * (after == 2 ? 1 : after == 1 ? 10 : 100);
            r.cents = negative ? -cents : cents;
            break;
        }
        case 'P':
            r.payee = value;
            break;
        case 'L':
            r.category = value;
            break;
        case 'M':
            r.memo = value;
            break;
        case 'N':
            r.code = value;
            break;
        default:
            break;
        }
        any = true;
    }
    if (any) row(r);
}

// The raw side of an import: SQLite's own binding, one transaction on the year file, every column
// the import writes, the account's row, the new names, and the transaction numbers taken as one
// block from the general file's counter, as the import takes them (the rows therefore land at the
// same place of the table as the import's rows do).
class RawImporter {
public:
    explicit RawImporter(const Book& book) : m_book(book) {
        m_year = OpenRawSqlite(book.yearPath);
        m_general = OpenRawSqlite(book.generalPath);
        // The rows held in memory, for the insert alone.
        m_held = std::make_unique<MappedFile>(book.qifPath);
        RawParseQif(m_held->Text(), book.year, [&](const RawQifRow& r) { m_rows.push_back(r); });
    }
    ~RawImporter() {
        CloseRawSqlite(m_year);
        CloseRawSqlite(m_general);
    }

    // The file read whole and each record inserted as it is read.
    ReadTally ImportFile() {
        const MappedFile file(m_book.qifPath);
        return Write([&](auto&& insert) { RawParseQif(file.Text(), m_book.year, insert); });
    }
    // The rows already read, held in memory.
    ReadTally InsertHeld() {
        return Write([&](auto&& insert) {
            for (const RawQifRow& r : m_rows)
                insert(r);
        });
    }

    // The rows of an account: their number, and their amounts with the lengths of their texts and
    // the days of their dates, so that both sides must have written the same values.
    ReadTally RowsOf(const std::string& account) {
        ReadTally tally;
        tally.rows = RawInteger(m_year, "SELECT COUNT(*) FROM Mouvements WHERE Compte = '" + account + "'");
        tally.sum = RawInteger(m_year, "SELECT SUM(Montant + length(Instrument) + length(Tier) + length(Categorie) "
                                       "+ length(Note) + length(DebitCredit) + length(Rapprochement) "
                                       "+ strftime('%j', DateOperation) + strftime('%j', DateComptabilisation)) "
                                       "FROM Mouvements WHERE Compte = '" +
                                           account + "'");
        return tally;
    }
    void DeleteRaw() {
        RawExec(m_year, "DELETE FROM Mouvements WHERE Compte = 'Raw rows'; "
                        "DELETE FROM ComptesCourants WHERE Compte = 'Raw rows'");
    }

private:
    // `records` calls its argument with each record.
    template <class Records> ReadTally Write(Records&& records) {
        // The instrument of each code: the code table, else an instrument of that name.
        std::vector<std::pair<std::string, std::string>> codes;
        for (const char* sql : {"SELECT CodeQuicken, CodeQX FROM QuickenTransactionCodes",
                                "SELECT Instrument, Instrument FROM Instruments"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(m_year, sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                codes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            sqlite3_finalize(st);
        }
        const auto instrumentOf = [&](std::string_view code) -> std::string_view {
            if (!code.empty())
                for (const auto& [quicken, instrument] : codes)
                    if (quicken == code) return instrument;
            return "Unspecified";
        };

        RawExec(m_general, "BEGIN IMMEDIATE");
        const long long first = RawInteger(m_general, "SELECT Ordinal FROM Ordinals") + 1;
        RawExec(m_year, "BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_year,
                           "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, "
                           "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, "
                           "NumGrandLivre, Nature, NoteDetail, DateValidationRap) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'R', ?, 0, '', '', '')",
                           -1, &st, nullptr);
        long long ordinal = first;
        // As long as the import's account name: the name is stored in every row and index entry.
        static const char account[] = "Raw rows";
        sqlite3_bind_text(st, 2, account, 8, SQLITE_STATIC);
        std::vector<std::string_view> tiers, categories;
        std::unordered_set<std::string_view> seenTiers, seenCategories;
        ReadTally tally;
        const auto text = [&](int column, std::string_view value) {
            if (value.empty()) value = "Unspecified";
            sqlite3_bind_text(st, column, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            return value;
        };
        records([&](const RawQifRow& r) {
            sqlite3_bind_int64(st, 1, ordinal++);
            sqlite3_bind_text(st, 3, r.date, 10, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, r.date, 10, SQLITE_STATIC);
            const std::string_view instrument = instrumentOf(r.code);
            sqlite3_bind_text(st, 5, instrument.data(), static_cast<int>(instrument.size()), SQLITE_STATIC);
            const std::string_view tier = text(6, r.payee);
            sqlite3_bind_text(st, 7, r.cents < 0 ? "D" : "C", 1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 8, r.cents < 0 ? -r.cents : r.cents);
            const std::string_view category = text(9, r.category);
            sqlite3_bind_text(st, 10, r.memo.data(), static_cast<int>(r.memo.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
            if (seenTiers.insert(tier).second) tiers.push_back(tier);
            if (seenCategories.insert(category).second) categories.push_back(category);
            ++tally.rows;
            tally.sum += r.cents;
        });
        sqlite3_finalize(st);
        RawExec(m_year, "INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, Rank, "
                        "Type, Etablissement, NumeroDeCompte, SoldeReel, Modifiable) VALUES ('Raw rows', 0, '0', '0', 1, "
                        "'Checking', 'Unspecified', '', 'Y', 'N'); "
                        "INSERT INTO TousLesComptes (Compte, Type, Rank) SELECT 'Raw rows', 'Checking', "
                        "(SELECT IFNULL(MAX(Rank) + 1, 0) FROM TousLesComptes) "
                        "WHERE NOT EXISTS (SELECT 1 FROM TousLesComptes WHERE Compte = 'Raw rows')");
        for (const auto& [sql, names] :
             {std::make_pair("INSERT INTO Tiers (Tier) SELECT ?1 WHERE NOT EXISTS "
                             "(SELECT 1 FROM Tiers WHERE Tier = ?1 COLLATE NOCASE)",
                             &tiers),
              std::make_pair("INSERT INTO Categories (Categorie) SELECT ?1 WHERE NOT EXISTS "
                             "(SELECT 1 FROM Categories WHERE Categorie = ?1 COLLATE NOCASE)",
                             &categories)}) {
            sqlite3_stmt* add = nullptr;
            sqlite3_prepare_v2(m_year, sql, -1, &add, nullptr);
            for (const std::string_view name : *names) {
                sqlite3_bind_text(add, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
                if (sqlite3_step(add) != SQLITE_DONE) std::abort();
                sqlite3_reset(add);
            }
            sqlite3_finalize(add);
        }
        RawExec(m_general, "UPDATE Ordinals SET Ordinal = " + std::to_string(ordinal - 1));
        RawExec(m_year, "COMMIT");
        RawExec(m_general, "COMMIT");
        return tally;
    }

    const Book& m_book;
    sqlite3* m_year = nullptr;
    sqlite3* m_general = nullptr;
    std::unique_ptr<MappedFile> m_held;
    std::vector<RawQifRow> m_rows;
};

// Reads the book's file and imports it into a new account, alternated with the raw side reading
// the same file and inserting the same rows; each side's rows are removed before its next turn,
// untimed. With `held`, both sides start from the file already read: the program's checked
// document, the raw side's rows in memory.
void ImportRuns(benchmark::State& state, const Book& book, bool held = false) {
    RawImporter raw(book);
    wxSQLite3Database general, year;
    OpenBenchFile(general, book.generalPath);
    OpenBenchFile(year, book.yearPath); // with the program's page cache, as the raw side has
    NoQuestions questions;
    // The year's dates bound the rows, as the dialog's import year bounds them.
    const ImportYear importYear = ImportYearStarting(book.year, 1);
    QifImportTarget target{"Imported",       "Checking",          1,
                           importYear.label, importYear.firstDay, importYear.nextYearStart};
    // The account's name is stored in every row and index entry: both sides' names are as long.
    if (target.account.length() != std::strlen("Raw rows")) std::abort();
    const QifDocument heldDocument =
        QifDocument::Load(held ? book.qifPath : wxString(), Terms(), book.year);
    RunBesideRaw(state, {[&] {
                             const auto import = [&](const QifDocument& doc) {
                                 const QifImportResult result =
                                     ImportQifDocument(doc, year, year, general, target, questions);
                                 if (!result.Imported() || result.recorded != book.records)
                                     state.SkipWithError("import failed");
                             };
                             if (held)
                                 import(heldDocument);
                             else
                                 import(QifDocument::Load(book.qifPath, Terms(), book.year));
                             return ReadTally{};
                         },
                         [&] { return held ? raw.InsertHeld() : raw.ImportFile(); },
                         [&] { DeleteAccountRows(year, target.account); }, [&] { raw.DeleteRaw(); },
                         [&] { return raw.RowsOf("Imported"); }, [&] { return raw.RowsOf("Raw rows"); }});
    DeleteAccountRows(year, target.account);
    raw.DeleteRaw();
}

// The number of records of the benchmark's file: QX_QIF_RECORDS when set (a smaller file while
// working on the import), a million otherwise (2,000 in a smoke run).
size_t BenchRecords() {
    const char* wanted = std::getenv("QX_QIF_RECORDS");
    if (wanted && std::atol(wanted) > 0) return static_cast<size_t>(std::atol(wanted));
    return BenchSmokeRun() ? kSmokeTransactionsPerYear : 1000000;
}

const Book& MillionBook() {
    const size_t records = BenchRecords();
    return MakeBook(records, records == 1000000 ? "million" : "smaller");
}

void BM_QifImport(benchmark::State& state) {
    const Book& book = MillionBook();
    ImportRuns(state, book);
    state.counters["records_per_s"] = benchmark::Counter(
        static_cast<double>(book.records) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK_BESIDE_RAW(BM_QifImport)->Iterations(5);

// The writing alone: the program's checked document against the raw side's rows in memory.
void BM_QifInsertOnly(benchmark::State& state) {
    ImportRuns(state, MillionBook(), true);
}
BENCHMARK_BESIDE_RAW(BM_QifInsertOnly)->Iterations(5);

void BM_PeakMemory100MB(benchmark::State& state) {
    // About 1.45 million records make 100 MB.
    const Book& book = BenchSmokeRun() ? MillionBook() : MakeBook(1450000, "hundred");
    ImportRuns(state, book);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(wxFileName::GetSize(book.qifPath).ToDouble()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_BESIDE_RAW(BM_PeakMemory100MB)->Iterations(1);

} // namespace

namespace {
// Reading alone: the program's check of the whole file, then every record handed out, against
// the raw side's plain reading of the same file into the same values (amounts, dates and texts
// added up on both sides).
void BM_QifReadOnly(benchmark::State& state) {
    const Book& book = MillionBook();
    RunBesideRaw(state, {[&] {
                             const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), book.year);
                             QifDocument::Reader reader(doc);
                             QifRecord r;
                             ReadTally tally;
                             while (reader.Next(r)) {
                                 ++tally.rows;
                                 tally.sum += r.cents + r.date.day + r.tier.size() + r.categorie.size() +
                                              r.note.size() + r.code.size();
                             }
                             return tally;
                         },
                         [&] {
                             const MappedFile file(book.qifPath);
                             ReadTally tally;
                             RawParseQif(file.Text(), book.year, [&](const RawQifRow& r) {
                                 ++tally.rows;
                                 const int day = (r.date[8] - '0') * 10 + (r.date[9] - '0');
                                 tally.sum += r.cents + day + (r.payee.empty() ? 11 : r.payee.size()) +
                                              (r.category.empty() ? 11 : r.category.size()) + r.memo.size() +
                                              r.code.size();
                             });
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_QifReadOnly)->Iterations(3);
} // namespace
