// From launch to the first statement painted, on a copy of the 10-year benchmark book, beside the
// toolkit's own start: a process that shows an empty frame with a list and paints it. Each
// iteration launches this program again as a child, which exits as soon as its window is painted,
// so both figures hold the loading of the libraries and the display connection.
// Run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StartupGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "common/gui/TransactionList.h"
#include "datastore/gui/ProgramWindow.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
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

extern char** environ;

namespace {

// The window is on the screen with its content drawn: the run ends here.
[[noreturn]] void ExitPainted(wxWindow* window, int listLines) {
    window->Refresh();
    window->Update();
    if (std::getenv("QX_STARTUP_REPORT")) std::fprintf(stderr, "statement lines: %d\n", listLines);
    std::fflush(stderr);
    _exit(0);
}

// As the program's application object starts the frame; the frame's own start-up timer then runs
// the start-up sequence, after which the statement is painted.
class ProgramApp : public wxApp {
public:
    bool OnInit() override {
        Accounts* frame = ShowProgramWindow();
        if (!frame) std::abort();
        frame->Bind(
            wxEVT_TIMER,
            [frame](wxTimerEvent&) {
                frame->RunStartupSequence();
                ExitPainted(frame, frame->StatementList ? frame->StatementList->GetItemCount() : 0);
            },
            frameid::StartupTimer);
        return true;
    }
};

class ToolkitApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quendrix", wxPoint(0, 0), wxSize(1600, 900));
        auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (const char* column : {"Date", "Third party", "Debit", "Credit", "Category", "Note"})
            list->AppendColumn(column);
        frame->Show(true);
        CallAfter([frame] { ExitPainted(frame, 0); });
        return true;
    }
};

int RunChild(wxApp* app, int argc, char** argv) {
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

// Launches this program in the given mode and waits for it: the time from launch to painted.
double LaunchSeconds(const char* mode, const wxString& driveRoot) {
    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUENDRIX_DRIVES=", 16) != 0 && std::strncmp(*e, "LANG=", 5) != 0 &&
            std::strncmp(*e, "LC_ALL=", 7) != 0)
            env.emplace_back(*e);
    env.push_back("QUENDRIX_DRIVES=C=" + driveRoot.utf8_string());
    env.push_back("LANG=C");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};
    return MedianSeconds(
        [&] {
            pid_t pid;
            if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) std::abort();
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
        },
        1);
}

// A copy of the book, since the program writes at its first opening (the most used third parties,
// the recorded version); one untimed start does those writes.
wxString bookCopyRoot;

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
    wxSetEnv("QX_STARTUP_REPORT", "1");
    LaunchSeconds("--program", root);
    wxUnsetEnv("QX_STARTUP_REPORT");
    return root;
}

void BM_LaunchToFirstStatement(benchmark::State& state) {
    const wxString root = BookCopy();
    for (auto _ : state)
        state.SetIterationTime(LaunchSeconds("--program", root));
    SetRawSeconds(state, MedianSeconds([&] { LaunchSeconds("--toolkit", root); }, 5));
}
BENCHMARK(BM_LaunchToFirstStatement)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LaunchEmptyFrameWithList(benchmark::State& state) {
    const wxString root = BookCopy();
    for (auto _ : state)
        state.SetIterationTime(LaunchSeconds("--toolkit", root));
}
BENCHMARK(BM_LaunchEmptyFrameWithList)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What the start-up paid before the help book was read on first use.
void BM_ReadHelpBook(benchmark::State& state) {
    static bool handler = false;
    if (!handler) wxFileSystem::AddHandler(new wxArchiveFSHandler);
    handler = true;
    const wxString book =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/../en/en_US.zip";
    for (auto _ : state) {
        wxHtmlHelpController help(wxHF_DEFAULT_STYLE);
        wxLogNull quiet;
        if (!help.AddBook(wxFileName(book))) state.SkipWithError("no help book beside the program");
    }
}
BENCHMARK(BM_ReadHelpBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--program") == 0) return RunChild(new ProgramApp, 1, argv);
    if (argc > 1 && std::strcmp(argv[1], "--toolkit") == 0) return RunChild(new ToolkitApp, 1, argv);
    const int code = RunGuiBenchmarks(argc, argv);
    if (!bookCopyRoot.empty()) wxFileName::Rmdir(bookCopyRoot, wxPATH_RMDIR_RECURSIVE);
    return code;
}
