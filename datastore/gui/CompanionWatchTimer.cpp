/*
 * Polls for the companion program and reports a changed book file through the change handler. Each
 * tick hands the process list and the newest file's name to m_state, which keeps what must be
 * remembered between ticks; Start only sets the account and the period.
 */
#include "datastore/gui/CompanionWatchTimer.h"

#include <wx/frame.h>

CompanionWatchTimer::CompanionWatchTimer(wxFrame* frame, const wxArrayString* bookFiles,
                                         std::unique_ptr<platform::ProcessList> processes)
    : m_frame(frame), m_bookFiles(bookFiles), m_processes(std::move(processes)), m_timer(this, kTimerId) {
    if (!m_processes) m_processes = std::make_unique<platform::SystemProcessList>();
    Bind(wxEVT_TIMER, &CompanionWatchTimer::OnSiblingWatchTimer, this, kTimerId);
}

CompanionWatchTimer::~CompanionWatchTimer() {
    m_timer.Stop();
}

void CompanionWatchTimer::Start(const wxString& watchedAccount) {
    m_watchedAccount = watchedAccount;
    m_timer.Start(kPeriodMilliseconds, wxTIMER_CONTINUOUS);
}

void CompanionWatchTimer::Stop() {
    m_timer.Stop();
}

void CompanionWatchTimer::OnSiblingWatchTimer(wxTimerEvent&) {
    // A frame on its way out must not be asked to redisplay, so the watch ends itself here.
    if (m_frame && m_frame->IsBeingDeleted()) {
        m_timer.Stop();
        return;
    }
    // Without a list of files the look is made with an empty name.
    CompanionTick tick = m_state.Tick(*m_processes, m_bookFiles ? NewestDatabaseFile(*m_bookFiles) : wxString());
    if (!tick.companionSeen) return;
    // Stopped while the frame redisplays, so that a slow redisplay does not stack up ticks.
    m_timer.Stop();
    if (tick.newestFileChanged && m_onChange) m_onChange(m_watchedAccount);
    m_timer.Start(kPeriodMilliseconds, wxTIMER_CONTINUOUS);
}
