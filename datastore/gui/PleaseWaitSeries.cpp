#include "datastore/gui/PleaseWaitSeries.h"

#include "common/gui/LongWork.h"
#include "datastore/gui/Information.h"
#include "mainframe/gui/Accounts.h"

namespace {

// The series under way, innermost first (GUI thread only).
PleaseWaitSeries* g_innermost = nullptr;

} // namespace

PleaseWaitSeries::PleaseWaitSeries(Accounts& frame) : m_frame(frame), m_outer(g_innermost) {
    g_innermost = this;
    Register();
}

PleaseWaitSeries::~PleaseWaitSeries() {
    Unregister();
    g_innermost = m_outer;
    // The box goes first: the end of the work turns the toolkit (to drop what was typed at the box),
    // which draws the window as it is now, its rows included.
    if (m_series.Told() && m_frame.PleaseWait) m_frame.PleaseWait->Hide();
    m_work.reset();
}

std::unique_ptr<LongWork> PleaseWaitSeries::StepWork(Accounts& frame) {
    // Taken only when no other work runs inside it: scopes of work end in the reverse order of their
    // start.
    if (g_innermost && g_innermost->m_work && g_innermost->m_work->Innermost()) return std::move(g_innermost->m_work);
    return std::make_unique<LongWork>(&frame, [&frame] {
        if (frame.PleaseWait) frame.PleaseWait->ShowClosingNotice();
    });
}

bool PleaseWaitSeries::KeepBetweenSteps(std::unique_ptr<LongWork>& work) {
    if (!g_innermost || !g_innermost->m_series.Told() || g_innermost->m_work || !work || !work->Outermost())
        return false;
    if (g_innermost->m_askedUnderShownStep) {
        // The work that put the box up asked the user something: what follows it is a new wait, which
        // may well be the program's own answer to the question (closing the window it stops).
        g_innermost->m_askedUnderShownStep = false;
        g_innermost->m_series.Restart();
        return false;
    }
    g_innermost->m_work = std::move(work);
    return true;
}

bool PleaseWaitSeries::BoxKeptUp() {
    return g_innermost && g_innermost->m_series.Told();
}

void PleaseWaitSeries::WaitSeenToEnd() {
    if (g_innermost && !g_innermost->m_series.Told()) g_innermost->m_series.Restart();
}

void PleaseWaitSeries::EndBeforeResultShows() {
    PleaseWaitSeries* series = g_innermost;
    if (!series || !series->m_work) return;
    // Dropped with the box still up and the result not drawn yet: nothing of it can have been aimed
    // at the result.
    series->m_work->DropTypedInputSoFar();
    if (series->m_frame.PleaseWait) series->m_frame.PleaseWait->Hide();
    series->m_work.reset();
    series->m_series.Restart();
}

int PleaseWaitSeries::Enter(wxDialog*) {
    // The box that work put up itself (an upgrade) stays with it, under the questions it asks, until
    // it ends.
    if (m_series.ShownStepUnderWay()) {
        m_askedUnderShownStep = true;
        return wxID_NONE;
    }
    // While the user reads the question, nothing is under way: "please wait" would be untrue.
    if (m_work && m_work->Innermost()) m_work.reset();
    if (m_frame.PleaseWait) m_frame.PleaseWait->Hide();
    m_series.Restart();
    return wxID_NONE;
}

void PleaseWaitSeries::Exit(wxDialog*) {
    // The time spent answering is the user's, not a wait.
    if (!m_series.ShownStepUnderWay()) m_series.Restart();
}
