// The query window's OK across every yearly file of the book ("All years"; the twelve-year book,
// or a five-year one), or over the open year alone: the query run over the files, its rows handed
// to the result list and the rows in view painted. Beside it, SQLite alone in one pass over the same
// files, reading the same rows and columns and summing the amounts. The window opens over the
// program's main window, which shows an account's statement, and its name lists are read once,
// before the loop: what is timed is the OK. The first OK of the process, which every user pays, is
// timed and given apart ("ours_first_ms"; alone in a process, each side's "first_ms": set ours'
// beside the raw side's first pass in a fresh process of its own, scripts/alternate-sides.sh). The
// process's resident size and its peak after its third OK are given as "rss_mb" and "hwm_mb" (run
// the sides in processes of their own for the program's memory alone).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/QueryResultGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "exchange/gui/Interro.h"
#include "common/gui/TransactionList.h"
#include "mainframe/gui/Accounts.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

template <class T> T* Control(Interro& dialog, int id) {
    T* control = dynamic_cast<T*>(dialog.FindWindow(id));
    if (!control) {
        std::fprintf(stderr, "the query window has no control %d\n", id);
        std::abort();
    }
    return control;
}

// Sends the event a user's choice sends, so the window does what it does on a click.
void Choose(Interro& dialog, wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    auto* list = dynamic_cast<wxListBox*>(control);
    event.SetInt(list ? list->GetSelection() : 1);
    dialog.GetEventHandler()->ProcessEvent(event);
}

// The listed third parties with the most rows in the newest year (about 1% of the rows each).
std::vector<wxString> BusiestThirdParties(const wxString& newestFile, int count) {
    sqlite3* db = OpenRawSqlite(newestFile);
    sqlite3_stmt* st = nullptr;
    std::vector<wxString> names;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.Tier FROM Mouvements m JOIN Tiers t ON t.Tier = m.Tier "
                           "GROUP BY m.Tier ORDER BY COUNT(*) DESC, m.Tier LIMIT ?",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, count);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.push_back(wxString::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    }
    sqlite3_finalize(st);
    CloseRawSqlite(db);
    return names;
}

// Clicks the first of `names` in the third-party list; the similar-names picker gives them all.
void ChooseThirdParties(Interro& dialog, const std::vector<wxString>& names) {
    dialog.SetSimilarNames([names](const wxString&) { return names; });
    auto* tiers = Control<wxListBox>(dialog, Interro::ID_THIRD_PARTIES);
    const int at = names.empty() ? wxNOT_FOUND : tiers->FindString(names.front(), true);
    if (at == wxNOT_FOUND) {
        std::fprintf(stderr, "the third party '%s' is not offered\n",
                     names.empty() ? "" : names.front().utf8_str().data());
        std::abort();
    }
    tiers->SetSelection(at);
    Choose(dialog, tiers, wxEVT_LISTBOX);
}

// What the user chooses: 0 the most used third party; 1 a text anywhere in the note; 2 an amount
// above 4,000.00; 3 the five most used third parties (as the similar-names picker may give them for
// one click: more than 15,000 rows); 4 an amount above 500.00, where keeping the rows weighs most.
std::vector<wxString> ChosenThirdParties(int64_t kind, const wxString& newestFile) {
    return kind == 0   ? BusiestThirdParties(newestFile, 1)
           : kind == 3 ? BusiestThirdParties(newestFile, 5)
                       : std::vector<wxString>();
}

// The same condition written out for SQLite alone.
std::string CriteriaForSqlite(int64_t kind, const wxString& newestFile) {
    switch (kind) {
    case 0:
    case 3: {
        std::string in;
        for (const wxString& name : ChosenThirdParties(kind, newestFile)) {
            wxString quoted = name;
            quoted.Replace("'", "''");
            in += (in.empty() ? "'" : ", '") + quoted.utf8_string() + "'";
        }
        return "Tier IN (" + in + ")";
    }
    case 1:
        return "Note LIKE '%-77%'";
    default:
        return kind == 4 ? "Montant > 50000" : "Montant > 400000";
    }
}

// Makes that choice in the window; gives the condition for SQLite alone.
std::string ChooseCriteria(Interro& dialog, int64_t kind, const wxString& newestFile) {
    switch (kind) {
    case 0:
    case 3:
        ChooseThirdParties(dialog, ChosenThirdParties(kind, newestFile));
        break;
    case 1:
        Control<wxTextCtrl>(dialog, Interro::ID_NOTE)->ChangeValue("-77");
        break;
    default:
        Control<wxTextCtrl>(dialog, Interro::ID_AMOUNT)->ChangeValue(kind == 4 ? "500,00" : "4000,00");
        Control<wxRadioButton>(dialog, Interro::ID_ABOVE)->SetValue(true);
    }
    return CriteriaForSqlite(kind, newestFile);
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The work, each turn's page faults appended to `faults`.
std::function<ReadTally()> WithFaultsCounted(std::function<ReadTally()> work, std::vector<long>& faults) {
    return [work = std::move(work), &faults] {
        const long before = MinorFaults();
        const ReadTally tally = work();
        faults.push_back(MinorFaults() - before);
        return tally;
    };
}

// The program's main window on the book's open year, an account's statement shown in it, as the
// window stands when the user clicks Query: the query window opens over it as its child, and the
// statement's rows share the process with the query's.
Accounts* ShowMainWindow(const wxString& yearFile, const wxString& label) {
    auto* frame = new Accounts(wxString(), wxSize(800, 500));
    frame->StartupTimer.Stop();
    frame->SetSize(wxSize(1900, 1000));
    frame->Show();
    // Read-only: the book is shared by every benchmark; nothing here writes.
    frame->YearDatabase->Open(yearFile, wxEmptyString, WXSQLITE_OPEN_READONLY);
    ConfigureYearConnection(*frame->YearDatabase, 2); // as the opening of the data does
    long year = 0;
    label.ToLong(&year);
    frame->YearLabel = label;
    frame->TodayIso = label + "-12-31";
    frame->PendingCutoffDate = frame->TodayIso;
    frame->General.preferences.separatorComma = true;
    frame->General.preferences.dateOrder = 1;
    frame->General.exercisePeriod =
        ExercisePeriod{1, 12, static_cast<int>(year), static_cast<int>(year), 0, true};
    frame->SharedLists.accountNames.Add("Compte Courant");
    frame->ListFont = frame->FrameFont;
    frame->CreateStatementList(wxSize(1860, 700));
    frame->DisplayedAccountType = "Checking";
    frame->BuildAccountHeader("Compte Courant", "Checking");
    frame->ShowChosenAccount("Compte Courant");
    UntilPainted(frame->StatementList);
    return frame;
}

void BM_QueryResultWindow(benchmark::State& state) {
    // One file: the open year alone, as the window opens, on the five-year book.
    const bool openYearOnly = state.range(0) == 1;
    BenchBookSize size = state.range(0) == 12 ? TwelveYearBook() : BenchBookSize();
    if (state.range(0) != 12) size.years = 5;
    const wxString folder = BenchBookDataFolder(size);
    const std::vector<wxString> labels = BenchBookYearLabels(size);
    std::vector<wxString> files;
    for (const wxString& label : labels)
        files.push_back(BenchBookYearFile(folder, label));
    const std::vector<wxString> queried = openYearOnly ? std::vector<wxString>{files.back()} : files;

    // The raw side run alone in its process reads with SQLite alone: no window of ours is made.
    const bool windows = BenchSideOfProcess() != "raw";
    Accounts* frame = nullptr;
    std::unique_ptr<Interro> dialog;
    std::string where;
    if (windows) {
        frame = ShowMainWindow(files.back(), labels.back());
        InterroDTX data;
        data.dataFolderName = "Quendrix";
        data.yearLabel = labels.back();
        data.yearFile = files.back();
        data.databaseFiles = files;
        data.databaseFiles.push_back(BenchBookGeneralFile(folder));
        long year = 0;
        labels.back().ToLong(&year);
        data.firstYear = data.lastYear = static_cast<int>(year);
        data.latestMonth = 12;
        data.separatorComma = true;
        data.yearDatabase = frame->YearDatabase.get();
        data.applicationFont = DialogsFont();
        dialog = std::make_unique<Interro>(frame, data);
        dialog->Show();
        dialog->SetUpLists();
        if (!openYearOnly) {
            auto* allYears = Control<wxRadioButton>(*dialog, Interro::ID_ALL_YEARS);
            allYears->SetValue(true);
            Choose(*dialog, allYears,
                   wxEVT_RADIOBUTTON); // the name lists of every year, as a click reads them
        }
        where = ChooseCriteria(*dialog, state.range(1), files.back());
        UntilPainted(dialog->Results()->GetTargetWindow());
    } else {
        where = CriteriaForSqlite(state.range(1), files.back());
    }

    // The OKs of the whole process: the library may call this function more than once.
    static int oks = 0;
    static ProcessMemory afterThird;
    BesideRawSides sides;
    sides.ours = [&] {
        if (!dialog->RunQuery()) state.SkipWithError("the query did not run");
        UntilPainted(dialog->Results()->GetTargetWindow()); // the rows in view
        if (++oks == 3) afterThird = ReadProcessMemory();
        const QueryResult& result = dialog->LastResult();
        return ReadTally{static_cast<long long>(dialog->Results()->Rows().size()),
                         result.debitCents + result.creditCents};
    };
    // Each OK replaces the result the one before showed, as a user's second OK does: the clearing
    // of the list is timed with the new rows.
    sides.raw = [&] { return RawQueryPassOverFiles(queried, where); };
    // A user's first OK in the program is one every user pays: it is timed, and given apart.
    sides.firstTurnTimed = true;
    // The pages each turn faults in: its first, and the median of the others.
    std::vector<long> oursFaults, rawFaults;
    sides.ours = WithFaultsCounted(sides.ours, oursFaults);
    sides.raw = WithFaultsCounted(sides.raw, rawFaults);
    RunBesideRaw(state, sides);
    for (const auto& [side, faults] :
         {std::make_pair("ours", &oursFaults), std::make_pair("raw", &rawFaults)}) {
        if (faults->empty()) continue;
        state.counters[std::string(side) + "_faults_first"] = static_cast<double>(faults->front());
        std::vector<long> later(faults->begin() + 1, faults->end());
        std::sort(later.begin(), later.end());
        if (!later.empty())
            state.counters[std::string(side) + "_faults_med"] = static_cast<double>(later[later.size() / 2]);
    }
    if (oks >= 3) {
        state.counters["rss_mb"] = afterThird.residentMb;
        state.counters["hwm_mb"] = afterThird.peakMb;
    }
    if (dialog) dialog->Hide();
    dialog.reset();
    if (frame) frame->Destroy();
    wxTheApp->Yield();
}
// years: 12 or 5, or 1 for the open year alone (the newest of the five-year book, as the window
// opens); what: 0 a third party, 1 a note text, 2 an amount above 4,000.00, 3 five third parties,
// 4 an amount above 500.00.
BENCHMARK_BESIDE_RAW(BM_QueryResultWindow)
    ->ArgNames({"years", "what"})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({12, 2})
    ->Args({12, 3})
    ->Args({1, 4})
    ->Args({5, 4})
    ->Args({12, 4});

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
