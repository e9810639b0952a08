// Displaying the statement of an account of 50,000 rows in the main window: cut-off look-ups,
// account settings, the statement query, the lines, the balances and the first paint. Also the
// statement's rows alone, without the window.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StatementDisplayGuiBench
#include "bench/GuiBenchMain.h"
#include "common/gui/TransactionList.h"
#include "datastore/MovementInsert.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"
#include "mainframe/gui/Accounts.h"
#include "statement/StatementRows.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

const char* const kAccount = "Compte courant";

// A yearly file in its final format with one checking account and `rows` transactions over the
// two years up to today, so that every row is listed.
wxString CreateBook(const wxString& folder, int rows) {
    const wxString path = folder + "/Quendrix2024.db";
    YearUpgradeSettings settings;
    settings.programVersion = "2.2088";
    settings.dataFolderName = "Quendrix";
    settings.newestYearFile = path;
    settings.principalCurrency = "EUR";
    wxString progress;
    wxSQLite3Database db;
    if (!UpgradeYearDatabase(db, path, settings, progress).Ok()) return wxString();
    if (!db.IsOpen()) db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    db.ExecuteUpdate(
        "INSERT INTO TousLesComptes (Compte, Type, Rank) VALUES ('Compte courant', 'Checking', 0)");
    db.ExecuteUpdate(
        "INSERT INTO ComptesCourants (Compte, Type, RANK, SoldeInitial, SoldeReel, Modifiable, Matched, "
        "JourReleve) VALUES ('Compte courant', 'Checking', 0, 150000, 'Y', 'Y', 'N', '0')");
    const char* instruments[] = {"Check", "Card debit", "Transfer received", "Withdrawal", "Direct debit"};
    const char* parties[] = {"Boulangerie du Coin", "Garage Martin", "EDF", "Salary", "Pharmacie Centrale"};
    const char* categories[] = {"Food:Market", "Car:Fuel", "Home:Energy",
                                "Income",      "Health",   "Grouped debits"};
    const char* marks[] = {"R", "R", "r", ""};
    const wxDateTime start = wxDateTime::Today() - wxDateSpan::Years(2);
    wxSQLite3Transaction tx(&db);
    for (int i = 0; i < rows; ++i) {
        MovementRow row;
        row.ordinal = wxString::Format("%d", i + 1);
        row.compte = kAccount;
        row.dateOperation = row.dateComptabilisation =
            (start + wxDateSpan::Days(i * 730 / rows)).FormatISODate();
        row.instrument = instruments[i % 5];
        row.tier = parties[i % 5];
        row.debitCredit = i % 5 == 2 ? "C" : "D";
        row.montant = wxString::Format("%d", 100 + (i * 7919) % 250000);
        row.categorie = categories[i % 6];
        row.rapprochement = marks[i % 4];
        row.note = i % 3 ? "" : "note of the row";
        row.numGrandLivre = "0";
        row.nature = i % 50 == 7 ? "Global" : "";
        InsertMovement(db, MovementTable::Posted, row);
    }
    tx.Commit();
    return path;
}

class BookFolder {
public:
    BookFolder() {
        char pattern[] = "/tmp/qx-bench-XXXXXX";
        if (mkdtemp(pattern)) folder = wxString::FromUTF8(pattern);
    }
    ~BookFolder() {
        if (!folder.empty()) wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    wxString folder;
};

} // namespace

static void BM_LoadStatementContents(benchmark::State& state) {
    BookFolder temp;
    const wxString path = CreateBook(temp.folder, static_cast<int>(state.range(0)));
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    StatementRequest request;
    request.accounts = {kAccount};
    request.latestDate = "9999-99-99";
    request.orderTail = kDefaultStatementOrderTail;
    request.openingBalance = 150000;
    request.fill.dateOrder = 1;
    request.fill.today = wxDateTime::Today().FormatISODate();
    for (auto _ : state) {
        StatementContents contents = LoadStatementContents(db, request);
        state.counters["lines"] = static_cast<double>(contents.lines.size());
        benchmark::DoNotOptimize(contents.totals.balanceToDate);
    }
}
BENCHMARK(BM_LoadStatementContents)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_DisplayCheckingStatement(benchmark::State& state) {
    BookFolder temp;
    const wxString path = CreateBook(temp.folder, static_cast<int>(state.range(0)));
    auto* frame = new Accounts(wxString(), wxSize(800, 500));
    frame->StartupTimer.Stop();
    frame->SetSize(wxSize(1900, 1000));
    frame->Show();
    frame->YearDatabase->Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    frame->YearLabel = "2024";
    frame->General.preferences.separatorComma = true;
    frame->General.preferences.dateOrder = 1;
    frame->General.exercisePeriod = ExercisePeriod{1, 12, 2024, 2024, 0, true};
    frame->PendingCutoffDate = (wxDateTime::Today() + wxDateSpan::Days(30)).FormatISODate();
    frame->SharedLists.accountNames.Add(kAccount);
    frame->ListFont = frame->FrameFont;
    frame->CreateStatementList(wxSize(1860, 700));
    frame->DisplayedAccountType = "Checking";
    frame->BuildAccountHeader(kAccount, "Checking");
    wxTheApp->Yield();
    for (auto _ : state) {
        benchmark::DoNotOptimize(frame->DisplayCheckingStatement(kAccount));
        frame->StatementList->Update(); // the rows in view are painted
        state.counters["lines"] = static_cast<double>(frame->StatementList->GetItemCount());
    }
    frame->Destroy();
    wxTheApp->Yield();
}
BENCHMARK(BM_DisplayCheckingStatement)->Arg(50000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
