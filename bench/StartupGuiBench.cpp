// From launch to the first statement rows painted, on a copy of the 10-year benchmark book, beside
// the floor of any program that shows them: a bare wx program with SQLite (bench/StartupFloor.cpp)
// that opens a frame of the same size with a list of the same size, font and visible columns, and
// after the same 100 ms start-up timer reads the same rows with SQLite alone (the program's page
// cache) and paints the same last rows. Each turn launches a child, this program again or the floor,
// which exits as soon as its list has painted rows, so both figures hold the loading of the
// libraries and the display connection. The two are alternated in one loop, and both children
// report the rows they show, which must be the same.
// A child that meets a modal window (a message the start-up stops on) exits at once with its title
// on stderr, and the benchmark fails.
// QX_STARTUP_TRACE=1 makes each child write its timeline on stderr (see Trace below).
// Run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StartupGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "bench/OutsideWatch.h"
#include "bench/PlainDialog.h"
#include "bench/StartupChild.h"
#include "bench/StatementBenchBook.h"
#include "common/Dates.h"
#include "common/TransactionLines.h"
#include "common/gui/LongWork.h"
#include "common/gui/TransactionList.h"
#include "datastore/gui/ProgramWindow.h"
#include "entry/gui/MouvementCC.h"
#include "mainframe/gui/Accounts.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <thread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>

extern char** environ;

// A Space typed from outside (bench/TypedKey.cpp).
void PressSpace(Display* display, Window window);

namespace {

using namespace startup;

// The program as its application object starts it: its frame's own start-up timer runs the start-up
// sequence, which shows the statement.
// Given QX_STARTUP_DESCRIBE_ANSWER (a file), it opens instead, once its rows are painted, the
// transaction dialog that a Space answers, as its New transaction button does, and once the dialog
// is drawn and its set-up complete (every name in its list), writes there the dialog's font and its
// controls (bench/PlainDialog.h) for the floor to build the same, then ends.
class ProgramApp : public ChildApp {
public:
    bool OnInit() override {
        Trace("OnInit");
        if (const char* describe = std::getenv("QX_STARTUP_DESCRIBE_ANSWER"))
            m_describeTo = describe;
        else
            FailOnModalWindows();
        m_frame = ShowProgramWindow();
        if (!m_frame) std::abort();
        Trace("frame shown");
        return true;
    }

    int FilterEvent(wxEvent& event) override {
        if (!m_describeTo.empty()) DescribeAnswer(event);
        return ChildApp::FilterEvent(event);
    }

protected:
    wxListCtrl* ShownListControl() const override { return m_frame ? m_frame->StatementList : nullptr; }
    ShownList Shown() const override {
        const StatementModel& statement = m_frame->Statement();
        return {statement.TransactionLineCount(), statement.DebitTotal() + statement.CreditTotal(),
                m_frame->DisplayedAccount, m_frame->PendingCutoffDate};
    }

private:
    void DescribeAnswer(wxEvent& event) {
        if (!m_opened && event.GetEventType() == wxEVT_LIST_CACHE_HINT && m_frame &&
            event.GetEventObject() == m_frame->StatementList) {
            m_opened = true;
            CallAfter([this] { ClickNewTransaction(); });
        }
        // Only the dialog's paints are looked at, once it has been asked for.
        if (!m_clicked || m_described || event.GetEventType() != wxEVT_PAINT) return;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        auto* dialog = window ? wxDynamicCast(wxGetTopLevelParent(window), MouvementCC) : nullptr;
        if (!dialog || !dialog->ThirdPartyList) return;
        m_described = true;
        Trace("transaction dialog painted");
        CallAfter([this, dialog] { DescribeOnceSetUp(dialog); });
    }

    // The dialog as drawn, once its set-up is complete: every name is in its list by then.
    void DescribeOnceSetUp(MouvementCC* dialog) {
        if (!dialog->SetUpDone()) {
            CallAfter([this, dialog] { DescribeOnceSetUp(dialog); });
            return;
        }
        Trace("transaction dialog set up");
        CallAfter([this, dialog] {
            std::vector<plain::Control> controls;
            plain::Describe(dialog, dialog, dialog->ThirdPartyList, controls);
            const wxString text = dialog->GetFont().GetNativeFontInfoDesc() + "\n" + plain::ToText(controls);
            if (std::FILE* f = std::fopen(m_describeTo.c_str(), "w")) {
                const wxScopedCharBuffer utf8 = text.utf8_str();
                std::fwrite(utf8.data(), 1, utf8.length(), f);
                std::fclose(f);
            }
            _exit(0);
        });
    }

    // Once the opening's work has ended, as a key typed at the rows is answered.
    void ClickNewTransaction() {
        if (LongWork::Running()) {
            CallAfter([this] { ClickNewTransaction(); });
            return;
        }
        m_clicked = true;
        Trace("New transaction clicked");
        wxWindow* button = m_frame->NewTransactionButton;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }

    Accounts* m_frame = nullptr;
    std::string m_describeTo;
    bool m_opened = false, m_clicked = false, m_described = false;
};

// What a child showed, and, from the program, how its list was laid out.
struct Shown {
    ReadTally tally;
    wxString account, latest;
    std::string layout;
};

// The environment of a child: this one's, with the drive, the language and `extra`.
std::vector<std::string> ChildEnvironment(const wxString& driveRoot, const std::vector<std::string>& extra) {
    // A variable `extra` sets replaces this one's: the first of two is the one a child reads.
    const auto overridden = [&](const char* variable) {
        return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) {
            const size_t equals = e.find('=');
            return equals != std::string::npos && std::strncmp(variable, e.c_str(), equals + 1) == 0;
        });
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUENDRIX_DRIVES=", 16) != 0 && std::strncmp(*e, "LANG=", 5) != 0 &&
            std::strncmp(*e, "LC_ALL=", 7) != 0 && !overridden(*e))
            env.emplace_back(*e);
    env.push_back("QUENDRIX_DRIVES=C=" + driveRoot.utf8_string());
    env.push_back("LANG=C");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The floor's program, built beside this one.
std::string FloorProgram() {
    return (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/StartupFloor").utf8_string();
}

// Launches this program in the given mode ("--program"), or the floor ("--floor"), and waits for it.
// A child that fails (a modal window met, exit code 3) fails the benchmark.
Shown Launch(const char* mode, const wxString& driveRoot, const std::vector<std::string>& extraEnv,
             std::string& failure) {
    const bool floor = std::strcmp(mode, "--floor") == 0;
    const std::string self = floor ? FloorProgram() : wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string report = (driveRoot + "startup-report.txt").utf8_string();
    std::remove(report.c_str());
    std::vector<std::string> extra = extraEnv;
    extra.insert(extra.begin(), "QX_STARTUP_REPORT=" + report);
    extra.push_back("QX_STARTUP_T0=" + std::to_string(MonotonicNanoseconds()));
    std::vector<std::string> env = ChildEnvironment(driveRoot, extra);
    std::vector<char*> envp = Pointers(env);
    char* argv[] = {const_cast<char*>(self.c_str()), floor ? nullptr : const_cast<char*>(mode), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    Shown shown;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = std::string(mode) + " child failed" +
                  (WIFEXITED(status) && WEXITSTATUS(status) == 3   ? ": a modal window opened (its title is on stderr)"
                   : WIFEXITED(status) && WEXITSTATUS(status) == 4 ? ": no statement row painted"
                                                                     : "");
        shown.tally.rows = -1;
        return shown;
    }
    if (std::FILE* f = std::fopen(report.c_str(), "r")) {
        char account[512] = "", latest[64] = "";
        static char layout[8192];
        layout[0] = '\0';
        long long rows = 0, sum = 0;
        if (std::fscanf(f, "%lld\n%lld\n%511[^\n]\n%63[^\n]\n%8191[^\n]", &rows, &sum, account, latest, layout) >=
            2) {
            shown.tally = {rows, sum};
            shown.account = wxString::FromUTF8(account);
            shown.latest = wxString::FromUTF8(latest);
            shown.layout = layout;
        }
        std::fclose(f);
    }
    return shown;
}

// The book of each variant: the bench book, or the same with that many more third parties in its
// newest year (a long-kept association, a QIF history), which the start-up need not read.
BenchBookSize VariantSize(int extraThirdParties) {
    BenchBookSize size;
    size.newestYearExtraThirdParties = extraThirdParties;
    return size;
}

// A copy of the book, since the program writes at its first opening (the most used third parties,
// the recorded version, the third parties' spelling checked once); one untimed start does those
// writes and tells which statement it shows and how.
struct BookCopyOf {
    wxString root;
    Shown programShows;
    std::string startFailure;
};
std::map<int, BookCopyOf> bookCopies;

const BookCopyOf& BookCopy(int extraThirdParties) {
    BookCopyOf& made = bookCopies[extraThirdParties];
    if (!made.root.empty()) return made;
    const BenchBookSize size = VariantSize(extraThirdParties);
    const wxString book = BenchBookDataFolder(size);
    made.root = MakeBenchScratchFolder();
    const wxString copy = made.root + "Quendrix/";
    wxFileName::Mkdir(copy, 0700);
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(copy));
    for (const wxString& label : BenchBookYearLabels(size))
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(copy, label));
    made.programShows = Launch("--program", made.root, {}, made.startFailure);
    return made;
}

// What the floor is given: the statement the program showed, its list's layout, the statement query
// with its values written in, and the query's column that each list column shows.
std::vector<std::string> FloorEnvironment(const BookCopyOf& made) {
    const BenchBookSize size;
    const wxString& root = made.root;
    const Shown& programShows = made.programShows;
    std::string cells;
    const wxString layout = wxString::FromUTF8(programShows.layout);
    wxStringTokenizer columns(layout.BeforeLast(';').AfterFirst(';').AfterFirst(';'), "|");
    while (columns.HasMoreTokens()) {
        long cell = -1;
        const wxString column = columns.GetNextToken();
        if (column.empty() || !column.BeforeFirst(':').ToLong(&cell)) continue;
        const char side = cell == kColDebit ? 'D' : cell == kColCredit ? 'C' : '-';
        cells += std::to_string(RawStatementColumnOfCell(static_cast<int>(cell))) + " " + side + "|";
    }
    return {"QX_STARTUP_ACCOUNT=" + programShows.account.utf8_string(),
            "QX_STARTUP_LATEST=" + programShows.latest.utf8_string(),
            "QX_STARTUP_LAYOUT=" + programShows.layout,
            "QX_STARTUP_CELLS=" + cells,
            "QX_STARTUP_SQL=" + RawStatementSql({programShows.account}, programShows.latest, kDefaultStatementOrderTail),
            "QX_STARTUP_SUM_COLUMN=" + std::to_string(kRawStatementAmountColumn),
            "QX_STARTUP_SIDE_COLUMN=" + std::to_string(kRawStatementSideColumn),
            // The program paints the rows after today in its future colours: the floor too.
            "QX_STARTUP_DATE_COLUMN=" + std::to_string(RawStatementColumnOfCell(kColTransactionDate)),
            "QX_STARTUP_TODAY=" + TodayIso().utf8_string(),
            "QX_STARTUP_YEAR_FILE=" +
                BenchBookYearFile(root + "Quendrix/", BenchBookYearLabels(size).back()).utf8_string()};
}

// The median of a side's times, -1 when it has none.
double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// A launch watched from outside, timed from its spawn to its first statement row on screen (not to
// the end of the readings that wait for the list to settle, nor of the child's ending), and what it
// showed then: the rows in the watched column, counted, and their colours in order.
ReadTally SeenRows(const OutsideWatch::Seen& seen) {
    if (seen.rowMs < 0) return ReadTally{0, 0};
    SetTurnSeconds(seen.rowMs / 1000);
    unsigned long long colours = 0;
    for (unsigned long colour : seen.rows)
        colours = colours * 31 + colour;
    return ReadTally{static_cast<long long>(seen.rows.size()), static_cast<long long>(colours >> 1)};
}

void BM_LaunchToFirstStatement(benchmark::State& state) {
    const BookCopyOf& made = BookCopy(0);
    const wxString root = made.root;
    if (!made.startFailure.empty()) {
        state.SkipWithError(made.startFailure.c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::vector<std::string> floorEnv = FloorEnvironment(made);
    std::string failure;
    RunBesideRaw(state, {[&] { return Launch("--program", root, {}, failure).tally; },
                         [&] { return Launch("--floor", root, floorEnv, failure).tally; }});
    if (!failure.empty()) state.SkipWithError(failure.c_str());
}
// Eleven pairs: a launch swings by tens of milliseconds with the machine's load, and the median of
// seven moved by 50 ms between two runs.
BENCHMARK_BESIDE_RAW(BM_LaunchToFirstStatement)->Iterations(11);

// The program as it ships (the executable built beside the benchmarks), launched and watched from
// outside until its first statement row is on screen, beside the floor watched the same way; both
// alternated in one loop. The counters give both sides' time to their window on screen
// ("ours_mapped_ms", "floor_mapped_ms", medians). The argument is the number of third parties the
// newest year holds beyond the bench book's.
void BM_LaunchWatchedFromOutside(benchmark::State& state) {
    const BookCopyOf& made = BookCopy(static_cast<int>(state.range(0)));
    const wxString root = made.root;
    const std::string& startFailure = made.startFailure;
    OutsideWatch watch;
    std::string program =
        (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../quendrix").utf8_string();
    if (!startFailure.empty() || !watch.Ok() || !wxFileName::IsFileExecutable(wxString::FromUTF8(program))) {
        state.SkipWithError(!startFailure.empty() ? startFailure.c_str()
                            : !watch.Ok()         ? "the display server cannot be watched"
                                                  : "no program beside the benchmarks (build the target quendrix)");
        for (auto _ : state) {
        }
        return;
    }
    std::vector<std::string> programEnv = ChildEnvironment(root, {});
    std::vector<std::string> floorExtra = FloorEnvironment(made);
    // What the floor was given, for a floor written apart from this program to be given the same
    // (shared/perf/startup): one "NAME=value" a line.
    if (const char* keep = std::getenv("QX_STARTUP_KEEP_FLOOR_ENV")) {
        const std::string path = std::string(keep) + "." + std::to_string(state.range(0));
        if (std::FILE* f = std::fopen(path.c_str(), "w")) {
            for (const std::string& line : floorExtra)
                std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
    floorExtra.push_back("QX_STARTUP_STAY=1");
    std::vector<std::string> floorEnv = ChildEnvironment(root, floorExtra);
    std::vector<char*> programEnvp = Pointers(programEnv), floorEnvp = Pointers(floorEnv);
    std::string floorProgram = FloorProgram();
    char* programArgv[] = {program.data(), nullptr};
    char* floorArgv[] = {floorProgram.data(), nullptr};
    std::vector<double> oursMapped, floorMapped;
    // What each side gives the check: the rows seen on screen, counted, and their colours in order
    // (both lists show the same last rows of the same statement in the statement's colours).
    const auto turn = [&](char* const* argv, char* const* envp, std::vector<double>& mapped) {
        const OutsideWatch::Seen seen = watch.Launch(argv, envp);
        if (seen.mappedMs >= 0) mapped.push_back(seen.mappedMs);
        return SeenRows(seen);
    };
    RunBesideRaw(state, {[&] { return turn(programArgv, programEnvp.data(), oursMapped); },
                         [&] { return turn(floorArgv, floorEnvp.data(), floorMapped); }});
    state.counters["ours_mapped_ms"] = MedianOf(oursMapped);
    state.counters["floor_mapped_ms"] = MedianOf(floorMapped);
    if (state.counters.count("ours_med_ms") && !state.error_occurred() && state.counters["rows"] < 1)
        state.SkipWithError("no statement row seen on screen");
}
// Eleven pairs, as above.
BENCHMARK_BESIDE_RAW(BM_LaunchWatchedFromOutside)->Arg(0)->Arg(20000)->Iterations(11);

// The first key answered, from the key: a Space typed once, as soon as the first statement row is on
// screen, until the window it opens is drawn (the program's "New transaction" dialog: once the book
// is open the keys go to that button), timed from the key, not from the launch. Drawn means as the
// user sees it complete: its lists and tree filled, whatever the program does once the window is
// shown. Watched from outside, that is the last change of the window's pixels in the columns through
// its lists and tree, after which they stay the same for half a second (a window that is on screen
// but not drawn yet, or drawn with its lists still empty, is not the answer). Rows on screen, the
// key must be answered, not dropped; work moved past the first row would delay the answer. The
// floor answers the same way once its rows are shown: it reads the third parties' names with SQLite
// alone (the names the dialog offers) and shows a dialog of the program's dialog's size and title
// holding, built plainly (bench/PlainDialog.h), the controls that dialog shows, at their places and
// sizes, with the same items, the list of names ending with every name it read. Both the program as
// it ships and the floor, launched in turn and watched from outside; both answers must have the
// same size once drawn. The argument is as above; "ours_row_ms" and "floor_row_ms" give each side's
// first row on screen, "ours_shown_ms" and "floor_shown_ms" the window on screen from the key, drawn
// or not, "ours_launch_ms" and "floor_launch_ms" the answer drawn from the launch (medians). In one
// process the floor is the loop's other side ("raw"); alone in a process it is `--side=floor`
// (scripts/alternate-sides.sh -s "ours floor").
void BM_LaunchToFirstKeyAnswered(benchmark::State& state) {
    const BookCopyOf& made = BookCopy(static_cast<int>(state.range(0)));
    OutsideWatch watch;
    std::string program =
        (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../quendrix").utf8_string();
    const auto skip = [&](const std::string& why) {
        state.SkipWithError(why.c_str());
        for (auto _ : state) {
        }
    };
    if (!made.startFailure.empty()) return skip(made.startFailure);
    if (!watch.Ok()) return skip("the display server cannot be watched");
    if (!wxFileName::IsFileExecutable(wxString::FromUTF8(program)))
        return skip("no program beside the benchmarks (build the target quendrix)");
    std::vector<std::string> programEnv = ChildEnvironment(made.root, {});
    std::vector<char*> programEnvp = Pointers(programEnv);
    char* programArgv[] = {program.data(), nullptr};
    // The program's answer, untimed, tells the floor what window to answer with: its size once drawn
    // and its title from outside, its controls from the program started by this one, which opens the
    // same dialog.
    const OutsideWatch::Seen learnt = watch.LaunchAndAnswer(programArgv, programEnvp.data(), PressSpace);
    if (learnt.drawnMs < 0) return skip("the program answered no Space typed once its rows were shown");
    const std::string controls = (made.root + "answer-controls.txt").utf8_string();
    std::remove(controls.c_str());
    std::string failure;
    Launch("--program", made.root, {"QX_STARTUP_DESCRIBE_ANSWER=" + controls, "QX_STARTUP_STAY=1"}, failure);
    wxString description;
    if (wxFFile file(wxString::FromUTF8(controls), "r"); !file.IsOpened() || !file.ReadAll(&description, wxConvUTF8))
        return skip("the program's transaction dialog could not be described: " + failure);
    // The columns watched until the answer is drawn: through the middle of each list and tree, which
    // the program may fill once its window is shown.
    OutsideWatch::AnswerWatch drawing;
    for (const plain::Control& c : plain::FromText(description.AfterFirst('\n')))
        if (c.kind == plain::Kind::List || c.kind == plain::Kind::Names || c.kind == plain::Kind::Tree)
            drawing.columns.push_back(c.rect.x + c.rect.width / 2);
    std::vector<std::string> floorExtra = FloorEnvironment(made);
    floorExtra.push_back("QX_STARTUP_STAY=1");
    floorExtra.push_back("QX_STARTUP_ANSWER=" + std::to_string(learnt.answerWidth) + " " +
                         std::to_string(learnt.answerHeight) + ";" + learnt.answerTitle);
    floorExtra.push_back("QX_STARTUP_ANSWER_CONTROLS=" + controls);
    std::vector<std::string> floorEnv = ChildEnvironment(made.root, floorExtra);
    std::vector<char*> floorEnvp = Pointers(floorEnv);
    std::string floorProgram = FloorProgram();
    char* floorArgv[] = {floorProgram.data(), nullptr};
    std::vector<double> oursRow, floorRow, oursShown, floorShown, oursLaunch, floorLaunch;
    const auto turn = [&](char* const* argv, char* const* envp, std::vector<double>& row, std::vector<double>& shown,
                          std::vector<double>& launch) {
        const OutsideWatch::Seen seen = watch.LaunchAndAnswer(argv, envp, PressSpace, drawing);
        if (seen.rowMs >= 0) row.push_back(seen.rowMs);
        if (seen.drawnMs < 0) return ReadTally{0, 0};
        shown.push_back(seen.answeredMs - seen.keyMs);
        launch.push_back(seen.drawnMs);
        SetTurnSeconds((seen.drawnMs - seen.keyMs) / 1000);
        return ReadTally{1, static_cast<long long>(seen.answerWidth) * 100000 + seen.answerHeight};
    };
    BesideRawSides sides;
    sides.ours = [&] { return turn(programArgv, programEnvp.data(), oursRow, oursShown, oursLaunch); };
    const auto floorTurn = [&] { return turn(floorArgv, floorEnvp.data(), floorRow, floorShown, floorLaunch); };
    (BenchSideOfProcess() == "floor" ? sides.floor : sides.raw) = floorTurn;
    RunBesideRaw(state, sides);
    state.counters["ours_row_ms"] = MedianOf(oursRow);
    state.counters["floor_row_ms"] = MedianOf(floorRow);
    state.counters["ours_shown_ms"] = MedianOf(oursShown);
    state.counters["floor_shown_ms"] = MedianOf(floorShown);
    state.counters["ours_launch_ms"] = MedianOf(oursLaunch);
    state.counters["floor_launch_ms"] = MedianOf(floorLaunch);
}
// Eleven pairs, as above.
BENCHMARK_BESIDE_RAW(BM_LaunchToFirstKeyAnswered)->Arg(0)->Arg(20000)->Iterations(11);

// A start that knows none of the book's years (a new user account, the first start under other
// format rules: the user's list of checked years is empty) beside a start that knows them all, on a
// copy of the book of `state.range(0)` years; both the program as it ships, launched and watched from
// outside until its first statement row is on screen, alternated in one loop. The years are checked
// by the first side only: its list is emptied before each of its turns, untimed, while the second
// side's list, filled by one untimed start, stays (the table's raw columns). Both must show the same
// rows.
void BM_LaunchWithNoCheckedYears(benchmark::State& state) {
    BenchBookSize size;
    size.years = static_cast<int>(state.range(0));
    OutsideWatch watch;
    std::string program =
        (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../quendrix").utf8_string();
    if (!watch.Ok() || !wxFileName::IsFileExecutable(wxString::FromUTF8(program))) {
        state.SkipWithError(!watch.Ok() ? "the display server cannot be watched"
                                        : "no program beside the benchmarks (build the target quendrix)");
        for (auto _ : state) {
        }
        return;
    }
    const wxString book = BenchBookDataFolder(size);
    const wxString root = MakeBenchScratchFolder();
    const wxString copy = root + "Quendrix/";
    wxFileName::Mkdir(copy, 0700);
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(copy));
    for (const wxString& label : BenchBookYearLabels(size))
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(copy, label));
    const wxString unknown = root + "cache-empty", known = root + "cache-known";
    wxFileName::Mkdir(unknown, 0700);
    wxFileName::Mkdir(known, 0700);
    std::vector<std::string> unknownEnv = ChildEnvironment(root, {"XDG_CACHE_HOME=" + unknown.utf8_string()});
    std::vector<std::string> knownEnv = ChildEnvironment(root, {"XDG_CACHE_HOME=" + known.utf8_string()});
    std::vector<char*> unknownEnvp = Pointers(unknownEnv), knownEnvp = Pointers(knownEnv);
    char* argv[] = {program.data(), nullptr};
    const auto turn = [&](char* const* envp) { return SeenRows(watch.Launch(argv, envp)); };
    // The first start's own writes (the most used third parties, the book's record of its years), and
    // the list of the second side filled.
    turn(knownEnvp.data());
    BesideRawSides sides;
    sides.beforeOurs = [&] { wxFileName::Rmdir(unknown + "/quendrix", wxPATH_RMDIR_RECURSIVE); };
    sides.ours = [&] { return turn(unknownEnvp.data()); };
    sides.raw = [&] { return turn(knownEnvp.data()); };
    RunBesideRaw(state, sides);
    if (state.counters.count("ours_med_ms") && !state.error_occurred() && state.counters["rows"] < 1)
        state.SkipWithError("no statement row seen on screen");
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}
// Eleven pairs, as above; the 5-year book, and the 10-year one.
BENCHMARK_BESIDE_RAW(BM_LaunchWithNoCheckedYears)->Arg(5)->Arg(10)->Iterations(11);

// What the start-up paid before the help book was read on first use.
void BM_ReadHelpBook(benchmark::State& state) {
    static bool handler = false;
    if (!handler) wxFileSystem::AddHandler(new wxArchiveFSHandler);
    handler = true;
    const wxString book =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../en/en_US.zip";
    // Beside it, the archive's bytes read whole: the floor of reading the book.
    RunBesideRaw(state, {[&] {
                             wxHtmlHelpController help(wxHF_DEFAULT_STYLE);
                             wxLogNull quiet;
                             if (!help.AddBook(wxFileName(book))) state.SkipWithError("no help book beside the program");
                             return ReadTally{};
                         },
                         [&] {
                             std::FILE* f = std::fopen(book.utf8_str().data(), "rb");
                             std::vector<char> buffer(1 << 16);
                             size_t bytes = 0, n;
                             while (f && (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
                                 bytes += n;
                             if (f) std::fclose(f);
                             benchmark::DoNotOptimize(bytes);
                             return ReadTally{};
                         }});
}
BENCHMARK_BESIDE_RAW(BM_ReadHelpBook);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) Trace(wxString("main ") + argv[1]);
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) return RunChild(new ProgramApp, 1, argv);
    const int code = RunGuiBenchmarks(argc, argv);
    for (const auto& [extra, made] : bookCopies)
        if (!made.root.empty()) wxFileName::Rmdir(made.root, wxPATH_RMDIR_RECURSIVE);
    return code;
}
