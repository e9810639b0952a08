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
#pragma once

#include "common/DatabaseOpening.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>

class wxSQLite3Database;
struct sqlite3;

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

    // Calls the function when the delay has gone by and it was not called yet.
    void Check();
    // True once the function has been called.
    bool Told() const { return m_told; }

    // Called by the opening of every connection, with the busy timeout it was given: a connection a
    // live watch watches, or that a step opens while a watch is live, gets its hooks.
    static void ConnectionOpened(wxSQLite3Database& db, int busyTimeoutMs);

private:
    void Hook(sqlite3* handle);
    // Once told: `whileLong` again, when its time has come.
    void KeepTelling();
    static int OnProgress(void* watch);
    static int OnBusy(void* watch, int count);
    // The hooks of a connection the step opened: they call the watch live on the thread, if any, and
    // otherwise only wait as the busy timeout the connection was opened with.
    static int OnProgressOfStep(void*);
    static int OnBusyOfStep(void* timeoutMs, int count);
    static int BusyWait(LongStepWatch* watch, int count, int timeoutMs);

    struct Watched {
        wxSQLite3Database* db;
        sqlite3* handle;
    };
    std::vector<Watched> m_watched;
    Clock::time_point m_deadline;
    std::function<void()> m_onLong;
    int m_busyTimeoutMs;
    std::function<void()> m_whileLong;
    Clock::time_point m_lastWhileLong{};
    bool m_told = false;
    bool m_telling = false;
    LongStepWatch* m_outer; // the watch that was live when this one began
};
