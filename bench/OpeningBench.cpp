// Steps of the opening of the 10-year benchmark book.
#include <algorithm>
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "datastore/BookYears.h"
#include "datastore/GeneralDatabase.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

// What every opening does for the years of the book once they are all its own: each year's mark
// and highest number read and the counter checked, beside SQLite's own open of each file and MAX of
// its three tables. The book is copied first and joined once, untimed (the one opening that marks
// every year).
void BM_JoinYearsToBook(benchmark::State& state) {
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    const wxString scratch = MakeBenchScratchFolder();
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(scratch));
    std::vector<wxString> years;
    for (const wxString& label : BenchBookYearLabels(size)) {
        years.push_back(BenchBookYearFile(scratch, label));
        CopyBenchFile(BenchBookYearFile(book, label), years.back());
    }
    BookYearsInput input;
    input.databaseFiles = ListDatabaseFiles(scratch);
    input.dataFolderName = "Quendrix";
    wxSQLite3Database generalDb;
    OpenBenchFile(generalDb, BenchBookGeneralFile(scratch));
    if (!JoinYearsToBook(generalDb, input).message.empty()) state.SkipWithError("the book's years did not join");
    RunBesideRaw(state, {[&] {
                             const BookYearsResult joined = JoinYearsToBook(generalDb, input);
                             return ReadTally{static_cast<long long>(joined.joined.size() + years.size()),
                                              joined.counter};
                         },
                         [&] {
                             long long highest = 0;
                             for (const wxString& year : years) {
                                 sqlite3* raw = OpenRawSqlite(year);
                                 for (const char* table : {"Mouvements", "MouvementsEnAttente", "MouvementsTitres"})
                                     highest = std::max(highest, RawInteger(raw, std::string("SELECT MAX(Ordinal) FROM ") + table));
                                 CloseRawSqlite(raw);
                             }
                             return ReadTally{static_cast<long long>(years.size()), highest};
                         }});
    generalDb.Close();
    wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK_BESIDE_RAW(BM_JoinYearsToBook)->Unit(benchmark::kMicrosecond);

} // namespace
