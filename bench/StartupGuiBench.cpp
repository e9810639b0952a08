// From launch to the first statement painted, on a copy of the 10-year benchmark book, beside the
// floor of any program that shows it: a process that opens a frame with a list, reads the same
// rows with SQLite alone (the program's page cache) and paints them. Each turn launches this
// program again as a child, which exits as soon as its window is painted, so both figures hold the
// loading of the libraries and the display connection. The two are alternated in one loop, and
// both children report the rows they show, which must be the same.
// A child that meets a modal window (a message the start-up stops on) exits at once with its title
// on stderr, and the benchmark fails.
// Run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StartupGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "common/gui/TransactionList.h"
#include "datastore/gui/ProgramWindow.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "bench/StatementBenchBook.h"
#include "datastore/GeneralDatabase.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/listctrl.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <sqlite3.h>

extern char** environ;

namespace {

// The window is on the screen with its content drawn: the run ends here, after the rows shown (and
// what the floor must read to show the same) are written where the parent asked.
[[noreturn]] void ExitPainted(wxWindow* window, long rows, long long sum, const wxString& account,
                              const wxString& latest) {
    window->Refresh();
    window->Update();
    if (const char* report = std::getenv("QX_STARTUP_REPORT")) {
        if (std::FILE* f = std::fopen(report, "w")) {
            std::fprintf(f, "%ld\n%lld\n%s\n%s\n", rows, sum, account.utf8_str().data(), latest.utf8_str().data());
            std::fclose(f);
        }
    }
    _exit(0);
}

// As the program's application object starts the frame; the frame's own start-up timer then runs
// the start-up sequence, after which the statement is painted.
class ProgramApp : public wxApp {
public:
    bool OnInit() override {
        FailOnModalWindows();
        Accounts* frame = ShowProgramWindow();
        if (!frame) std::abort();
        frame->Bind(
            wxEVT_TIMER,
            [frame](wxTimerEvent&) {
                frame->RunStartupSequence();
                const StatementModel& statement = frame->Statement();
                ExitPainted(frame, statement.TransactionLineCount(), statement.DebitTotal() + statement.CreditTotal(),
                            frame->DisplayedAccount, frame->PendingCutoffDate);
            },
            frameid::StartupTimer);
        return true;
    }
};

// The floor: a frame with a virtual list, the statement's rows read by SQLite alone and shown.
class FloorList : public wxListCtrl {
public:
    explicit FloorList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL) {
        for (const char* column : {"Date", "Third party", "Debit", "Credit", "Category", "Note"})
            AppendColumn(column);
    }
    std::vector<std::array<wxString, 6>> rows;

protected:
    wxString OnGetItemText(long item, long column) const override {
        return rows[static_cast<size_t>(item)][static_cast<size_t>(column)];
    }
};

class ToolkitApp : public wxApp {
public:
    bool OnInit() override {
        FailOnModalWindows();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quendrix", wxPoint(0, 0), wxSize(1600, 900));
        auto* list = new FloorList(frame);
        frame->Show(true);
        const wxString account = wxString::FromUTF8(std::getenv("QX_STARTUP_ACCOUNT"));
        const wxString latest = wxString::FromUTF8(std::getenv("QX_STARTUP_LATEST"));
        const wxString year = wxString::FromUTF8(std::getenv("QX_STARTUP_YEAR_FILE"));
        sqlite3* db = OpenRawSqlite(year);
        const std::string sql = RawStatementSql({account}, latest, kDefaultStatementOrderTail);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::array<wxString, 6> cells;
            const int columns[] = {3, 5, 7, 7, 8, 10};
            for (size_t c = 0; c < cells.size(); ++c)
                cells[c] = wxString::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, columns[c])));
            list->rows.push_back(cells);
            sum += sqlite3_column_int64(st, kRawStatementAmountColumn);
        }
        sqlite3_finalize(st);
        list->SetItemCount(static_cast<long>(list->rows.size()));
        const long rows = static_cast<long>(list->rows.size());
        CallAfter([frame, rows, sum, account, latest] { ExitPainted(frame, rows, sum, account, latest); });
        return true;
    }
};

int RunChild(wxApp* app, int argc, char** argv) {
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

// What a child showed: its rows, their sum, the account and the statement's last date.
struct Shown {
    ReadTally tally;
    wxString account, latest;
};

// Launches this program in the given mode and waits for it. A child that fails (a modal window met,
// exit code 3) fails the benchmark.
Shown Launch(const char* mode, const wxString& driveRoot, const std::vector<std::string>& extraEnv,
             std::string& failure) {
    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string report = (driveRoot + "startup-report.txt").utf8_string();
    std::remove(report.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUENDRIX_DRIVES=", 16) != 0 && std::strncmp(*e, "LANG=", 5) != 0 &&
            std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    env.push_back("QUENDRIX_DRIVES=C=" + driveRoot.utf8_string());
    env.push_back("LANG=C");
    env.push_back("QX_STARTUP_REPORT=" + report);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    Shown shown;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = std::string(mode) + " child failed" +
                  (WIFEXITED(status) && WEXITSTATUS(status) == 3 ? ": a modal window opened (its title is on stderr)"
                                                                  : "");
        shown.tally.rows = -1;
        return shown;
    }
    if (std::FILE* f = std::fopen(report.c_str(), "r")) {
        char account[512] = "", latest[64] = "";
        long long rows = 0, sum = 0;
        if (std::fscanf(f, "%lld\n%lld\n%511[^\n]\n%63[^\n]", &rows, &sum, account, latest) >= 2) {
            shown.tally = {rows, sum};
            shown.account = wxString::FromUTF8(account);
            shown.latest = wxString::FromUTF8(latest);
        }
        std::fclose(f);
    }
    return shown;
}

// A copy of the book, since the program writes at its first opening (the most used third parties,
// the recorded version); one untimed start does those writes and tells which statement it shows.
wxString bookCopyRoot;
Shown programShows;
std::string startFailure;

wxString BookCopy() {
    wxString& root = bookCopyRoot;
    if (!root.empty()) return root;
    const BenchBookSize size;
    const wxString book = BenchBookDataFolder(size);
    root = MakeBenchScratchFolder();
    const wxString copy = root + "Quendrix/";
    wxFileName::Mkdir(copy, 0700);
    CopyBenchFile(BenchBookGeneralFile(book), BenchBookGeneralFile(copy));
    for (const wxString& label : BenchBookYearLabels(size))
        CopyBenchFile(BenchBookYearFile(book, label), BenchBookYearFile(copy, label));
    programShows = Launch("--program", root, {}, startFailure);
    return root;
}

void BM_LaunchToFirstStatement(benchmark::State& state) {
    const wxString root = BookCopy();
    if (!startFailure.empty()) {
        state.SkipWithError(startFailure.c_str());
        for (auto _ : state) {
        }
        return;
    }
    const BenchBookSize size;
    const std::vector<std::string> floorEnv = {
        "QX_STARTUP_ACCOUNT=" + programShows.account.utf8_string(),
        "QX_STARTUP_LATEST=" + programShows.latest.utf8_string(),
        "QX_STARTUP_YEAR_FILE=" +
            BenchBookYearFile(root + "Quendrix/", BenchBookYearLabels(size).back()).utf8_string()};
    std::string failure;
    RunBesideRaw(state, {[&] { return Launch("--program", root, {}, failure).tally; },
                         [&] { return Launch("--toolkit", root, floorEnv, failure).tally; }});
    if (!failure.empty()) state.SkipWithError(failure.c_str());
}
BENCHMARK_BESIDE_RAW(BM_LaunchToFirstStatement)->Iterations(7);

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
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) return RunChild(new ProgramApp, 1, argv);
    if (argc > 1 && std::strcmp(argv[1], "--toolkit") == 0) return RunChild(new ToolkitApp, 1, argv);
    const int code = RunGuiBenchmarks(argc, argv);
    if (!bookCopyRoot.empty()) wxFileName::Rmdir(bookCopyRoot, wxPATH_RMDIR_RECURSIVE);
    return code;
}
