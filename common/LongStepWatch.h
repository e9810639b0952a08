// Tells, once, that a step working on SQLite connections has been running for longer than a delay,
// while the step is still running: the caller may then put up a please-wait box. A short step
// shows nothing at all.
//
// SQLite is asked at intervals while it works, and after each pause of its busy wait for another
// program's lock; between the step's parts the caller may ask itself (Check). A watched connection
// that the step closes and opens again stays watched, and so is every connection the step opens on
// this thread meanwhile (the step's own, which the caller does not know). While the watch lives, the
// connections wait for a lock exactly as their busy timeout makes them wait; at its end they get
// that timeout back. Once told, the watch keeps calling `whileLong`, when given, as SQLite works or
// waits, no more often than every `kWhileLongEvery`: the box it put up is drawn again meanwhile.
//
// Watches made while a LongStepSeries is live on their thread are the series' steps: see below.
#pragma once

#include "common/DatabaseOpening.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;
struct sqlite3;
class LongStepWatch;

// The steps of one wait of the user's (an opening: the years' checks, their joining, the posting and
// the first rows) taken as one wait. The time its steps ran before any of them told adds up towards
// the delay of the next, so that short steps in a row tell as one long step would; once one has
// told, the box stays up between the steps (their watches leave it to the series, whose caller takes
// it down at the end) and each later step tells at its start, putting its own title on the box that
// is already up. A series whose steps together stay under the delay tells nothing. Made and ended on
// one thread, where the innermost live one takes every watch made meanwhile.
class LongStepSeries {
public:
    using Clock = std::chrono::steady_clock;

    LongStepSeries();
    ~LongStepSeries();
    LongStepSeries(const LongStepSeries&) = delete;
    LongStepSeries& operator=(const LongStepSeries&) = delete;

    // The innermost series live on this thread, if any.
    static LongStepSeries* Current();

    // True once a step has told (or put the box up itself), until the series restarts.
    bool Told() const { return m_told; }
    // No step is under way: the series is between two of them.
    bool BetweenSteps() const { return m_steps == 0; }
    // A step that put the box up itself is under way.
    bool ShownStepUnderWay() const { return m_shownSteps > 0; }
    // A question to the user: the box is down while it is asked, and the wait after the answer is a
    // new one. Nothing has told any more, what was waited no longer counts, and the steps under way
    // tell again only past their own delay from now. A step that put the box up itself keeps it.
    void Restart();

    // Work of the series that no watch covers and that puts the box up at its start (the upgrade of
    // the program's files): a step told from its start. Outside a series it does nothing.
    class ShownStep {
    public:
        ShownStep();
        ~ShownStep();
        ShownStep(const ShownStep&) = delete;
        ShownStep& operator=(const ShownStep&) = delete;
        // A series goes on after the step: the box stays up for it.
        bool InSeries() const { return m_series != nullptr; }

    private:
        LongStepSeries* m_series;
    };

private:
    friend class LongStepWatch;
    void StepBegan();
    void StepEnded();
    // How long the steps have run untold, the one under way included.
    Clock::duration Waited() const;

    int m_steps = 0;      // steps under way, nested ones included
    int m_shownSteps = 0; // of which put the box up themselves
    Clock::time_point m_stepBegan{}; // when the outermost step under way began
    Clock::duration m_waited{};      // run untold by the steps that ended
    bool m_told = false;
    LongStepSeries* m_outer; // the series that was live when this one began
};

class LongStepWatch {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kWhileLongEvery{50};

    LongStepWatch(std::initializer_list<wxSQLite3Database*> connections, std::chrono::milliseconds delay,
                  std::function<void()> onLong, int busyTimeoutMs = kBusyTimeoutMs,
                  std::function<void()> whileLong = {});
    ~LongStepWatch();
    LongStepWatch(const LongStepWatch&) = delete;
    LongStepWatch& operator=(const LongStepWatch&) = delete;

    // Calls the function when the delay has gone by and it was not called yet. In a series that has
    // told already, or whose steps have run untold for the delay, the constructor calls it.
    void Check();
    // Check, and once told `whileLong` as SQLite's looks call it: for a step that waits outside
    // SQLite (for threads of its own) and looks between slices of its wait.
    void Look();
    // True once the function has been called.
    bool Told() const { return m_told; }
    // While a connection of the step waits for another program's lock: the files that connection has
    // open (SQLite does not say which of them the lock is on). Empty while no connection waits.
    std::vector<wxString> WaitingOn() const;
    // A step of a series: the box it told stays up after it, and the series' caller takes it down.
    bool InSeries() const { return m_series != nullptr; }

    // Called by the opening of every connection, with the busy timeout it was given: a connection a
    // live watch watches, or that a step opens while a watch is live, gets its hooks.
    static void ConnectionOpened(wxSQLite3Database& db, int busyTimeoutMs);

private:
    friend class LongStepSeries;
    struct Watched {
        wxSQLite3Database* db;
        sqlite3* handle;
        LongStepWatch* watch;
    };
    void Hook(Watched& watched);
    // The series restarted: nothing told, the delay counted again from `now`.
    void Restart(Clock::time_point now);
    // Once told: `whileLong` again, when its time has come.
    void KeepTelling();
    static int OnProgress(void* watch);
    static int OnBusy(void* watch, int count);
    // The hooks of a connection the step opened: they call the watch live on the thread, if any, and
    // otherwise only wait as the busy timeout the connection was opened with.
    static int OnProgressOfStep(void*);
    static int OnBusyOfStep(void* connection, int count);
    static int BusyWait(LongStepWatch* watch, int count, int timeoutMs, sqlite3* handle);

    std::vector<Watched> m_watched;
    std::chrono::milliseconds m_delay;
    Clock::time_point m_deadline;
    std::function<void()> m_onLong;
    int m_busyTimeoutMs;
    std::function<void()> m_whileLong;
    Clock::time_point m_lastWhileLong{};
    // The connection that last waited for a lock, its files, and when it last paused.
    sqlite3* m_busyHandle = nullptr;
    std::vector<wxString> m_busyFiles;
    Clock::time_point m_lastBusy{};
    bool m_told = false;
    bool m_telling = false;
    LongStepWatch* m_outer; // the watch that was live when this one began
    LongStepSeries* m_series; // the series this watch is a step of, if any
};
