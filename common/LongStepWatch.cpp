#include "common/LongStepWatch.h"

#include "common/SqliteHandle.h"

#include <utility>

namespace {

// SQLite's virtual-machine steps between two looks at the clock: a few microseconds of work.
constexpr int kStepsBetweenLooks = 1000;

// The pauses of SQLite's own busy wait, which the watch's wait repeats so that a lock is waited for
// as long and as often as without the watch.
constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kPausedBefore[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
constexpr int kPauseCount = static_cast<int>(sizeof(kPauses) / sizeof(kPauses[0]));

// The watches of this thread, innermost first, each pointing to the one around it.
thread_local LongStepWatch* t_innermost = nullptr;

} // namespace

LongStepWatch::LongStepWatch(std::initializer_list<wxSQLite3Database*> connections, std::chrono::milliseconds delay,
                             std::function<void()> onLong, int busyTimeoutMs)
    : m_deadline(Clock::now() + delay), m_onLong(std::move(onLong)), m_busyTimeoutMs(busyTimeoutMs),
      m_outer(t_innermost) {
    for (wxSQLite3Database* db : connections) {
        if (!db) continue;
        sqlite3* handle = db->IsOpen() ? SqliteHandle::Of(*db) : nullptr;
        if (handle) Hook(handle);
        m_watched.push_back({db, handle});
    }
    t_innermost = this;
}

void LongStepWatch::Hook(sqlite3* handle) {
    sqlite3_progress_handler(handle, kStepsBetweenLooks, &LongStepWatch::OnProgress, this);
    sqlite3_busy_handler(handle, &LongStepWatch::OnBusy, this);
}

void LongStepWatch::ConnectionOpened(wxSQLite3Database& db) {
    for (LongStepWatch* watch = t_innermost; watch; watch = watch->m_outer)
        for (Watched& w : watch->m_watched)
            if (w.db == &db) {
                w.handle = SqliteHandle::Of(db);
                watch->Hook(w.handle);
                return;
            }
}

LongStepWatch::~LongStepWatch() {
    t_innermost = m_outer;
    for (const Watched& w : m_watched) {
        // A connection the step closed or opened again has no hook of the watch's left.
        if (!w.handle || !w.db->IsOpen() || SqliteHandle::Of(*w.db) != w.handle) continue;
        sqlite3_progress_handler(w.handle, 0, nullptr, nullptr);
        sqlite3_busy_timeout(w.handle, m_busyTimeoutMs);
    }
}

void LongStepWatch::Check() {
    if (m_told || m_telling || Clock::now() < m_deadline) return;
    m_telling = true;
    m_onLong();
    m_telling = false;
    m_told = true;
}

int LongStepWatch::OnProgress(void* watch) {
    static_cast<LongStepWatch*>(watch)->Check();
    return 0; // never interrupts the step
}

int LongStepWatch::OnBusy(void* data, int count) {
    auto* watch = static_cast<LongStepWatch*>(data);
    int pause = 0;
    int before = 0;
    if (count < kPauseCount) {
        pause = kPauses[count];
        before = kPausedBefore[count];
    } else {
        pause = kPauses[kPauseCount - 1];
        before = kPausedBefore[kPauseCount - 1] + pause * (count - (kPauseCount - 1));
    }
    if (before + pause > watch->m_busyTimeoutMs) pause = watch->m_busyTimeoutMs - before;
    if (pause <= 0) return 0;
    // Told before the pause: the box is up while the step waits.
    watch->Check();
    sqlite3_sleep(pause);
    return 1;
}
