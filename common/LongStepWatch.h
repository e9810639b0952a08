// Tells, once, that a step working on SQLite connections has been running for longer than a delay,
// while the step is still running: the caller may then put up a please-wait box. A short step
// shows nothing at all.
//
// SQLite is asked at intervals while it works, and after each pause of its busy wait for another
// program's lock; between the step's parts the caller may ask itself (Check). A watched connection
// that the step closes and opens again stays watched. While the watch lives, the connections wait
// for a lock exactly as their busy timeout makes them wait; at its end they get that timeout back.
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

    LongStepWatch(std::initializer_list<wxSQLite3Database*> connections, std::chrono::milliseconds delay,
                  std::function<void()> onLong, int busyTimeoutMs = kBusyTimeoutMs);
    ~LongStepWatch();
    LongStepWatch(const LongStepWatch&) = delete;
    LongStepWatch& operator=(const LongStepWatch&) = delete;

    // Calls the function when the delay has gone by and it was not called yet.
    void Check();
    // True once the function has been called.
    bool Told() const { return m_told; }

    // Called by the opening of every connection: a connection a live watch watches gets its hooks.
    static void ConnectionOpened(wxSQLite3Database& db);

private:
    void Hook(sqlite3* handle);
    static int OnProgress(void* watch);
    static int OnBusy(void* watch, int count);

    struct Watched {
        wxSQLite3Database* db;
        sqlite3* handle;
    };
    std::vector<Watched> m_watched;
    Clock::time_point m_deadline;
    std::function<void()> m_onLong;
    int m_busyTimeoutMs;
    bool m_told = false;
    bool m_telling = false;
    LongStepWatch* m_outer; // the watch that was live when this one began
};
