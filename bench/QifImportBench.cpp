// QIF import of a large bank file into a new account of a yearly database, beside SQLite's own
// insert of the same rows in one transaction on the same file, and the peak memory of a 100 MB file.
//
// Run by hand: build/bench/QifImportBench (the peak memory alone, in a process of its own:
// build/bench/QifImportBench --benchmark_filter=PeakMemory).
#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/YearSchema.h"
#include "exchange/QifImport.h"
#include "exchange/QifReader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <wx/filefn.h>
#include <wx/filename.h>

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
void WriteQifFile(const wxString& path, size_t records) {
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
        std::fprintf(f, "D%d/%2d'23\nT%s%ld,%03ld.%02ld\nP%s\nL%s\nN%s\nMFacture %zu \xE2\x82\xAC\n^\n",
                     month, day, i % 7 == 3 ? "" : "-", cents / 100000, (cents / 100) % 1000, cents % 100,
                     payees[i % 8], categories[i % 5], codes[i % 5], i);
    }
    std::fclose(f);
}

struct Book {
    wxString folder, generalPath, yearPath, qifPath;
    size_t records = 0;
};

// A year with the code table and an account of its own rows, and the QIF file beside it.
const Book& MakeBook(size_t records, const char* name) {
    static std::map<std::string, Book> books;
    auto found = books.find(name);
    if (found != books.end()) return found->second;
    Book book;
    book.records = records;
    book.folder = wxFileName::CreateTempFileName("qxqif");
    wxRemoveFile(book.folder);
    wxMkdir(book.folder);
    book.generalPath = book.folder + "/Quendrix.db";
    book.yearPath = book.folder + "/Quendrix2023.db";
    book.qifPath = book.folder + "/" + name + ".qif";
    wxSQLite3Database general;
    CreateGeneralDatabase(general, book.generalPath);
    CreateYearDatabase(book.yearPath);
    wxSQLite3Database year;
    year.Open(book.yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    year.ExecuteUpdate(
        "INSERT INTO QuickenTransactionCodes (CodeQuicken, CodeQX) VALUES ('DEP', 'Deposit check'), "
        "('ATM', 'Withdrawal')");
    WriteQifFile(book.qifPath, records);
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

// Reads the book's file and imports it into a new account; the account's rows are removed after
// each run, outside the timing.
void ImportRuns(benchmark::State& state, const Book& book, bool removeAfter) {
    wxSQLite3Database general, year;
    general.Open(book.generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    year.Open(book.yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    NoQuestions questions;
    QifImportTarget target{"Imported", "Checking", 1, "2023"};
    for (auto _ : state) {
        const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), 2023);
        const QifImportResult result = ImportQifDocument(doc, year, year, general, target, questions);
        if (!result.Imported() || result.recorded != book.records) state.SkipWithError("import failed");
        if (!removeAfter) continue;
        state.PauseTiming();
        DeleteAccountRows(year, target.account);
        state.ResumeTiming();
    }
}

void BM_QifImport(benchmark::State& state) {
    const Book& book = MakeBook(1000000, "million");
    ImportRuns(state, book, true);
    state.counters["records_per_s"] = benchmark::Counter(
        static_cast<double>(book.records) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QifImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same rows, already in memory as UTF-8, through SQLite's own binding in one transaction.
void BM_RawSqliteInsert(benchmark::State& state) {
    const Book& book = MakeBook(1000000, "million");
    const QifDocument doc = QifDocument::Load(book.qifPath, Terms(), 2023);
    struct Row {
        std::string date, instrument, tier, dc, categorie, note;
        long long cents;
    };
    std::vector<Row> rows;
    rows.reserve(book.records);
    {
        QifDocument::Reader reader(doc);
        QifRecord r;
        char date[10];
        while (reader.Next(r)) {
            r.date.Format(date);
            rows.push_back({std::string(date, 10), std::string(r.code), std::string(r.tier),
                            r.cents < 0 ? "D" : "C", std::string(r.categorie), std::string(r.note),
                            r.cents < 0 ? -r.cents : r.cents});
        }
    }
    wxSQLite3Database year;
    year.Open(book.yearPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    const std::string account = "Raw";
    for (auto _ : state) {
        WriteTransaction tr(year);
        {
            SqliteStatement insert(year, "INSERT INTO Mouvements (Ordinal, Compte, DateComptabilisation, "
                                         "DateOperation, Instrument, Tier, DebitCredit, Montant, Categorie, "
                                         "Rapprochement, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'R', ?)");
            long long ordinal = 50000000;
            insert.BindText(2, account.data(), account.size());
            for (const Row& row : rows) {
                insert.BindInt64(1, ordinal++);
                insert.BindText(3, row.date.data(), row.date.size());
                insert.BindText(4, row.date.data(), row.date.size());
                insert.BindText(5, row.instrument.data(), row.instrument.size());
                insert.BindText(6, row.tier.data(), row.tier.size());
                insert.BindText(7, row.dc.data(), row.dc.size());
                insert.BindInt64(8, row.cents);
                insert.BindText(9, row.categorie.data(), row.categorie.size());
                insert.BindText(10, row.note.data(), row.note.size());
                insert.Execute();
            }
        }
        tr.Commit();
        state.PauseTiming();
        DeleteAccountRows(year, account);
        state.ResumeTiming();
    }
    state.counters["records_per_s"] = benchmark::Counter(
        static_cast<double>(rows.size()) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeakMemory100MB(benchmark::State& state) {
    // About 1.45 million records make 100 MB.
    const Book& book = MakeBook(1450000, "hundred");
    ImportRuns(state, book, false);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(wxFileName::GetSize(book.qifPath).ToDouble()) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemory100MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
