#include "common/LongStepWatch.h"

#include "common/SqliteHandle.h"

#include <cstdint>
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
// The same for the series.
thread_local LongStepSeries* t_series = nullptr;

} // namespace

LongStepWatch::LongStepWatch(std::initializer_list<wxSQLite3Database*> connections, std::chrono::milliseconds delay,
                             std::function<void()> onLong, int busyTimeoutMs, std::function<void()> whileLong)
    : m_delay(delay), m_deadline(Clock::now() + delay), m_onLong(std::move(onLong)), m_busyTimeoutMs(busyTimeoutMs),
      m_whileLong(std::move(whileLong)), m_outer(t_innermost), m_series(t_series) {
    for (wxSQLite3Database* db : connections) {
        if (!db) continue;
        sqlite3* handle = db->IsOpen() ? SqliteHandle::Of(*db) : nullptr;
        if (handle) Hook(handle);
        m_watched.push_back({db, handle});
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

void LongStepWatch::Hook(sqlite3* handle) {
    sqlite3_progress_handler(handle, kStepsBetweenLooks, &LongStepWatch::OnProgress, this);
    sqlite3_busy_handler(handle, &LongStepWatch::OnBusy, this);
}

void LongStepWatch::ConnectionOpened(wxSQLite3Database& db, int busyTimeoutMs) {
    for (LongStepWatch* watch = t_innermost; watch; watch = watch->m_outer)
        for (Watched& w : watch->m_watched)
            if (w.db == &db) {
                w.handle = SqliteHandle::Of(db);
                watch->Hook(w.handle);
                return;
            }
    // A connection of the step's own (a year it renumbers) may wait for another program's lock as
    // long as the frame's: it is watched too. It may outlive the watch, so its hooks hold no pointer
    // to it, only its busy timeout; one that does not wait keeps SQLite's own handling.
    if (!t_innermost) return;
    sqlite3* handle = SqliteHandle::Of(db);
    sqlite3_progress_handler(handle, kStepsBetweenLooks, &LongStepWatch::OnProgressOfStep, nullptr);
    if (busyTimeoutMs > 0)
        sqlite3_busy_handler(handle, &LongStepWatch::OnBusyOfStep,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(busyTimeoutMs)));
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
    auto* watch = static_cast<LongStepWatch*>(data);
    watch->Check();
    watch->KeepTelling();
    return 0; // never interrupts the step
}

int LongStepWatch::OnProgressOfStep(void*) {
    if (LongStepWatch* watch = t_innermost) {
        watch->Check();
        watch->KeepTelling();
    }
    return 0;
}

int LongStepWatch::OnBusy(void* data, int count) {
    auto* watch = static_cast<LongStepWatch*>(data);
    return BusyWait(watch, count, watch->m_busyTimeoutMs);
}

int LongStepWatch::OnBusyOfStep(void* timeoutMs, int count) {
    return BusyWait(t_innermost, count, static_cast<int>(reinterpret_cast<std::intptr_t>(timeoutMs)));
}

int LongStepWatch::BusyWait(LongStepWatch* watch, int count, int timeoutMs) {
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
        watch->Check();
        watch->KeepTelling();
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
