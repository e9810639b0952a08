// The query window's OK across every yearly file of the book ("All years"; the twelve-year book,
// or a five-year one), or over the open year alone: the query run over the files, its rows handed
// to the result list and the rows in view painted. Beside it, SQLite alone in one pass over the same
// files, reading the same rows and columns and summing the amounts; after the loop the rows the
// window shows must be those SQLite read, in the same order. The program is started as a user
// starts it, on its own copy of the book (its main window's start-up shows an account's statement),
// and the window is opened by its Query button, modal over the main window; its name lists are
// read before the loop: what is timed is the OK. The first OK of the process, which every user pays, is
// timed and given apart ("ours_first_ms"; alone in a process, each side's "first_ms": set ours'
// beside the raw side's first pass in a fresh process of its own, scripts/alternate-sides.sh). The
// process's resident size and its peak after its third OK are given as "rss_mb" and "hwm_mb" (run
// the sides in processes of their own for the program's memory alone). The pages each OK faults in
// are counted in the program's own process ("ours_faults_first", "_second" and the median of the
// later ones, "_med"), and what the bare read does not do is timed apart for the later OKs: the
// click handled ("handler_ms": the query, the list given its rows) and the lines in view drawn
// ("drawing_ms").
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/QueryResultGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "datastore/gui/ProgramWindow.h"
#include "exchange/gui/Interro.h"
#include "mainframe/FrameIds.h"
#include "common/gui/TransactionList.h"
#include "mainframe/gui/Accounts.h"

#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>

extern char** environ;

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

// Lets the toolkit run until `done` holds; ends the run with `what` when it has not within a minute.
void YieldUntil(const std::function<bool()>& done, const char* what) {
    const wxStopWatch watch;
    while (!done()) {
        wxTheApp->Yield(true);
        if (watch.Time() > 60000) {
            std::fprintf(stderr, "benchmark stopped: %s within 60 s\n", what);
            std::fflush(stderr);
            std::_Exit(4);
        }
    }
}

// The program started as its application object starts it, on the drive that holds `driveRoot`: its
// main window, whose own start-up opens the newest year and shows an account's statement. Returns
// once the statement's rows are painted and the start-up's work is done.
Accounts* StartProgram(const wxString& driveRoot) {
    setenv("QUENDRIX_DRIVES", ("C=" + driveRoot).utf8_str().data(), 1);
    Accounts* frame = ShowProgramWindow();
    if (!frame) {
        std::fprintf(stderr, "benchmark stopped: the main window refused the screen\n");
        std::_Exit(4);
    }
    YieldUntil([frame] { return frame->Statement().TransactionLineCount() > 0; }, "no statement shown");
    // Its rows may be painted already: asked again, the paint says the start-up's drawing is done.
    frame->StatementList->Refresh();
    UntilPainted(frame->StatementList);
    return frame;
}

// The program's copy of the book as a user finds it after a first start: the first start posts the
// pending rows that have fallen due and writes its caches, which changes the rows both sides read.
// Done once per copy, in a process of its own (this program, --start-program-on), before either
// side reads the copy: the raw side's process must not hold the program's memory.
void StartedOnceBefore(const wxString& driveRoot) {
    const wxString marker = driveRoot + "/started-once";
    if (wxFileExists(marker)) return;
    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string option = "--start-program-on=" + driveRoot.utf8_string();
    char* const arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(option.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "benchmark stopped: the program's first start on %s failed\n",
                     driveRoot.utf8_str().data());
        std::_Exit(4);
    }
    wxFile(marker, wxFile::write).Close();
}

// The book of a benchmark: 12 or 5 years (the open year alone reads the newest of five), its dates
// in order or shuffled among each year's rows.
BenchBookSize BookOf(const benchmark::State& state) {
    BenchBookSize size = state.range(0) == 12 ? TwelveYearBook() : BenchBookSize();
    if (state.range(0) != 12) size.years = 5;
    size.shuffledDates = state.range(2) != 0;
    return size;
}

void BM_QueryResultWindow(benchmark::State& state) {
    // One file: the open year alone, as the window opens, on the five-year book.
    const bool openYearOnly = state.range(0) == 1;
    const BenchBookSize size = BookOf(state);
    // The program's own copy of the book, which both sides read: the program writes at its opening.
    const wxString driveRoot = BenchBookProgramCopy(size);
    StartedOnceBefore(driveRoot);
    const wxString folder = driveRoot + "/Quendrix/";
    const std::vector<wxString> labels = BenchBookYearLabels(size);
    std::vector<wxString> files;
    for (const wxString& label : labels)
        files.push_back(BenchBookYearFile(folder, label));
    const std::vector<wxString> queried = openYearOnly ? std::vector<wxString>{files.back()} : files;
    // SQLite alone at its fastest (FastestRawQueryWay): rows as it finds them on a book entered in
    // date order, as the window shows them; rows whose dates were shuffled sorted as the window
    // sorts them.
    const RawQueryWay way = FastestRawQueryWay(size.shuffledDates);
    const std::string where = CriteriaForSqlite(state.range(1), files.back());

    // The OKs of the whole process: the library may call this function more than once.
    static int oks = 0;
    static ProcessMemory afterThird;
    std::vector<long> oursFaults, rawFaults;
    // Each OK's click handled (the query read, the list given its rows), then its lines drawn.
    std::vector<double> handlerMs, drawingMs;
    BesideRawSides sides;
    // Each OK replaces the result the one before showed, as a user's second OK does: the clearing
    // of the list is timed with the new rows.
    sides.raw = [&] { return RawQueryPassOverFiles(queried, where, way); };
    // A user's first OK in the program is one every user pays: it is timed, and given apart.
    sides.firstTurnTimed = true;
    const auto countFaults = [&] {
        for (const auto& [side, faults] :
             {std::make_pair("ours", &oursFaults), std::make_pair("raw", &rawFaults)}) {
            if (faults->empty()) continue;
            state.counters[std::string(side) + "_faults_first"] = static_cast<double>(faults->front());
            if (faults->size() > 1)
                state.counters[std::string(side) + "_faults_second"] = static_cast<double>((*faults)[1]);
            std::vector<long> later(faults->begin() + std::min<size_t>(2, faults->size()), faults->end());
            std::sort(later.begin(), later.end());
            if (!later.empty())
                state.counters[std::string(side) + "_faults_med"] = static_cast<double>(later[later.size() / 2]);
        }
    };

    // The raw side run alone in its process reads with SQLite alone: no window of ours is made.
    if (BenchSideOfProcess() == "raw") {
        sides.raw = WithFaultsCounted(sides.raw, rawFaults);
        RunBesideRaw(state, sides);
        countFaults();
        return;
    }

    Accounts* frame = StartProgram(driveRoot);
    // The query window opens as the Query button opens it, modal over the main window; the OKs are
    // pressed from inside its modal loop, once it has set itself up.
    ExpectedModalWindow() = [&](wxDialog* opened) {
        auto* dialog = dynamic_cast<Interro*>(opened);
        if (!dialog) return false;
        wxTheApp->CallAfter([&, dialog] {
            YieldUntil([dialog] { return dialog->IsSetUp(); }, "the query window did not set itself up");
            if (!openYearOnly) {
                auto* allYears = Control<wxRadioButton>(*dialog, Interro::ID_ALL_YEARS);
                allYears->SetValue(true);
                Choose(*dialog, allYears,
                       wxEVT_RADIOBUTTON); // the name lists of every year, as a click reads them
            }
            ChooseCriteria(*dialog, state.range(1), files.back());
            // The window drawn with its criteria before the first OK, whatever its set-up drew already.
            dialog->Refresh();
            UntilPainted(dialog->Results()->GetTargetWindow());
            wxWindow* ok = Control<wxWindow>(*dialog, wxID_OK);
            sides.ours = [&, dialog, ok] {
                // A click on OK, as the button sends it.
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(ok);
                const auto start = std::chrono::steady_clock::now();
                ok->GetEventHandler()->ProcessEvent(click);
                const auto handled = std::chrono::steady_clock::now();
                const QueryResult& result = dialog->LastResult();
                if (!result.ok) state.SkipWithError("the query did not run");
                UntilPainted(dialog->Results()->GetTargetWindow()); // the rows in view
                // What the bare read does not do, apart: the lines in view drawn.
                handlerMs.push_back(std::chrono::duration<double, std::milli>(handled - start).count());
                drawingMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handled).count());
                if (++oks == 3) afterThird = ReadProcessMemory();
                return ReadTally{static_cast<long long>(dialog->Results()->Rows().size()),
                                 result.debitCents + result.creditCents};
            };
            // The pages each turn faults in: its first, and the median of the others.
            sides.ours = WithFaultsCounted(sides.ours, oursFaults);
            sides.raw = WithFaultsCounted(sides.raw, rawFaults);
            RunBesideRaw(state, sides);
            // The rows the window shows against those SQLite alone reads, number by number: the same
            // rows in the same order.
            if (!state.error_occurred()) {
                std::vector<long long> raw;
                RawQueryPassOverFiles(queried, where, way, &raw);
                const QueryRows& shown = dialog->Results()->Rows();
                const bool same = std::equal(shown.begin(), shown.end(), raw.begin(), raw.end(),
                                             [](const QueryRow& row, long long n) { return row.ordinal == n; });
                if (!same) state.SkipWithError("the window's rows are not SQLite's, or not in its order");
            }
            dialog->EndModal(wxID_CANCEL);
        });
        return true;
    };
    wxCommandEvent click(wxEVT_BUTTON, frameid::QueryButton);
    click.SetEventObject(frame->QueryButton);
    frame->QueryButton->GetEventHandler()->ProcessEvent(click);
    ExpectedModalWindow() = nullptr;
    if (oks == 0) state.SkipWithError("the query window did not open");
    countFaults();
    // Medians of the OKs after the first two.
    const auto laterMedian = [](std::vector<double> ms) {
        if (ms.size() < 3) return -1.0;
        std::vector<double> later(ms.begin() + 2, ms.end());
        std::sort(later.begin(), later.end());
        return later[later.size() / 2];
    };
    if (laterMedian(handlerMs) >= 0) {
        state.counters["handler_ms"] = laterMedian(handlerMs);
        state.counters["drawing_ms"] = laterMedian(drawingMs);
    }
    if (oks >= 3) {
        state.counters["rss_mb"] = afterThird.residentMb;
        state.counters["hwm_mb"] = afterThird.peakMb;
    }
    frame->Destroy();
    wxTheApp->Yield();
}
// years: 12 or 5, or 1 for the open year alone (the newest of the five-year book, as the window
// opens); what: 0 a third party, 1 a note text, 2 an amount above 4,000.00, 3 five third parties,
// 4 an amount above 500.00; shuffled: 1 for the book whose dates are in no order in its years.
BENCHMARK_BESIDE_RAW(BM_QueryResultWindow)
    ->ArgNames({"years", "what", "shuffled"})
    ->Args({12, 0, 0})
    ->Args({12, 1, 0})
    ->Args({12, 2, 0})
    ->Args({12, 3, 0})
    ->Args({1, 4, 0})
    ->Args({5, 4, 0})
    ->Args({12, 4, 0})
    ->Args({1, 4, 1})
    ->Args({5, 4, 1})
    ->Args({12, 4, 1});

} // namespace

int main(int argc, char** argv) {
    const std::string first = argc == 2 ? argv[1] : "";
    const std::string startOn = "--start-program-on=";
    if (first.rfind(startOn, 0) == 0) {
        // The program's first start on its copy of a book (StartedOnceBefore): started, then closed.
        wxApp::SetInstance(new wxApp);
        char* none[] = {argv[0], nullptr};
        int count = 1;
        if (!wxEntryStart(count, none)) return 2;
        FailOnModalWindows();
        Accounts* frame = StartProgram(wxString::FromUTF8(first.substr(startOn.size())));
        frame->Destroy();
        wxTheApp->Yield();
        wxEntryCleanup();
        return 0;
    }
    return RunGuiBenchmarks(argc, argv);
}
