// Work of the main thread that the user waits on, whatever command started it: once it has run for
// its delay the please-wait box comes up with the work's title, and it is drawn again while the work
// goes on (while SQLite works or waits for another program's lock, and between the work's parts or
// the slices of its waits outside SQLite), with the closing notice when a close is asked. Work that
// ends within its delay shows nothing. Nothing else of the program runs meanwhile (LongWork): what
// is typed or clicked is dropped, a close is kept for after the work.
#pragma once

#include "common/LongStepWatch.h"
#include "common/WorkProgress.h"

#include <chrono>
#include <memory>
#include <wx/string.h>

class Accounts;
class LongWork;
class wxSQLite3Database;
class wxWindow;

// How long a step runs before the please-wait box comes up: a quick step, the usual one, shows none,
// and its first rows are not kept waiting for the box's own painting; a longer one has the box on
// screen within 0.3 s, drawing included, so that the user never faces a window that seems stuck.
constexpr std::chrono::milliseconds kPleaseWaitDelay{200};
// The same for work that runs once the rows are on screen, where a key typed at them is answered once
// the work ends, unless the box came up: the box would drop it, so it waits longer.
constexpr std::chrono::milliseconds kPleaseWaitBehindRowsDelay{500};

// Puts up the please-wait box once the step it covers has run for the delay, and hides it on every
// way out of the step, unless the step is one of a series (PleaseWaitSeries), which keeps the box up,
// and the work going, until its next step or its end. Work that reports its progress to the scope
// brings the box up as well, and has it shown there. The frame's connections are watched, and so is
// every connection the step opens on this thread.
class PleaseWaitScope final : public WorkProgressSink {
public:
    // `work`: a connection of the step's own, watched as the frame's are (it may be opened by the step).
    PleaseWaitScope(Accounts& frame, const wxString& title, wxSQLite3Database* work = nullptr,
                    std::chrono::milliseconds delay = kPleaseWaitDelay);
    ~PleaseWaitScope() override;
    PleaseWaitScope(const PleaseWaitScope&) = delete;
    PleaseWaitScope& operator=(const PleaseWaitScope&) = delete;

    // The main window that `window` belongs to (itself, or the window a dialog of it stands over);
    // none for a window of no main window.
    static Accounts* MainWindowOf(wxWindow* window);
    // The scope over the main window that `window` belongs to; none when it belongs to none (the
    // work then runs with nothing shown, as a dialog made alone in a test runs it).
    static std::unique_ptr<PleaseWaitScope> OverMainWindowOf(wxWindow* window, const wxString& title);

    // Between the step's parts: the box comes up before the next part when the delay is past.
    void Check() { m_watch.Check(); }
    // The same during a wait of the step outside SQLite (for threads of its own), called at least
    // every 0.05 s: the box, once up, is drawn again, and a close asked meanwhile is told.
    void Look() { m_watch.Look(); }

    // The step runs with the result of the work on screen: unless the box came up, what the user
    // types meanwhile is taken once the step ends.
    void KeepTypedInputUnlessShown() { m_keepTypedInput = true; }

    WorkProgress Progress() { return WorkProgress(this); }
    void ShowProgress(const wxString& part, const wxString& detail, double done) override;

private:
    Accounts& m_frame;
    std::unique_ptr<LongWork> m_work;
    wxString m_part, m_detail;
    double m_done = 0;
    bool m_reported = false;
    bool m_keepTypedInput = false;
    LongStepWatch m_watch;
};
