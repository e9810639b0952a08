// What a user sees of a start, picture by picture: launches a program as it ships, takes a picture of
// the whole screen at a fixed pace (every 100 ms by default) until it ends or the time runs out, and
// writes beside each picture which top windows of the program were on screen, with their titles and
// sizes. Another program may hold a file's read lock (a read transaction, as a backup or the user's
// own sqlite3 holds it) from before the launch for a given time, and a close may be asked of the
// program's main window (the window manager's close request) at a given time after the launch. The
// pictures show whether the please-wait box is up within its delay, and whether it says the program
// will close once a close was asked for.
//
// A command may be run as the user runs it once the program is up: keys typed (`--keys-at`, e.g.
// "alt+m,w,u" for Management > New year > Update) and a click at a point of the main window
// (`--click-at`, from its top left corner), with the lock taken only then (`--lock-at`), and of the
// kind given (`--lock-kind`: read, write or exclusive). `--answer TITLE` types Return into the first
// window of that title besides the main one (the command's report; "" for the toolkit's message
// boxes, which have none) once it is up, and notes when.
//
//     WaitCapture [--every MS] [--for MS] [--read-lock FILE --lock-ms MS] [--lock-at MS] [--lock-kind KIND]
//                 [--close-at MS] [--keys-at MS KEYS] [--click-at MS DX,DY] [--answer TITLE] OUTDIR PROGRAM...
//
// The pictures are written as OUTDIR/shot-NNNNN.ppm (half the screen's size; scripts/capture-waits.sh
// turns them into PNG files), their times and windows in OUTDIR/timeline.txt, in milliseconds from
// the launch. Runs under an X server (xvfb-run).
#include "bench/WindowTitle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long Nanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct TopWindow {
    Window id;
    std::string title;
    int width, height;
};

// The viewable top windows whose _NET_WM_PID is the child's, in stacking order.
std::vector<TopWindow> TopWindowsOf(Display* display, pid_t pid) {
    std::vector<TopWindow> found;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", 1);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!pidAtom || !XQueryTree(display, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, 0, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == 0 &&
            data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found.push_back({children[i], WindowTitle(display, children[i]), attributes.width, attributes.height});
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// The whole screen at half its size, as a binary PPM.
void SaveScreen(Display* display, const std::string& path) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return;
    const int w = attributes.width / 2, h = attributes.height / 2;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x * 2, y * 2);
            unsigned char* out = &pixels[(static_cast<size_t>(y) * w + x) * 3];
            out[0] = (p >> 16) & 0xFF;
            out[1] = (p >> 8) & 0xFF;
            out[2] = p & 0xFF;
        }
    XDestroyImage(image);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", w, h);
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

// What a window manager sends when the user clicks a window's close box.
void RequestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", 0));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, 0, NoEventMask, &event);
    XFlush(display);
}

// Types the keys through the XTest extension, as a keyboard does: "alt+m,w,u", each key an X key
// symbol's name, with "alt+" or "ctrl+" held for it.
void TypeKeys(Display* display, const std::string& keys) {
    size_t from = 0;
    while (from <= keys.size()) {
        const size_t comma = keys.find(',', from);
        std::string key = keys.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? keys.size() + 1 : comma + 1;
        KeyCode modifier = 0;
        if (key.rfind("alt+", 0) == 0) {
            modifier = XKeysymToKeycode(display, XK_Alt_L);
            key = key.substr(4);
        } else if (key.rfind("ctrl+", 0) == 0) {
            modifier = XKeysymToKeycode(display, XK_Control_L);
            key = key.substr(5);
        }
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
        if (!code) continue;
        if (modifier) XTestFakeKeyEvent(display, modifier, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (modifier) XTestFakeKeyEvent(display, modifier, False, CurrentTime);
        XSync(display, False);
        // The toolkit opens a menu between two keys.
        if (from <= keys.size()) usleep(150000);
    }
}

void ClickAt(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// A child that holds the file's lock (a read transaction; a write one for "write"; an exclusive one,
// which keeps even readers out, for "exclusive") for `ms`, then ends; the parent goes on once it
// holds it.
pid_t HoldLock(const std::string& file, int ms, const std::string& kind) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        const char* begin = kind == "exclusive" ? "BEGIN EXCLUSIVE"
                            : kind == "write"   ? "BEGIN IMMEDIATE"
                                                : "BEGIN; SELECT COUNT(*) FROM sqlite_master";
        const bool held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = held ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        if (held) usleep(static_cast<useconds_t>(ms) * 1000);
        _exit(held ? 0 : 1);
    }
    close(ready[1]);
    char answer = '0';
    if (read(ready[0], &answer, 1) != 1 || answer != '1') {
        std::fprintf(stderr, "the lock on %s could not be taken\n", file.c_str());
        std::exit(1);
    }
    close(ready[0]);
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    int everyMs = 100, forMs = 15000, lockMs = 0, closeAtMs = -1, lockAtMs = -1, keysAtMs = -1, clickAtMs = -1;
    int clickX = 0, clickY = 0;
    std::string lockFile, lockKind = "read", keys, answer;
    bool answers = false;
    int a = 1;
    for (; a < argc && std::strncmp(argv[a], "--", 2) == 0; a += 2) {
        if (a + 1 >= argc) break;
        const std::string option = argv[a];
        if (option == "--every") everyMs = std::atoi(argv[a + 1]);
        else if (option == "--for") forMs = std::atoi(argv[a + 1]);
        else if (option == "--read-lock") lockFile = argv[a + 1];
        else if (option == "--lock-ms") lockMs = std::atoi(argv[a + 1]);
        else if (option == "--close-at") closeAtMs = std::atoi(argv[a + 1]);
        else if (option == "--lock-at") lockAtMs = std::atoi(argv[a + 1]);
        else if (option == "--lock-kind") lockKind = argv[a + 1];
        else if (option == "--answer") {
            answer = argv[a + 1];
            answers = true;
        }
        else if (option == "--keys-at" || option == "--click-at") {
            if (a + 2 >= argc) break;
            const int at = std::atoi(argv[a + 1]);
            if (option == "--keys-at") {
                keysAtMs = at;
                keys = argv[a + 2];
            } else {
                clickAtMs = at;
                std::sscanf(argv[a + 2], "%d,%d", &clickX, &clickY);
            }
            ++a;
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (argc - a < 2) {
        std::fprintf(stderr, "usage: %s [--every MS] [--for MS] [--read-lock FILE --lock-ms MS] [--close-at MS] "
                             "OUTDIR PROGRAM...\n",
                     argv[0]);
        return 2;
    }
    const std::string out = argv[a];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // Another program's connection that keeps the files' read lock is of no interest to the pictures:
    // no window of its own.
    pid_t locker = lockFile.empty() || lockAtMs >= 0 ? -1 : HoldLock(lockFile, lockMs, lockKind);
    std::FILE* timeline = std::fopen((out + "/timeline.txt").c_str(), "w");
    if (!timeline) return 1;
    const long long start = Nanoseconds();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[a + 1], nullptr, nullptr, argv + a + 1, environ) != 0) return 1;
    const auto elapsedMs = [start] { return static_cast<double>(Nanoseconds() - start) / 1e6; };
    if (locker > 0)
        std::fprintf(timeline, "0 %s lock held on %s for %d ms\n", lockKind.c_str(), lockFile.c_str(), lockMs);
    bool closeAsked = false, ended = false, typed = false, clicked = false, answered = false;
    for (int shot = 0; elapsedMs() < forMs; ++shot) {
        const double due = static_cast<double>(shot) * everyMs;
        while (elapsedMs() < due)
            usleep(500);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(timeline, "%.0f program ended\n", elapsedMs());
            ended = true;
            break;
        }
        const std::vector<TopWindow> windows = TopWindowsOf(display, pid);
        if (locker < 0 && !lockFile.empty() && lockAtMs >= 0 && elapsedMs() >= lockAtMs) {
            locker = HoldLock(lockFile, lockMs, lockKind);
            std::fprintf(timeline, "%.0f %s lock held on %s for %d ms\n", elapsedMs(), lockKind.c_str(),
                         lockFile.c_str(), lockMs);
        }
        if (!typed && keysAtMs >= 0 && elapsedMs() >= keysAtMs && !windows.empty()) {
            typed = true;
            std::fprintf(timeline, "%.0f keys %s\n", elapsedMs(), keys.c_str());
            TypeKeys(display, keys);
        }
        if (!clicked && clickAtMs >= 0 && elapsedMs() >= clickAtMs && !windows.empty()) {
            const TopWindow* main = &windows.front();
            for (const TopWindow& w : windows)
                if (w.width * w.height > main->width * main->height) main = &w;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, main->id, DefaultRootWindow(display), clickX, clickY, &x, &y, &child);
            clicked = true;
            ClickAt(display, x, y);
            std::fprintf(timeline, "%.0f click at %d,%d of \"%s\"\n", elapsedMs(), clickX, clickY, main->title.c_str());
        }
        if (!answered && answers)
            for (const TopWindow& w : windows)
                if (w.title == answer && &w != &windows.front() && w.width * w.height < 1000 * 1000) {
                    // Given the keyboard as a window manager gives it to a new window, then answered.
                    XSetInputFocus(display, w.id, RevertToParent, CurrentTime);
                    XSync(display, False);
                    usleep(100000);
                    TypeKeys(display, "Return");
                    answered = true;
                    std::fprintf(timeline, "%.0f Return typed into \"%s\"\n", elapsedMs(), answer.c_str());
                    break;
                }
        if (!closeAsked && closeAtMs >= 0 && elapsedMs() >= closeAtMs && !windows.empty()) {
            // The main window is the largest.
            const TopWindow* main = &windows.front();
            for (const TopWindow& w : windows)
                if (w.width * w.height > main->width * main->height) main = &w;
            RequestClose(display, main->id);
            closeAsked = true;
            std::fprintf(timeline, "%.0f close asked of \"%s\"\n", elapsedMs(), main->title.c_str());
        }
        const double taken = elapsedMs();
        char name[64];
        std::snprintf(name, sizeof name, "shot-%05d", shot);
        SaveScreen(display, out + "/" + name + ".ppm");
        std::fprintf(timeline, "%.0f %s:", taken, name);
        for (const TopWindow& w : windows)
            std::fprintf(timeline, " [\"%s\" %dx%d]", w.title.c_str(), w.width, w.height);
        std::fprintf(timeline, "\n");
        std::fflush(timeline);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(timeline, "%.0f program stopped\n", elapsedMs());
    }
    if (locker > 0) waitpid(locker, nullptr, 0);
    std::fclose(timeline);
    XCloseDisplay(display);
    return 0;
}
