// Entry point of the GUI tests: one wxApp for the whole binary, on the Xvfb display that CTest
// starts for each suite. Listing the tests needs no display.
#include "common/gui/PaintedTexts.h"
#include "tests/support/WxAssert.h"
#include "tests/support/gui/DisplayState.h"
#include "tests/support/gui/ModalWatchdog.h"
#include "tests/support/gui/ToolkitAnimations.h"
#include "tests/support/gui/Waits.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <glib.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/image.h>
#include <wx/log.h>

namespace {

std::vector<std::string> g_displaysNotReset;

// The cases share the process, whatever suite each belongs to: each starts on a screen without
// the windows of the case before, with their pending deletions done, and on the display as the
// process found it (focus, pointer, grabs, keys held), so that it gives the answer it gives alone.
class FreshScreen : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        while (!wxTopLevelWindows.empty()) {
            wxWindow* window = wxTopLevelWindows.GetFirst()->GetData();
            if (!window->IsBeingDeleted()) window->Destroy();
            wxTheApp->ProcessIdle(); // deletes what was destroyed
            // A window that refused to go would stop the loop: leave it to the process's end.
            if (!wxTopLevelWindows.empty() && wxTopLevelWindows.GetFirst()->GetData() == window) break;
        }
        wxTheApp->ProcessPendingEvents();
        const std::string left = ResetDisplayState();
        // What the reset brought (the pointer's leaving, the focus's moving) is handled here, not in
        // the next case.
        PumpPending(2000);
        if (!left.empty()) {
            const std::string text = std::string("after ") + test.test_suite_name() + "." + test.name() + ": " + left;
            std::fprintf(stderr, "display not reset %s\n", text.c_str());
            g_displaysNotReset.push_back(text);
        }
    }
};

// A toolkit warning or critical fails the case that caused it, by name; one outside any case
// (start-up, exit) fails the run. QX_FAIL_ON_TOOLKIT_MESSAGES=0 only counts and prints them, to
// look into a new one without stopping the suite.
bool FailOnToolkitMessages() {
    const char* setting = std::getenv("QX_FAIL_ON_TOOLKIT_MESSAGES");
    return !setting || std::strcmp(setting, "0") != 0;
}

std::vector<std::string> g_toolkitMessagesOutsideCases;
int g_toolkitMessageCount = 0;

void ReportToolkitMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    ++g_toolkitMessageCount;
    if (!FailOnToolkitMessages()) return;
    if (::testing::UnitTest::GetInstance()->current_test_info()) {
        // The window last opened is most often the one being drawn.
        wxString window;
        for (wxWindow* top : wxTopLevelWindows)
            if (top->IsShown()) window = top->GetLabel().empty() ? top->GetName() : top->GetLabel();
        ADD_FAILURE() << "toolkit message: " << text << " (window: " << window.utf8_string() << ")";
    }
    else
        g_toolkitMessagesOutsideCases.push_back(text);
}

bool IsToolkitDomain(const char* domain) {
    return domain && (std::strcmp(domain, "Gtk") == 0 || std::strcmp(domain, "Gdk") == 0);
}

// GTK logs through the structured writer; messages of the older g_log path reach the handler.
GLogWriterOutput WriteToolkitMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        const char* domain = nullptr;
        const char* message = nullptr;
        for (gsize i = 0; i < count; ++i) {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
            if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
        }
        if (IsToolkitDomain(domain)) {
            ReportToolkitMessage(std::string(domain) +
                                 ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL **: " : "-WARNING **: ") +
                                 (message ? message : ""));
            return G_LOG_WRITER_HANDLED;
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

void OnToolkitMessage(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    ReportToolkitMessage(std::string(domain ? domain : "") +
                         ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL **: " : "-WARNING **: ") +
                         (message ? message : ""));
}

void CatchToolkitMessages() {
    g_log_set_writer_func(WriteToolkitMessage, nullptr, nullptr);
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_FLAG_RECURSION);
    for (const char* domain : {"Gtk", "Gdk"})
        g_log_set_handler(domain, levels, OnToolkitMessage, nullptr);
}

// The toolkit keeps its user data folder (where a file chooser lists the recently used files) for
// the whole process, read once from the environment: a case's temporary home is gone when the
// next case runs. The run gets its own folders, and settings in memory (no session bus here).
std::string UseOwnUserFolders() {
    char folder[] = "/tmp/qx-gui-user-XXXXXX";
    if (!mkdtemp(folder)) return std::string();
    const std::string root = folder;
    for (const char* name : {"XDG_DATA_HOME"}) {
        const std::string path = root + "/" + name;
        wxFileName::Mkdir(wxString::FromUTF8(path), 0700, wxPATH_MKDIR_FULL);
        setenv(name, path.c_str(), 1);
    }
    setenv("GSETTINGS_BACKEND", "memory", 1);
    return root;
}

// Once every case has ended, the toolkit's teardown must not hold the run until ctest's time limit
// and lose the cases' verdict with it: should it not end within `seconds`, it says where it was and
// the process ends with that verdict.
volatile sig_atomic_t g_casesVerdict = 0;

void OnTeardownTooLong(int) {
    static const char text[] = "the toolkit's teardown after the last case did not end in time; it was at:\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    _exit(g_casesVerdict);
}

void BoundTeardown(int seconds, int verdict) {
    g_casesVerdict = verdict;
    // The first call loads what backtrace needs: the handler then allocates nothing.
    void* frame[1];
    (void)backtrace(frame, 1);
    std::signal(SIGALRM, OnTeardownTooLong);
    alarm(static_cast<unsigned>(seconds));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const std::string userFolders = UseOwnUserFolders();
    CatchToolkitMessages();
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no X display? use xvfb-run -a\n");
        return 2;
    }
    // Every case sees only what the program draws: no frame of the toolkit's own comes later.
    StopToolkitAnimations();
    // The layout checks read where the windows that draw their own texts put them.
    PaintedTexts::KeepPaintedTexts();
    // A modal window that nothing answers fails its case by name within seconds.
    WatchModalWindows(15000);
    InstallGTestAssertHandler();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    wxTheApp->CallOnInit();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshScreen);
    int rc = RUN_ALL_TESTS();
    BoundTeardown(30, g_displaysNotReset.empty() ? rc : 1);
    wxTheApp->OnExit();
    wxEntryCleanup();
    alarm(0);
    if (!userFolders.empty()) wxFileName::Rmdir(wxString::FromUTF8(userFolders), wxPATH_RMDIR_RECURSIVE);
    if (g_toolkitMessageCount > 0)
        std::fprintf(stderr, "%d toolkit warnings or criticals in this run\n", g_toolkitMessageCount);
    for (const std::string& text : g_toolkitMessagesOutsideCases)
        std::fprintf(stderr, "toolkit message outside the cases: %s\n", text.c_str());
    // A case after one whose display could not be reset may give another answer than alone.
    for (const std::string& text : g_displaysNotReset)
        std::fprintf(stderr, "display not reset %s\n", text.c_str());
    if (!g_displaysNotReset.empty()) return 1;
    return g_toolkitMessagesOutsideCases.empty() || !FailOnToolkitMessages() ? rc : 1;
}
