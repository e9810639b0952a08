// Renaming a category in every year of the benchmark book (10 years of 100,000 transactions), the
// category being used by 10,000 transactions a year, as the category manager's Modify does it:
// the yearly connection closed, every year changed in one transaction through the general
// connection, the year opened again. Beside it, SQLite alone running the same updates on the same
// years attached to one connection, in one transaction.
#include "bench/BenchBook.h"
#include "bench/RawSqlite.h"
#include "reference/CategoryEditor.h"

#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

const char* const kNames[2] = {"Food:Market", "Food:Marketplace"};

// Private copies of the whole book, where one transaction in ten of every year is filed under
// "Food:Market" and no other one.
struct Scratch {
    Scratch() {
        const BenchBookSize size;
        const wxString book = BenchBookDataFolder(size);
        folder = MakeBenchScratchFolder() + "/";
        generalPath = folder + "Quendrix.db";
        CopyBenchFile(BenchBookGeneralFile(book), generalPath);
        files.Add(generalPath);
        for (const wxString& label : BenchBookYearLabels(size)) {
            const wxString path = folder + "Quendrix" + label + ".db";
            CopyBenchFile(BenchBookYearFile(book, label), path);
            files.Add(path);
            sqlite3* db = OpenRawSqlite(path);
            RawExec(db, "UPDATE Mouvements SET Categorie = 'Food:Bakery' WHERE Categorie = 'Food:Market';"
                        "UPDATE Mouvements SET Categorie = 'Food:Market' WHERE rowid % 10 = 0");
            usedRows = RawQueryRows(db, "SELECT 1 FROM Mouvements WHERE Categorie = 'Food:Market'");
            CloseRawSqlite(db);
            yearPath = path;
        }
        OpenBenchFile(general, generalPath);
        OpenBenchFile(year, yearPath);
        wxSQLite3ResultSet rs = year.ExecuteQuery("SELECT Categorie FROM Categories ORDER BY Categorie");
        while (rs.NextRow())
            categories.Add(rs.GetAsString(0));
    }
    ~Scratch() {
        if (year.IsOpen()) year.Close();
        general.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString folder, generalPath, yearPath;
    wxArrayString files, categories;
    wxSQLite3Database general, year;
    long long usedRows = 0;
};

void BM_RenameCategoryInTenYears(benchmark::State& state) {
    Scratch s;
    // Both sides rename on the same files, each from the name the other left: the turn counts both.
    int turn = 0;
    sqlite3* rawGeneral = OpenRawSqlite(s.generalPath);
    // Connections on each year, to count the renamed rows after each turn.
    std::vector<sqlite3*> raw;
    for (size_t i = 1; i < s.files.size(); ++i)
        raw.push_back(OpenRawSqlite(s.files[i]));
    // The rows of every year under the name the last turn gave.
    const auto renamedRows = [&] {
        ReadTally tally;
        for (sqlite3* db : raw)
            tally.rows += RawInteger(db, std::string("SELECT COUNT(*) FROM Mouvements WHERE Categorie = '") +
                                             kNames[turn % 2] + "'");
        return tally;
    };
    RunBesideRaw(state, {[&] {
                             const CategoryRenameOutcome outcome =
                                 RenameCategoryInAllYears(s.general, s.year, s.yearPath, s.files, s.categories,
                                                          kNames[turn % 2], kNames[(turn + 1) % 2]);
                             if (!outcome.ok) state.SkipWithError(outcome.error.utf8_str().data());
                             ++turn;
                             return ReadTally{};
                         },
                         // SQLite alone: the same statements on every year, the years attached to one
                         // connection on the general base and changed in one transaction, as ours
                         // changes them (a rename is never left done in some years only).
                         [&] {
                             const std::string from = kNames[turn % 2], to = kNames[(turn + 1) % 2];
                             ++turn;
                             std::string sql = "BEGIN IMMEDIATE;";
                             for (size_t i = 1; i < s.files.size(); ++i)
                                 for (const char* table :
                                      {"Categories", "MouvementsType", "Mouvements", "MouvementsEnAttente", "Budget"})
                                     sql += "UPDATE year" + std::to_string(i) + "." + table + " SET Categorie = '" +
                                            to + "' WHERE Categorie = '" + from + "';";
                             sql += "COMMIT;";
                             for (size_t i = 1; i < s.files.size(); ++i)
                                 RawExec(rawGeneral, "ATTACH DATABASE '" + s.files[i].utf8_string() + "' AS year" +
                                                         std::to_string(i));
                             RawExec(rawGeneral, sql);
                             for (size_t i = 1; i < s.files.size(); ++i)
                                 RawExec(rawGeneral, "DETACH DATABASE year" + std::to_string(i));
                             return ReadTally{};
                         },
                         nullptr, nullptr, renamedRows, renamedRows});
    for (sqlite3* db : raw)
        CloseRawSqlite(db);
    CloseRawSqlite(rawGeneral);
    state.counters["rows_per_year"] = double(s.usedRows);
    state.counters["years"] = double(s.files.size() - 1);
}
BENCHMARK_BESIDE_RAW(BM_RenameCategoryInTenYears)->Iterations(6);

} // namespace
