// Watching a launched program from outside its process, as a user's eyes do: the display server is
// asked, every millisecond, for the child's top window (the one its process id names) and for one
// column of its pixels through the middle; the launch is over when that column first shows a
// statement row's colour. Nothing runs inside the child to tell when it is done, so a program can be
// launched as it ships. The start-up benchmark times launches with it; the suite checks what a
// started program has loaded once its first rows are on screen.
#pragma once

#include "common/TransactionLines.h"
// After our headers: the X headers define words such as None as macros.
#include "bench/WindowTitle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class OutsideWatch {
public:
    OutsideWatch() : m_display(XOpenDisplay(nullptr)) {
        if (m_display) m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", 1);
        const TransactionRowColours colours;
        for (const RgbColour& c : {colours.futureSecond, colours.future, colours.pastEven, colours.pastOdd})
            m_rowColours.push_back((static_cast<unsigned long>(c.red) << 16) |
                                   (static_cast<unsigned long>(c.green) << 8) | c.blue);
    }
    ~OutsideWatch() {
        if (m_display) XCloseDisplay(m_display);
    }
    OutsideWatch(const OutsideWatch&) = delete;
    OutsideWatch& operator=(const OutsideWatch&) = delete;
    bool Ok() const { return m_display && m_pidAtom != 0; }

    struct Seen {
        double mappedMs = -1; // the child's first top window on screen
        double rowMs = -1;    // a statement row's colour in it
        // The rows in the column once the list is drawn, top to bottom, each by its colour: two
        // children showing the same rows in the same list show the same colours.
        std::vector<unsigned long> rows;
        // LaunchAndAnswer: the key typed, then another top window of the child on screen after it
        // (mapped: its pixels need not be drawn yet), then that window drawn: the last change of its
        // watched pixels, which stay as they are for the quiet time after it; its title and its size
        // once drawn.
        double keyMs = -1;
        double answeredMs = -1;
        double drawnMs = -1;
        std::string answerTitle;
        int answerWidth = 0, answerHeight = 0;
    };

    // How an answer is watched until drawn: the columns of its pixels read, each the whole height of
    // the window at an x of its client area (its middle when none is given; out of the window, the
    // nearest edge's), and how long they must stay unchanged for the last change to be the drawing's
    // end. The quiet time must outlast any pause a window's drawing makes (a set-up run from a
    // timer once it is shown).
    struct AnswerWatch {
        std::vector<int> columns;
        double quietMs = 500;
    };

    // Launches `argv` with `envp`, watches until a row is seen (or `limitSeconds` pass), then ends the
    // child; `whileShown`, when given, runs with the child's process id once its rows are seen, before
    // it is ended. Times from the spawn.
    Seen Launch(char* const argv[], char* const envp[], double limitSeconds = 60,
                const std::function<void(pid_t)>& whileShown = nullptr) {
        Seen seen;
        const Spawned child(argv, envp);
        const pid_t pid = child.pid;
        if (pid < 0) return seen;
        Window window = 0;
        while (child.ElapsedMs() < limitSeconds * 1000) {
            if (!window) {
                window = TopWindowOf(pid);
                if (window) seen.mappedMs = child.ElapsedMs();
            }
            if (window && !RowsIn(window).empty()) {
                seen.rowMs = child.ElapsedMs();
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return seen; // ended on its own: a failure
            usleep(1000);
        }
        if (seen.rowMs >= 0) {
            // The rows once the list has settled: the same reading for a tenth of a second. Two readings a
            // few milliseconds apart could be taken for settled while the window was still changing, and
            // two launches of one book then differed. The window is looked up again at each reading, in
            // case the largest one was a passing box.
            std::vector<unsigned long> before = RowsIn(window);
            for (int reading = 0, same = 0; reading < 600 && same < 20; ++reading) {
                usleep(5000);
                if (Window largest = TopWindowOf(pid)) window = largest;
                std::vector<unsigned long> now = RowsIn(window);
                if (now == before) {
                    ++same;
                } else {
                    same = 0;
                    before = std::move(now);
                }
            }
            seen.rows = before;
            if (whileShown) whileShown(pid);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return seen;
    }

    // Launches `argv` with `envp`; the moment a statement row is seen in its top window, `typeKey`
    // runs once with the display and that window (a key typed from outside, as a user who types as
    // soon as the rows show), until another top window of the child is on screen (the key's answer)
    // and drawn as `drawing` says, or `limitSeconds` pass; then ends the child. A key the child
    // drops, rows on screen, is never answered: the turn then has no answer.
    Seen LaunchAndAnswer(char* const argv[], char* const envp[],
                         const std::function<void(Display*, Window)>& typeKey) {
        return LaunchAndAnswer(argv, envp, typeKey, AnswerWatch());
    }
    Seen LaunchAndAnswer(char* const argv[], char* const envp[],
                         const std::function<void(Display*, Window)>& typeKey, const AnswerWatch& drawing,
                         double limitSeconds = 60) {
        Seen seen;
        const Spawned child(argv, envp);
        const pid_t pid = child.pid;
        if (pid < 0) return seen;
        Window window = 0;
        while (child.ElapsedMs() < limitSeconds * 1000) {
            if (!window) {
                window = TopWindowOf(pid);
                if (window) seen.mappedMs = child.ElapsedMs();
            }
            if (window && seen.rowMs < 0 && !RowsIn(window).empty()) {
                seen.rowMs = child.ElapsedMs();
                seen.keyMs = child.ElapsedMs();
                typeKey(m_display, window);
            } else if (seen.rowMs >= 0) {
                if (const Window answer = TopWindowOf(pid, window)) {
                    seen.answeredMs = child.ElapsedMs();
                    seen.drawnMs = UntilDrawn(answer, drawing, [&] { return child.ElapsedMs(); },
                                              limitSeconds * 1000);
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(m_display, answer, &attributes)) {
                        seen.answerWidth = attributes.width;
                        seen.answerHeight = attributes.height;
                    }
                    seen.answerTitle = TitleOf(answer);
                    break;
                }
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
    static long long Nanoseconds() {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1000000000LL + now.tv_nsec;
    }

    // A child launched, and the time since its spawn.
    struct Spawned {
        Spawned(char* const argv[], char* const envp[]) {
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp) != 0) pid = -1;
        }
        double ElapsedMs() const { return static_cast<double>(Nanoseconds() - start) / 1e6; }
        const long long start = Nanoseconds();
        pid_t pid = -1;
    };

    // Reads the watched columns of `window` every millisecond from the moment it is on screen, and
    // gives the time (`now()`) of their last change before `drawing.quietMs` without one, or -1 when
    // they are still changing at `limitMs`. QX_STARTUP_TRACE set, each change is written on stderr.
    double UntilDrawn(Window window, const AnswerWatch& drawing, const std::function<double()>& now,
                      double limitMs) {
        static const bool trace = std::getenv("QX_STARTUP_TRACE") != nullptr;
        std::vector<unsigned long> before = ColumnsIn(window, drawing.columns), pixels;
        double changed = now();
        while (now() - changed < drawing.quietMs) {
            if (now() > limitMs) return -1;
            usleep(1000);
            pixels = ColumnsIn(window, drawing.columns);
            if (pixels == before) continue;
            changed = now();
            if (trace) {
                size_t differing = 0;
                for (size_t i = 0; i < pixels.size(); ++i)
                    differing += i >= before.size() || pixels[i] != before[i];
                std::fprintf(stderr, "%8.1f  answer: %zu of %zu watched pixels changed\n", changed, differing,
                             pixels.size());
            }
            before.swap(pixels);
        }
        return changed;
    }

    // The watched columns of a window's pixels, one after the other (the window's size first, so
    // that a window resized counts as changed).
    std::vector<unsigned long> ColumnsIn(Window window, const std::vector<int>& columns) {
        std::vector<unsigned long> pixels;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return pixels;
        pixels.push_back(static_cast<unsigned long>(attributes.width));
        pixels.push_back(static_cast<unsigned long>(attributes.height));
        std::vector<int> xs = columns;
        if (xs.empty()) xs.push_back(attributes.width / 2);
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        for (int x : xs) {
            x = std::clamp(x, 0, attributes.width - 1);
            XImage* image = XGetImage(m_display, window, x, 0, 1, static_cast<unsigned>(attributes.height),
                                      AllPlanes, ZPixmap);
            if (!image) continue;
            for (int y = 0; y < attributes.height; ++y)
                pixels.push_back(XGetPixel(image, 0, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
        XSync(m_display, 0);
        XSetErrorHandler(previous);
        return pixels;
    }

    // A top window's title as the toolkit gives it (UTF-8), empty when it has none.
    std::string TitleOf(Window window) { return WindowTitle(m_display, window); }

    // The viewable top window whose _NET_WM_PID is the child's, the largest when there are several,
    // `other` left aside.
    Window TopWindowOf(pid_t pid, Window other = 0) {
        Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        long largest = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == other) continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, children[i], m_pidAtom, 0, 1, 0, XA_CARDINAL, &type, &format,
                                   &items, &after, &data) == 0 &&
                data && items == 1 && format == 32 &&
                static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, children[i], &attributes) &&
                    attributes.map_state == IsViewable &&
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

    // One column of pixels through the middle of the window: the rows' colours in it, top to bottom.
    // A row's text crosses the column without ending the row; rows alternate their colours.
    std::vector<unsigned long> RowsIn(Window window) {
        std::vector<unsigned long> rows;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return rows;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XImage* image = XGetImage(m_display, window, attributes.width / 2, 0, 1,
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        XSync(m_display, 0);
        XSetErrorHandler(previous);
        if (!image) return rows;
        for (int y = 0; y < attributes.height; ++y) {
            const unsigned long pixel = XGetPixel(image, 0, y) & 0xFFFFFF;
            if (std::find(m_rowColours.begin(), m_rowColours.end(), pixel) == m_rowColours.end()) continue;
            if (rows.empty() || rows.back() != pixel) rows.push_back(pixel);
        }
        XDestroyImage(image);
        return rows;
    }

    Display* m_display;
    Atom m_pidAtom = 0;
    std::vector<unsigned long> m_rowColours;
};

// The display server's headers name common words as macros, which the program's own headers use.
#undef None
#undef Bool
#undef Status
#undef True
#undef False
#undef Success
