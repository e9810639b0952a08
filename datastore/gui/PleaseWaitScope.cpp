#include "datastore/gui/PleaseWaitScope.h"

#include "common/DatabaseOpening.h"
#include "common/gui/LongWork.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/PleaseWaitSeries.h"
#include "mainframe/gui/Accounts.h"

PleaseWaitScope::PleaseWaitScope(Accounts& frame, const wxString& title, wxSQLite3Database* work,
                                 std::chrono::milliseconds delay)
    : m_frame(frame), m_work(PleaseWaitSeries::StepWork(frame)),
      m_watch({frame.YearDatabase.get(), frame.GeneralDatabase.get(), work}, delay,
              [this, title] {
                  m_frame.PleaseWaitBox()->ShowWithTitle(title, m_watch.WaitingOn());
                  // The box may come up in the middle of a part: it names the part the work said it
                  // began.
                  if (m_reported) m_frame.PleaseWait->ShowProgress(m_part, m_detail, m_done);
                  if (LongWork::CloseKept()) m_frame.PleaseWait->ShowClosingNotice();
              },
              kBusyTimeoutMs,
              // While SQLite works or waits for another program's lock, the box is drawn again, says
              // which files the work waits for, and tells a close asked for meanwhile.
              [this] {
                  if (!m_frame.PleaseWait) return;
                  m_frame.PleaseWait->ShowWaitingFor(m_watch.WaitingOn());
                  m_frame.PleaseWait->KeepDrawn();
              }) {}

PleaseWaitScope::~PleaseWaitScope() {
    if (m_watch.Told() && m_watch.InSeries() && PleaseWaitSeries::KeepBetweenSteps(m_work)) return;
    if (m_watch.Told() && m_frame.PleaseWait) m_frame.PleaseWait->Hide();
    if (m_keepTypedInput && !m_watch.Told()) m_work->KeepTypedInput();
}

Accounts* PleaseWaitScope::MainWindowOf(wxWindow* window) {
    for (wxWindow* w = window; w; w = w->GetParent())
        if (auto* frame = wxDynamicCast(w, Accounts)) return frame;
    return nullptr;
}

std::unique_ptr<PleaseWaitScope> PleaseWaitScope::OverMainWindowOf(wxWindow* window, const wxString& title) {
    Accounts* frame = MainWindowOf(window);
    return frame ? std::make_unique<PleaseWaitScope>(*frame, title) : nullptr;
}

void PleaseWaitScope::ShowProgress(const wxString& part, const wxString& detail, double done) {
    m_part = part;
    m_detail = detail;
    m_done = done;
    m_reported = true;
    m_watch.Check();
    if (m_watch.Told() && m_frame.PleaseWait) m_frame.PleaseWait->ShowProgress(part, detail, done);
}
