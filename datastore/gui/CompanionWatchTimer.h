// The watch for the companion program, on timer 10074 (every 5 seconds). While the watched
// account is shown it looks for the companion's process; once it runs, each look notes the time
// of the book's newest year (the last of the book's files) and, when the companion has changed that
// file, asks the frame to redisplay the account.
#pragma once

#include "datastore/CompanionWatch.h"
#include "common/gui/LongWork.h"

#include <functional>
#include <memory>
#include <wx/event.h>

class wxFrame;

class CompanionWatchTimer : public wxEvtHandler {
public:
    static const int kTimerId = 10074;
    static const int kPeriodMilliseconds = 5000;
    using ChangeHandler = std::function<void(const wxString& account)>;

    // bookFiles: the frame's list of the book's files, read at each look so that it follows the
    // years the frame lists (another base opened, a year created); it outlives the watch.
    // processes: the list to look in; the system's own when none is given.
    CompanionWatchTimer(wxFrame* frame, const wxArrayString* bookFiles,
                        std::unique_ptr<platform::ProcessList> processes = nullptr);
    ~CompanionWatchTimer() override;

    // Called when the companion changed the newest file while the watched account is shown.
    void SetChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }

    // Starts (or restarts) the watch for the account now shown.
    void Start(const wxString& watchedAccount);
    // Ends the watch, for instance when another account is shown.
    void Stop();
    bool IsRunning() const { return m_timer.IsRunning(); }
    const wxString& GetWatchedAccount() const { return m_watchedAccount; }
    std::int64_t GetLastModification() const { return m_state.LastModification(); }

    // One look, as a tick of the timer does it.
    void OnSiblingWatchTimer(wxTimerEvent& event);

private:
    wxFrame* m_frame;
    const wxArrayString* m_bookFiles;
    std::unique_ptr<platform::ProcessList> m_processes;
    CompanionWatchState m_state;
    wxString m_watchedAccount;
    ChangeHandler m_onChange;
    ProgramTimer m_timer;
};
