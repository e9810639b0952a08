// The steps of one piece of work the user waits on (the opening of the data, a switch of years)
// share the frame's please-wait box: once it is up, it stays up from one step to the next, and it
// goes when the work ends. Between two steps the work goes on as during them (LongWork: input
// dropped, a close kept and told in the box, the program's timers held), so that the box never says
// "please wait" over a window that answers. A question asked meanwhile takes the box down, and the
// wait after the answer starts afresh; under work that put the box up itself (an upgrade), the box
// stays until that work ends, and the wait after it starts afresh. Work that never reaches the delay
// shows no box at all.
#pragma once

#include "common/LongStepWatch.h"

#include <memory>
#include <wx/modalhook.h>

class Accounts;
class LongWork;

class PleaseWaitSeries final : public wxModalDialogHook {
public:
    explicit PleaseWaitSeries(Accounts& frame);
    ~PleaseWaitSeries() override;
    PleaseWaitSeries(const PleaseWaitSeries&) = delete;
    PleaseWaitSeries& operator=(const PleaseWaitSeries&) = delete;

    // The long work of a step that may put up the box: the series' own, kept up since the step
    // before, or a new one.
    static std::unique_ptr<LongWork> StepWork(Accounts& frame);
    // A step of a series whose box is up ends: its work goes on until the next step takes it or the
    // series ends, and the box stays up. False outside such a series: the caller ends both itself.
    static bool KeepBetweenSteps(std::unique_ptr<LongWork>& work);
    // The box is up between two steps of a series, and stays up for the next.
    static bool BoxKeptUp();
    // The window shows the work's result (the year's rows) with no box up: the wait the user saw has
    // ended, and what the steps ran so far no longer counts towards the delay of the next.
    static void WaitSeenToEnd();
    // The window is about to show the work's result (the year's rows): a box kept up goes, and the
    // work under it ends now, what was typed at the box dropped first, so that a key typed at the
    // first row drawn is answered rather than taken for one typed at the box.
    static void EndBeforeResultShows();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    Accounts& m_frame;
    LongStepSeries m_series;
    std::unique_ptr<LongWork> m_work; // between two steps, while the box is up
    bool m_askedUnderShownStep = false; // a question came while work that put the box up itself ran
    PleaseWaitSeries* m_outer;
};
