#include "common/LongStepWatch.h"

#include "common/SqliteHandle.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// SQLite's virtual-machine steps between two looks at the clock: a few microseconds of work.
constexpr int kStepsBetweenLooks = 1000;

// The pauses of SQLite's own busy wait, which the watch's wait repeats so that a lock is waited for
// as long and as often as without the watch.
constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kPausedBefore[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
constexpr int kPauseCount = static_cast<int>(sizeof(kPauses) / sizeof(kPauses[0]));

// A connection whose busy wait paused less than this long ago still waits: the longest pause is
// 100 ms, and the look after it comes a little later.
constexpr std::chrono::milliseconds kStillWaiting{150};

// The watches of this thread, innermost first, each pointing to the one around it.
thread_local LongStepWatch* t_innermost = nullptr;

// The same for the series.
thread_local LongStepSeries* t_series = nullptr;

// A connection a step opened on this thread, as its busy handler knows it. Kept by its handle: a
// handle SQLite gives again is a connection opened again, whose entry replaces the closed one's.
struct StepConnection {
    sqlite3* handle;
    int timeoutMs;
};
thread_local std::unordered_map<sqlite3*, std::unique_ptr<StepConnection>> t_stepConnections;

// The files open on the connection (its main one and those attached), by their paths.
std::vector<wxString> FilesOf(sqlite3* handle) {
    std::vector<wxString> files;
    for (int i = 0; const char* schema = sqlite3_db_name(handle, i); ++i) {
        const char* file = sqlite3_db_filename(handle, schema);
        if (file && *file) files.push_back(wxString::FromUTF8(file));
    }
    return files;
}

} // namespace

LongStepWatch::LongStepWatch(std::initializer_list<wxSQLite3Database*> connections, std::chrono::milliseconds delay,
                             std::function<void()> onLong, int busyTimeoutMs, std::function<void()> whileLong)
    : m_delay(delay), m_deadline(Clock::now() + delay), m_onLong(std::move(onLong)), m_busyTimeoutMs(busyTimeoutMs),
      m_whileLong(std::move(whileLong)), m_outer(t_innermost), m_series(t_series) {
    // The hooks hold the entries' addresses: the list never grows once made.
    m_watched.reserve(connections.size());
    for (wxSQLite3Database* db : connections) {
        if (!db) continue;
        sqlite3* handle = db->IsOpen() ? SqliteHandle::Of(*db) : nullptr;
        m_watched.push_back({db, handle, this});
        if (handle) Hook(m_watched.back());
    }
    t_innermost = this;
    if (!m_series) return;
    // What the series' earlier steps ran untold counts towards this one's delay; once the box is up,
    // the step has no delay left.
    m_series->StepBegan();
    m_deadline = m_series->Told() ? Clock::now() : m_deadline - m_series->Waited();
    // The wait has been long enough already: the step says so before its work.
    if (Clock::now() >= m_deadline) Check();
}

void LongStepWatch::Hook(Watched& watched) {
    sqlite3_progress_handler(watched.handle, kStepsBetweenLooks, &LongStepWatch::OnProgress, this);
    sqlite3_busy_handler(watched.handle, &LongStepWatch::OnBusy, &watched);
}

void LongStepWatch::ConnectionOpened(wxSQLite3Database& db, int busyTimeoutMs) {
    for (LongStepWatch* watch = t_innermost; watch; watch = watch->m_outer)
        for (Watched& w : watch->m_watched)
            if (w.db == &db) {
                w.handle = SqliteHandle::Of(db);
                watch->Hook(w);
                return;
            }
    // A connection of the step's own (a year it renumbers) may wait for another program's lock as
    // long as the frame's: it is watched too. It may outlive the watch, so its hooks hold no pointer
    // to it, only its busy timeout; one that does not wait keeps SQLite's own handling.
    if (!t_innermost) return;
    sqlite3* handle = SqliteHandle::Of(db);
    sqlite3_progress_handler(handle, kStepsBetweenLooks, &LongStepWatch::OnProgressOfStep, nullptr);
    if (busyTimeoutMs <= 0) return;
    std::unique_ptr<StepConnection>& connection = t_stepConnections[handle];
    connection = std::make_unique<StepConnection>(StepConnection{handle, busyTimeoutMs});
    sqlite3_busy_handler(handle, &LongStepWatch::OnBusyOfStep, connection.get());
}

LongStepWatch::~LongStepWatch() {
    if (m_series) m_series->StepEnded();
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
    if (m_series) m_series->m_told = true;
    m_lastWhileLong = Clock::now();
}

void LongStepWatch::Look() {
    Check();
    KeepTelling();
}

void LongStepWatch::Restart(Clock::time_point now) {
    m_told = false;
    m_deadline = now + m_delay;
}

void LongStepWatch::KeepTelling() {
    if (!m_told || m_telling || !m_whileLong) return;
    const Clock::time_point now = Clock::now();
    if (now - m_lastWhileLong < kWhileLongEvery) return;
    m_telling = true;
    m_whileLong();
    m_telling = false;
    m_lastWhileLong = Clock::now();
}

int LongStepWatch::OnProgress(void* data) {
    static_cast<LongStepWatch*>(data)->Look();
    return 0; // never interrupts the step
}

int LongStepWatch::OnProgressOfStep(void*) {
    if (LongStepWatch* watch = t_innermost) watch->Look();
    return 0;
}

int LongStepWatch::OnBusy(void* data, int count) {
    const auto* watched = static_cast<const Watched*>(data);
    return BusyWait(watched->watch, count, watched->watch->m_busyTimeoutMs, watched->handle);
}

int LongStepWatch::OnBusyOfStep(void* data, int count) {
    const auto* connection = static_cast<const StepConnection*>(data);
    return BusyWait(t_innermost, count, connection->timeoutMs, connection->handle);
}

std::vector<wxString> LongStepWatch::WaitingOn() const {
    if (!m_busyHandle || Clock::now() - m_lastBusy > kStillWaiting) return {};
    return m_busyFiles;
}

int LongStepWatch::BusyWait(LongStepWatch* watch, int count, int timeoutMs, sqlite3* handle) {
    int pause = 0;
    int before = 0;
    if (count < kPauseCount) {
        pause = kPauses[count];
        before = kPausedBefore[count];
    } else {
        pause = kPauses[kPauseCount - 1];
        before = kPausedBefore[kPauseCount - 1] + pause * (count - (kPauseCount - 1));
    }
    if (before + pause > timeoutMs) pause = timeoutMs - before;
    if (pause <= 0) return 0;
    // Told before the pause: the box is up, and drawn again, while the step waits.
    if (watch) {
        // Read when the wait begins, or another connection's begins: a handle may have been given
        // again to a connection opened since.
        if (count == 0 || handle != watch->m_busyHandle) {
            watch->m_busyHandle = handle;
            watch->m_busyFiles = FilesOf(handle);
        }
        watch->m_lastBusy = Clock::now();
        watch->Look();
    }
    sqlite3_sleep(pause);
    return 1;
}

LongStepSeries::LongStepSeries() : m_outer(t_series) { t_series = this; }

LongStepSeries::~LongStepSeries() { t_series = m_outer; }

LongStepSeries* LongStepSeries::Current() { return t_series; }

void LongStepSeries::Restart() {
    const Clock::time_point now = Clock::now();
    m_told = m_shownSteps > 0;
    m_waited = Clock::duration::zero();
    m_stepBegan = now;
    for (LongStepWatch* watch = t_innermost; watch; watch = watch->m_outer)
        if (watch->m_series == this) watch->Restart(now);
}

void LongStepSeries::StepBegan() {
    if (m_steps++ == 0) m_stepBegan = Clock::now();
}

void LongStepSeries::StepEnded() {
    if (--m_steps == 0 && !m_told) m_waited += Clock::now() - m_stepBegan;
}

LongStepSeries::Clock::duration LongStepSeries::Waited() const {
    return m_steps > 0 ? m_waited + (Clock::now() - m_stepBegan) : m_waited;
}

LongStepSeries::ShownStep::ShownStep() : m_series(t_series) {
    if (!m_series) return;
    m_series->StepBegan();
    ++m_series->m_shownSteps;
    m_series->m_told = true;
}

LongStepSeries::ShownStep::~ShownStep() {
    if (!m_series) return;
    --m_series->m_shownSteps;
    m_series->StepEnded();
}
