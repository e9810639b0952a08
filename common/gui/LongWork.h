// Long work on the GUI thread (the opening's upgrades and joins of the years, a year switch) keeps
// the program's event loop away until it ends; the please-wait box still turns the toolkit so that
// the windows are drawn. While such work runs, nothing else of the program may run in the middle
// of it:
// - a key, a click or a menu choice is dropped, not kept for later: it was aimed at windows the work
//   is changing, and the user saw no answer to it;
// - a request to close the main window is kept, and the window is closed once the work has ended
//   and the program is back in its event loop, through its ordinary closing (which may still be
//   cancelled);
// - the program's timers (ProgramTimer) wait: a repeating one ticks again after the work, a single
//   shot that came due meanwhile fires right after it.
// A question the work asks (a modal window) takes its answers as usual, but no key or click the
// display server made before the question was shown: the user could not see it then. Scopes nest: the outermost
// one ends the work.
#pragma once

#include <functional>
#include <wx/timer.h>

class wxTopLevelWindow;

class LongWork {
public:
    // closeKept: called when a request to close `mainWindow` is kept, to tell the user it will be
    // done after the work.
    explicit LongWork(wxTopLevelWindow* mainWindow, std::function<void()> closeKept = {});
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    static bool Running();
    // No other work began before this one, and none began inside it since: what holds it may end it
    // or keep it past the scope that made it.
    bool Outermost() const { return !m_outer; }
    bool Innermost() const;
    // True while a close of the main window waits for the work to end.
    static bool CloseKept();

    // Work that runs once the window shows its result (rows the user can act on) and that nothing
    // showed as under way: what is typed meanwhile is aimed at what the user sees, and is taken once
    // the work ends instead of being dropped. The toolkit keeps it queued until then.
    void KeepTypedInput() { m_keepTypedInput = true; }
    // Work about to end before the window shows its result: what was typed or clicked until now goes
    // at once (it was aimed at the box, or at windows the work was changing), and what comes after,
    // typed at the result, is taken once the work has ended.
    void DropTypedInputSoFar();

private:
    friend class LongWorkEvents;
    wxTopLevelWindow* m_mainWindow;
    std::function<void()> m_closeKept;
    LongWork* m_outer;
    bool m_keepTypedInput = false;
};

// Every timer of the program is one of these: its tick waits while long work runs.
class ProgramTimer : public wxTimer {
public:
    using wxTimer::wxTimer;
    ~ProgramTimer() override;
    void Notify() override;
};
