// From launch to the first statement rows painted, on a copy of the 10-year benchmark book, beside
// the floor of any program that shows them: a process that opens a frame of the same size with a
// list of the same size, font and visible columns, and after the same 100 ms start-up timer reads
// the same rows with SQLite alone (the program's page cache) and paints the same last rows. Each turn launches this program again as a child,
// which exits as soon as its list has painted rows, so both figures hold the loading of the
// libraries and the display connection. The two are alternated in one loop, and both children
// report the rows they show, which must be the same.
// A child that meets a modal window (a message the start-up stops on) exits at once with its title
// on stderr, and the benchmark fails.
// QX_STARTUP_TRACE=1 makes each child write its timeline on stderr (see Trace below).
// Run it as  xvfb-run -a -s "-screen 0 1920x1080x24" bench/StartupGuiBench
#include "bench/BenchBook.h"
#include "bench/GuiBenchMain.h"
#include "bench/StatementBenchBook.h"
#include "common/TransactionLines.h"
#include "common/gui/TransactionList.h"
#include "datastore/gui/ProgramWindow.h"
#include "mainframe/gui/Accounts.h"

#include <algorithm>
#include <array>
#include <chrono>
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

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>

extern char** environ;

namespace {

// QX_STARTUP_TRACE set: each child writes its timeline on stderr, in milliseconds from its launch
// (QX_STARTUP_T0, the parent's monotonic clock at the spawn): its top windows' shows and sizes, every
// paint, the timers, the first idle events, its own steps and the rows it painted first.
constexpr int kPaintDeadlineSeconds = 60;

// QX_STARTUP_STAY set: the floor child does not end itself once painted; the benchmark that watches
// it from outside ends it.
bool Staying() {
    static const bool on = std::getenv("QX_STARTUP_STAY") != nullptr;
    return on;
}

bool Tracing() {
    static const bool on = std::getenv("QX_STARTUP_TRACE") != nullptr;
    return on;
}

long long MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void Trace(const wxString& what) {
    if (!Tracing()) return;
    static const long long launch = [] {
        const char* t0 = std::getenv("QX_STARTUP_T0");
        return t0 ? std::atoll(t0) : 0LL;
    }();
    std::fprintf(stderr, "%8.1f  %s\n", static_cast<double>(MonotonicNanoseconds() - launch) / 1e6,
                 what.utf8_str().data());
}

wxString Describe(wxObject* object) {
    if (!object || !object->GetClassInfo()) return "?";
    wxString text = object->GetClassInfo()->GetClassName();
    if (auto* window = wxDynamicCast(object, wxWindow)) text << " '" << window->GetName() << "'";
    return text;
}

// What a child showed: the rows, their sum, the account and the statement's last date.
struct ShownList {
    long rows = 0;
    long long sum = 0;
    wxString account, latest;
};

// How the program's statement list was laid out, for the floor to copy: the frame's size, the
// list's place in it, each column with a width (its position in the statement's cells, its width,
// its title) and the list's font. One line: "W H;x y w h;cell:width:title|cell:width:title…;font".
wxString DescribeLayout(wxListCtrl* list) {
    const wxWindow* frame = wxGetTopLevelParent(list);
    const wxRect place(list->GetPosition(), list->GetSize());
    wxString text = wxString::Format("%d %d;%d %d %d %d;", frame->GetSize().x, frame->GetSize().y, place.x,
                                     place.y, place.width, place.height);
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        if (list->GetColumnWidth(c) <= 0) continue;
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        text << c << ":" << list->GetColumnWidth(c) << ":" << item.GetText() << "|";
    }
    return text << ";" << list->GetFont().GetNativeFontInfoDesc();
}

// The end of a paint cycle of the toolkit (GTK's frame clock "after-paint"), when what was drawn has
// gone to the display connection. The phase is asked for, so that a paint made outside a cycle (an
// explicit Update) is followed by one too. Looked up at run time, so the benchmarks need no toolkit
// headers; false where there is no such clock.
bool CallAfterThePaintCycle(wxWindow* topLevel, void (*callback)(void*, void*), void* data) {
    using FrameClockOf = void* (*)(void*);
    using ConnectSignal = unsigned long (*)(void*, const char*, void (*)(void*, void*), void*, void*, int);
    using RequestPhase = void (*)(void*, int);
    constexpr int kAfterPaintPhase = 1 << 6; // GDK_FRAME_CLOCK_PHASE_AFTER_PAINT
    static auto frameClockOf = reinterpret_cast<FrameClockOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_frame_clock"));
    static auto connect = reinterpret_cast<ConnectSignal>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    static auto request = reinterpret_cast<RequestPhase>(dlsym(RTLD_DEFAULT, "gdk_frame_clock_request_phase"));
    if (!frameClockOf || !connect || !request || !topLevel->GetHandle()) return false;
    void* clock = frameClockOf(topLevel->GetHandle());
    if (!clock || connect(clock, "after-paint", callback, data, nullptr, 0) == 0) return false;
    request(clock, kAfterPaintPhase);
    return true;
}

void FlushDisplay() {
    using DefaultDisplay = void* (*)();
    using Flush = void (*)(void*);
    static auto display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "gdk_display_flush"));
    if (display && flush && display()) flush(display());
}

// Both children end the same way: at the end of the paint cycle in which their list first drew rows.
// A virtual list asks for the lines in view to be cached (wxEVT_LIST_CACHE_HINT) just before it draws
// them, and only once it knows where they go: an earlier paint draws its header alone.
class ChildApp : public wxApp {
public:
    ChildApp() {
        // A start-up that never paints a row (a statement without rows, a window closed on the way)
        // fails the benchmark instead of keeping it waiting.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(kPaintDeadlineSeconds));
            std::fprintf(stderr, "benchmark stopped: no statement row painted within %d s\n", kPaintDeadlineSeconds);
            std::fflush(stderr);
            std::_Exit(4);
        }).detach();
    }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_LIST_CACHE_HINT && !m_ending && !Staying() && ShownListControl() &&
            event.GetEventObject() == ShownListControl()) {
            m_ending = true;
            const auto& hint = static_cast<wxListEvent&>(event);
            Trace(wxString::Format("rows %ld to %ld being painted", hint.GetCacheFrom(), hint.GetCacheTo()));
            wxWindow* frame = wxGetTopLevelParent(ShownListControl());
            if (!CallAfterThePaintCycle(
                    frame, [](void*, void* app) { static_cast<ChildApp*>(app)->ExitPainted(); }, this))
                CallAfter([this] { ExitPainted(); });
        }
        if (Tracing()) TraceEvent(event);
        return -1;
    }

protected:
    virtual wxListCtrl* ShownListControl() const = 0;
    virtual ShownList Shown() const = 0;

private:
    [[noreturn]] void ExitPainted() {
        FlushDisplay();
        Trace("painted");
        wxListCtrl* list = ShownListControl();
        const wxString layout = DescribeLayout(list);
        Trace(wxString::Format("%d per page, layout ", list->GetCountPerPage()) + layout);
        const ShownList shown = Shown();
        if (const char* report = std::getenv("QX_STARTUP_REPORT")) {
            if (std::FILE* f = std::fopen(report, "w")) {
                std::fprintf(f, "%ld\n%lld\n%s\n%s\n%s\n", shown.rows, shown.sum, shown.account.utf8_str().data(),
                             shown.latest.utf8_str().data(), layout.utf8_str().data());
                std::fclose(f);
            }
        }
        _exit(0);
    }

    void TraceEvent(wxEvent& event) {
        const wxEventType type = event.GetEventType();
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        const bool topLevel = window && window->IsTopLevel();
        wxString what;
        if (type == wxEVT_PAINT)
            what = "paint";
        else if (type == wxEVT_TIMER)
            what = "timer";
        else if (type == wxEVT_SHOW && topLevel)
            what = static_cast<wxShowEvent&>(event).IsShown() ? "show" : "hide";
        else if (type == wxEVT_SIZE && topLevel)
            what = wxString::Format("size %dx%d", window->GetSize().x, window->GetSize().y);
        else if (type == wxEVT_IDLE && topLevel && m_idles < 8) {
            ++m_idles;
            what = "idle";
        }
        if (!what.empty()) Trace(what + " " + Describe(event.GetEventObject()));
    }

    bool m_ending = false;
    int m_idles = 0;
};

// The program as its application object starts it: its frame's own start-up timer runs the start-up
// sequence, which shows the statement.
class ProgramApp : public ChildApp {
public:
    bool OnInit() override {
        Trace("OnInit");
        FailOnModalWindows();
        m_frame = ShowProgramWindow();
        if (!m_frame) std::abort();
        Trace("frame shown");
        return true;
    }

protected:
    wxListCtrl* ShownListControl() const override { return m_frame ? m_frame->StatementList : nullptr; }
    ShownList Shown() const override {
        const StatementModel& statement = m_frame->Statement();
        return {statement.TransactionLineCount(), statement.DebitTotal() + statement.CreditTotal(),
                m_frame->DisplayedAccount, m_frame->PendingCutoffDate};
    }

private:
    Accounts* m_frame = nullptr;
};

// The colours of the statement's rows (past and future, alternating), as the program paints them
// and the floor too: seeing one of them on screen is seeing a row painted.
const TransactionRowColours kRowColours;

// The floor's list: the rows' texts as SQLite gave them, made into the toolkit's strings only for
// the rows in view, as the program's list does.
class FloorList : public wxListCtrl {
public:
    FloorList(wxWindow* parent, const wxPoint& position, const wxSize& size)
        : wxListCtrl(parent, wxID_ANY, position, size, wxLC_REPORT | wxLC_VIRTUAL | wxLC_VRULES) {}
    std::vector<int> shownCells;    // per list column, the statement list's cell it shows
    std::vector<std::string> cells; // row by row, shownCells.size() a row

protected:
    wxString OnGetItemText(long item, long column) const override {
        return wxString::FromUTF8(cells[static_cast<size_t>(item) * shownCells.size() + static_cast<size_t>(column)]);
    }
    // The statement's row colours, alternating (the program tells past from future rows too).
    wxItemAttr* OnGetItemAttr(long item) const override { return item % 2 == 0 ? &m_even : &m_odd; }

private:
    mutable wxItemAttr m_even{wxNullColour, wxColour(kRowColours.pastEven.red, kRowColours.pastEven.green, kRowColours.pastEven.blue), wxNullFont};
    mutable wxItemAttr m_odd{wxNullColour, wxColour(kRowColours.pastOdd.red, kRowColours.pastOdd.green, kRowColours.pastOdd.blue), wxNullFont};
};

// The floor: a frame of the program's size, with a list of its statement list's size, columns and
// font where the program has it, the statement's rows read by SQLite alone, the last ones in view.
// The rows are read once the same 100 ms start-up timer as the program's has run out, started as
// the program starts its own: with the frame, before it is shown.
class ToolkitApp : public ChildApp {
public:
    bool OnInit() override {
        Trace("OnInit");
        FailOnModalWindows();
        const std::vector<wxString> parts = Split(wxString::FromUTF8(std::getenv("QX_STARTUP_LAYOUT")), ";");
        if (parts.size() < 3) std::abort();
        long frameWidth = 0, frameHeight = 0, x = 0, y = 0, width = 0, height = 0;
        const std::vector<wxString> frameSize = Split(parts[0], " "), place = Split(parts[1], " ");
        if (frameSize.size() != 2 || place.size() != 4 || !frameSize[0].ToLong(&frameWidth) ||
            !frameSize[1].ToLong(&frameHeight) || !place[0].ToLong(&x) || !place[1].ToLong(&y) ||
            !place[2].ToLong(&width) || !place[3].ToLong(&height))
            std::abort();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quendrix", wxPoint(0, 0), wxSize(frameWidth, frameHeight));
        // A frame stretches a single child over its whole client area: the panel takes that, the list
        // keeps the program's place.
        auto* panel = new wxPanel(frame);
        m_list = new FloorList(panel, wxPoint(x, y), wxSize(width, height));
        for (const wxString& column : Split(parts[2], "|")) {
            const std::vector<wxString> fields = Split(column, ":");
            long cell = 0, columnWidth = 0;
            if (fields.size() < 3 || !fields[0].ToLong(&cell) || !fields[1].ToLong(&columnWidth)) std::abort();
            m_list->AppendColumn(fields[2], wxLIST_FORMAT_LEFT, static_cast<int>(columnWidth));
            m_list->shownCells.push_back(static_cast<int>(cell));
        }
        if (parts.size() > 3) {
            wxFont font;
            if (font.SetNativeFontInfo(parts[3])) m_list->SetFont(font);
        }
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowRows(); });
        m_timer.Start(100, wxTIMER_ONE_SHOT);
        frame->Show(true);
        Trace("frame shown");
        return true;
    }

private:
    void ShowRows() {
        const wxString account = wxString::FromUTF8(std::getenv("QX_STARTUP_ACCOUNT"));
        const wxString latest = wxString::FromUTF8(std::getenv("QX_STARTUP_LATEST"));
        const wxString year = wxString::FromUTF8(std::getenv("QX_STARTUP_YEAR_FILE"));
        sqlite3* db = OpenRawSqlite(year);
        const std::string sql = RawStatementSql({account}, latest, kDefaultStatementOrderTail);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        long long sum = 0;
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int cell : m_list->shownCells) {
                const char* text = reinterpret_cast<const char*>(RawStatementCellText(st, cell));
                m_list->cells.emplace_back(text ? text : "");
            }
            sum += sqlite3_column_int64(st, kRawStatementAmountColumn);
            ++rows;
        }
        sqlite3_finalize(st);
        m_list->SetItemCount(rows);
        if (rows > 0) m_list->EnsureVisible(rows - 1);
        Trace("rows read");
        m_shown = {rows, sum, account, latest};
    }

protected:
    wxListCtrl* ShownListControl() const override { return m_list; }
    ShownList Shown() const override { return m_shown; }

private:
    static std::vector<wxString> Split(const wxString& text, const wxString& separator) {
        std::vector<wxString> parts;
        wxStringTokenizer tokens(text, separator, wxTOKEN_RET_EMPTY);
        while (tokens.HasMoreTokens())
            parts.push_back(tokens.GetNextToken());
        if (!parts.empty() && parts.back().empty()) parts.pop_back();
        return parts;
    }

    FloorList* m_list = nullptr;
    wxTimer m_timer;
    ShownList m_shown;
};

int RunChild(wxApp* app, int argc, char** argv) {
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}

// What a child showed, and, from the program, how its list was laid out.
struct Shown {
    ReadTally tally;
    wxString account, latest;
    std::string layout;
};

// The environment of a child: this one's, with the drive, the language and `extra`.
std::vector<std::string> ChildEnvironment(const wxString& driveRoot, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QUENDRIX_DRIVES=", 16) != 0 && std::strncmp(*e, "LANG=", 5) != 0 &&
            std::strncmp(*e, "LC_ALL=", 7) != 0)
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

// Launches this program in the given mode and waits for it. A child that fails (a modal window met,
// exit code 3) fails the benchmark.
Shown Launch(const char* mode, const wxString& driveRoot, const std::vector<std::string>& extraEnv,
             std::string& failure) {
    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string report = (driveRoot + "startup-report.txt").utf8_string();
    std::remove(report.c_str());
    std::vector<std::string> extra = extraEnv;
    extra.insert(extra.begin(), "QX_STARTUP_REPORT=" + report);
    extra.push_back("QX_STARTUP_T0=" + std::to_string(MonotonicNanoseconds()));
    std::vector<std::string> env = ChildEnvironment(driveRoot, extra);
    std::vector<char*> envp = Pointers(env);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};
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

// A copy of the book, since the program writes at its first opening (the most used third parties,
// the recorded version); one untimed start does those writes and tells which statement it shows and
// how.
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
        "QX_STARTUP_LAYOUT=" + programShows.layout,
        "QX_STARTUP_YEAR_FILE=" +
            BenchBookYearFile(root + "Quendrix/", BenchBookYearLabels(size).back()).utf8_string()};
    std::string failure;
    RunBesideRaw(state, {[&] { return Launch("--program", root, {}, failure).tally; },
                         [&] { return Launch("--toolkit", root, floorEnv, failure).tally; }});
    if (!failure.empty()) state.SkipWithError(failure.c_str());
}
// Eleven pairs: a launch swings by tens of milliseconds with the machine's load, and the median of
// seven moved by 50 ms between two runs.
BENCHMARK_BESIDE_RAW(BM_LaunchToFirstStatement)->Iterations(11);

// Watching a launch from outside the process, as a user's eyes do: the display server is asked, every
// millisecond, for the child's top window (the one its process id names) and for one column of its
// pixels through the middle; the launch ends when that column first shows a statement row's colour.
// Nothing runs inside the child to tell when it is done, so the real executable is launched as it
// ships, and the floor's child is the one above (kept up until it is ended: QX_STARTUP_STAY).
class OutsideWatch {
public:
    OutsideWatch() : m_display(XOpenDisplay(nullptr)) {
        if (m_display) m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", True);
        for (const RgbColour& c : {kRowColours.futureSecond, kRowColours.future, kRowColours.pastEven, kRowColours.pastOdd})
            m_rowColours.push_back((static_cast<unsigned long>(c.red) << 16) | (static_cast<unsigned long>(c.green) << 8) | c.blue);
    }
    ~OutsideWatch() {
        if (m_display) XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display && m_pidAtom != None; }

    struct Seen {
        double mappedMs = -1; // the child's first top window on screen
        double rowMs = -1;    // a statement row's colour in it
    };

    // Launches `argv` with `envp`, watches until a row is seen (or `limitSeconds` pass), then ends the
    // child. Times from the spawn.
    Seen Launch(char* const argv[], char* const envp[], double limitSeconds = 60) {
        Seen seen;
        const long long start = MonotonicNanoseconds();
        const auto elapsedMs = [&] { return static_cast<double>(MonotonicNanoseconds() - start) / 1e6; };
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp) != 0) return seen;
        Window window = 0;
        while (elapsedMs() < limitSeconds * 1000) {
            if (!window) {
                window = TopWindowOf(pid);
                if (window) seen.mappedMs = elapsedMs();
            }
            if (window && ShowsARow(window)) {
                seen.rowMs = elapsedMs();
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return seen; // ended on its own: a failure
            usleep(1000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return seen;
    }

private:
    // The viewable top window whose _NET_WM_PID is the child's, the largest when there are several.
    Window TopWindowOf(pid_t pid) {
        Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        long largest = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, children[i], m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
                    long(attributes.width) * attributes.height > largest) {
                    largest = long(attributes.width) * attributes.height;
                    found = children[i];
                }
            }
            if (data) XFree(data);
        }
        if (children) XFree(children);
        return found;
    }

    // One column of pixels through the middle of the window: does it hold a row's colour?
    bool ShowsARow(Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable) return false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XImage* image = XGetImage(m_display, window, attributes.width / 2, 0, 1, static_cast<unsigned>(attributes.height),
                                  AllPlanes, ZPixmap);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        if (!image) return false;
        bool row = false;
        for (int y = 0; y < attributes.height && !row; ++y) {
            const unsigned long pixel = XGetPixel(image, 0, y) & 0xFFFFFF;
            row = std::find(m_rowColours.begin(), m_rowColours.end(), pixel) != m_rowColours.end();
        }
        XDestroyImage(image);
        return row;
    }

    Display* m_display;
    Atom m_pidAtom = None;
    std::vector<unsigned long> m_rowColours;
};

// The program as it ships (the executable built beside the benchmarks), launched and watched from
// outside until its first statement row is on screen, beside the floor watched the same way; both
// alternated in one loop. The counters give both sides' time to their window on screen
// ("ours_mapped_ms", "floor_mapped_ms", medians).
void BM_LaunchWatchedFromOutside(benchmark::State& state) {
    const wxString root = BookCopy();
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
    const BenchBookSize size;
    std::vector<std::string> programEnv = ChildEnvironment(root, {});
    std::vector<std::string> floorEnv = ChildEnvironment(
        root, {"QX_STARTUP_STAY=1", "QX_STARTUP_ACCOUNT=" + programShows.account.utf8_string(),
               "QX_STARTUP_LATEST=" + programShows.latest.utf8_string(), "QX_STARTUP_LAYOUT=" + programShows.layout,
               "QX_STARTUP_YEAR_FILE=" +
                   BenchBookYearFile(root + "Quendrix/", BenchBookYearLabels(size).back()).utf8_string()});
    std::vector<char*> programEnvp = Pointers(programEnv), floorEnvp = Pointers(floorEnv);
    std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    std::string toolkit = "--toolkit";
    char* programArgv[] = {program.data(), nullptr};
    char* floorArgv[] = {self.data(), toolkit.data(), nullptr};
    std::vector<double> oursMapped, floorMapped;
    // What each side gives the check: one row seen, or none.
    const auto turn = [&](char* const* argv, char* const* envp, std::vector<double>& mapped) {
        const OutsideWatch::Seen seen = watch.Launch(argv, envp);
        if (seen.mappedMs >= 0) mapped.push_back(seen.mappedMs);
        return ReadTally{seen.rowMs >= 0 ? 1 : 0, 0};
    };
    RunBesideRaw(state, {[&] { return turn(programArgv, programEnvp.data(), oursMapped); },
                         [&] { return turn(floorArgv, floorEnvp.data(), floorMapped); }});
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? -1.0 : values[values.size() / 2];
    };
    state.counters["ours_mapped_ms"] = median(oursMapped);
    state.counters["floor_mapped_ms"] = median(floorMapped);
    if (state.counters.count("ours_med_ms") && !state.error_occurred() && state.counters["rows"] < 1)
        state.SkipWithError("no statement row seen on screen");
}
// Eleven pairs, as above.
BENCHMARK_BESIDE_RAW(BM_LaunchWatchedFromOutside)->Iterations(11);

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
    if (argc > 1 && std::strcmp(argv[1], "--toolkit") == 0) return RunChild(new ToolkitApp, 1, argv);
    const int code = RunGuiBenchmarks(argc, argv);
    if (!bookCopyRoot.empty()) wxFileName::Rmdir(bookCopyRoot, wxPATH_RMDIR_RECURSIVE);
    return code;
}
