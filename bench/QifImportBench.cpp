// QIF import of a large bank file into a new account of the newest year of the benchmark book (a
// copy of it), beside SQLite's own insert of the same rows in one transaction on the same file, and
// the peak memory of a 100 MB file.
//
// Run by hand: build/bench/QifImportBench --benchmark_filter=QifImport, and the peak memory in a
// process of its own: build/bench/QifImportBench --benchmark_filter=PeakMemory.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "exchange/QifImport.h"
#include "exchange/QifReader.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <sys/resource.h>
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

// The same rows, already in memory as UTF-8, inserted through SQLite's own binding in one
// transaction on the same file, with every column the import writes.
class RawInserter {
public:
    explicit RawInserter(const Book& book) {
        const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), book.year);
        QifDocument::Reader reader(doc);
        QifRecord r;
        char date[10];
        while (reader.Next(r)) {
            r.date.Format(date);
            m_rows.push_back({std::string(date, 10), std::string(r.code), std::string(r.tier),
                              r.cents < 0 ? "D" : "C", std::string(r.categorie), std::string(r.note),
                              r.cents < 0 ? -r.cents : r.cents});
        }
        m_db = OpenRawSqlite(book.yearPath);
    }
    ~RawInserter() { CloseRawSqlite(m_db); }

    // One insert of every row, in one transaction; the rows inserted.
    ReadTally Run() {
        RawExec(m_db, "BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, DateOperation, "
                           "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, "
                           "NumGrandLivre, Nature, NoteDetail, DateValidationRap) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'R', ?, 0, '', '', '')",
                           -1, &st, nullptr);
        long long ordinal = 500000000;
        static const char account[] = "Raw";
        sqlite3_bind_text(st, 2, account, 3, SQLITE_STATIC);
        ReadTally tally;
        for (const Row& row : m_rows) {
            sqlite3_bind_int64(st, 1, ordinal++);
            sqlite3_bind_text(st, 3, row.date.data(), 10, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, row.date.data(), 10, SQLITE_STATIC);
            sqlite3_bind_text(st, 5, row.instrument.data(), static_cast<int>(row.instrument.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(st, 6, row.tier.data(), static_cast<int>(row.tier.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 7, row.dc.data(), 1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 8, row.cents);
            sqlite3_bind_text(st, 9, row.categorie.data(), static_cast<int>(row.categorie.size()),
                              SQLITE_STATIC);
            sqlite3_bind_text(st, 10, row.note.data(), static_cast<int>(row.note.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
            ++tally.rows;
            tally.sum += row.cents;
        }
        sqlite3_finalize(st);
        RawExec(m_db, "COMMIT");
        return tally;
    }
    // The rows of an account and their amounts, as they stand in the file.
    ReadTally RowsOf(const std::string& account) {
        ReadTally tally;
        tally.rows = RawInteger(m_db, "SELECT COUNT(*) FROM Mouvements WHERE Compte = '" + account + "'");
        tally.sum = RawInteger(m_db, "SELECT TOTAL(Montant) FROM Mouvements WHERE Compte = '" + account + "'");
        return tally;
    }
    void DeleteRaw() { RawExec(m_db, "DELETE FROM Mouvements WHERE Compte = 'Raw'"); }

private:
    struct Row {
        std::string date, instrument, tier, dc, categorie, note;
        long long cents;
    };
    std::vector<Row> m_rows;
    sqlite3* m_db = nullptr;
};

// Reads the book's file and imports it into a new account, alternated with the raw insert of the
// same rows; each side's rows are removed before its next turn, untimed.
void ImportRuns(benchmark::State& state, const Book& book) {
    RawInserter raw(book);
    wxSQLite3Database general, year;
    OpenBenchFile(general, book.generalPath);
    OpenBenchFile(year, book.yearPath); // with the program's page cache, as the raw side has
    NoQuestions questions;
    QifImportTarget target{"Imported", "Checking", 1, wxString::Format("%d", book.year)};
    RunBesideRaw(state, {[&] {
                             const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), book.year);
                             const QifImportResult result =
                                 ImportQifDocument(doc, year, year, general, target, questions);
                             if (!result.Imported() || result.recorded != book.records)
                                 state.SkipWithError("import failed");
                             return ReadTally{};
                         },
                         [&] { return raw.Run(); }, [&] { DeleteAccountRows(year, target.account); },
                         [&] { raw.DeleteRaw(); }, [&] { return raw.RowsOf("Imported"); },
                         [&] { return raw.RowsOf("Raw"); }});
    DeleteAccountRows(year, target.account);
    raw.DeleteRaw();
}

void BM_QifImport(benchmark::State& state) {
    const Book& book = MakeBook(1000000, "million");
    ImportRuns(state, book);
    state.counters["records_per_s"] = benchmark::Counter(
        static_cast<double>(book.records) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK_BESIDE_RAW(BM_QifImport)->Iterations(5);

void BM_PeakMemory100MB(benchmark::State& state) {
    // About 1.45 million records make 100 MB.
    const Book& book = MakeBook(1450000, "hundred");
    ImportRuns(state, book);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(wxFileName::GetSize(book.qifPath).ToDouble()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK_BESIDE_RAW(BM_PeakMemory100MB)->Iterations(1);

} // namespace

namespace {
// Reading alone: the check of the whole file, then every record handed out.
void BM_QifReadOnly(benchmark::State& state) {
    const Book& book = MakeBook(1000000, "million");
    RunBesideRaw(state, {[&] {
                             const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), book.year);
                             QifDocument::Reader reader(doc);
                             QifRecord r;
                             ReadTally tally;
                             while (reader.Next(r))
                                 ++tally.rows;
                             return tally;
                         },
                         // The file read whole and its records counted by their ending "^" lines.
                         [&] {
                             ReadTally tally;
                             std::FILE* f = std::fopen(book.qifPath.utf8_str().data(), "rb");
                             std::vector<char> buffer(1 << 20);
                             bool lineStart = true;
                             size_t n;
                             while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
                                 for (size_t i = 0; i < n; ++i) {
                                     if (lineStart && buffer[i] == '^') ++tally.rows;
                                     lineStart = buffer[i] == '\n';
                                 }
                             std::fclose(f);
                             return tally;
                         }});
}
BENCHMARK_BESIDE_RAW(BM_QifReadOnly)->Iterations(3);
} // namespace
