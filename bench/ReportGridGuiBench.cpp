// Painting a report by third parties of 2,000 rows: the four panes once, after the build. Beside
// it, SQLite's own GROUP BY of the same rows on the same file.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/ReportGridGuiBench
#include "bench/GuiBenchMain.h"
#include "common/MovementInsert.h"
#include "datastore/YearUpgrade.h"
#include "reports/gui/Report.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

// With twelve months for each party, the book holds 24,000 posted rows, which the report gathers
// by party.
const int kParties = 2000;

// Returns the path of a freshly filled year file, or an empty string when the upgrade that creates
// its tables does not succeed.
wxString CreateBook() {
    const wxString folder = wxFileName::CreateTempFileName("qx-report-grid");
    // CreateTempFileName creates an empty file to reserve the name, so it has to go before a
    // folder can take that name.
    wxRemoveFile(folder);
    wxMkdir(folder);
    const wxString path = folder + "/Quendrix2023.db";
    YearUpgradeSettings settings;
    settings.programVersion = "2.2088";
    settings.dataFolderName = "Quendrix";
    settings.newestYearFile = path;
    settings.principalCurrency = "EUR";
    wxString progress;
    wxSQLite3Database db;
    if (!UpgradeYearDatabase(db, path, settings, progress).Ok()) return wxString();
    if (!db.IsOpen()) db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // One transaction around all the inserts; without it SQLite would commit each of the 24,000
    // rows separately.
    db.ExecuteUpdate("BEGIN");
    long long ordinal = 0;
    for (int party = 0; party < kParties; ++party)
        for (int month = 1; month <= 12; ++month) {
            MovementRow row;
            row.ordinal = wxString::Format("%lld", ++ordinal);
            row.compte = "A";
            row.dateOperation = row.dateComptabilisation = wxString::Format("2023-%02d-10", month);
            row.instrument = "Check";
            row.tier = wxString::Format("Party %04d", party);
            // Any twelve months in a row hold four multiples of three, so each party gets 4
            // credits and 8 debits. Party 0 has credits in months 3, 6, 9 and 12.
            row.debitCredit = (party + month) % 3 ? "D" : "C";
            row.montant = wxString::Format("%d", 100 + party + month);
            row.categorie = "Food";
            row.numGrandLivre = "0";
            InsertMovement(db, MovementTable::Posted, row);
        }
    db.ExecuteUpdate("COMMIT");
    return path;
}

void BM_PaintThirdPartyReport(benchmark::State& state) {
    // Static, so the book is built once even though the benchmark library may call this function
    // several times while it settles the number of iterations.
    static const wxString path = CreateBook();
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    auto* report = new Report(nullptr, "Report");
    // The report keeps a pointer to the local db, so it must be gone before this function returns.
    report->Data.Database = &db;
    report->Data.Request.kind = ReportKind::ByThirdParties;
    report->Data.Request.startYear = report->Data.Request.endYear = 2023;
    report->Data.Request.excludedCategories = DefaultExcludedCategories();
    report->Data.RowHeight = 20;
    report->Data.MonthColumnWidth = 80;
    report->Data.LabelColumnWidth = 120;
    report->TransferDataToWindow();
    report->Show();
    report->BuildNow();
    // Handles the events left by showing and building, so that they don't fall into the first
    // timed run.
    wxYield();
    sqlite3* raw = OpenRawSqlite(path);
    // Both add up every amount of the year, credits less debits: the report's monthly totals, the
    // raw side's groups.
    RunBesideRaw(state, {[&] {
                             report->Refresh();
                             // Refresh only marks the window as needing a repaint; Update makes
                             // the painting happen now, inside the timed run.
                             report->Update();
                             const ReportData& data = report->Model().Data();
                             ReadTally tally{1, 0};
                             // Starts at 1 because index 0 holds the total of the whole period,
                             // which would count every amount twice.
                             for (int month = 1; month < kReportColumns; ++month)
                                 tally.sum += data.creditTotals[month] - data.debitTotals[month];
                             return tally;
                         },
                         [&] {
                             // Column 3, counted from 0, is the signed sum. For party 0, January
                             // is a debit of 101 and adds -101, March a credit of 103 and adds
                             // 103.
                             return ReadTally{
                                 1, RawQueryTally(raw,
                                                  "SELECT Tier, substr(DateOperation, 6, 2), DebitCredit, "
                                                  "SUM(CASE WHEN DebitCredit = 'D' THEN -Montant ELSE "
                                                  "Montant END) FROM Mouvements WHERE DateOperation BETWEEN "
                                                  "'2023-01-00' AND '2023-12-32' GROUP BY 1, 2, 3",
                                                  3)
                                        .sum};
                         }});
    CloseRawSqlite(raw);
    report->Destroy();
    // Destroy can put off the deletion of a top-level window until events are handled; this lets
    // it happen while db is still open.
    wxYield();
}

} // namespace

BENCHMARK_BESIDE_RAW(BM_PaintThirdPartyReport);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
