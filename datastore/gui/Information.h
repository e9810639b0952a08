// The please-wait box: a small modeless window that says what is going on ("Loading data",
// "Patience, installing the new version") in its title and in its body, shown while a long step of
// the opening runs. It takes no input. The main window keeps one, changes its title, shows and hides it, and deletes it when
// it closes. Work that reports its progress through it shows, under the title, what it is doing and
// a gauge of how far it is, and the windows are drawn again as it goes.
#pragma once

#include "common/WorkProgress.h"

#include <vector>
#include <wx/dialog.h>
#include <wx/stopwatch.h>

class wxGauge;
class wxStaticText;

class Information : public wxDialog, public WorkProgressSink {
public:
    enum { ID_DIALOG = 10000 };

    Information(wxWindow* parent, const wxString& title, const wxSize& size = wxSize(400, 300));

    // Shows the box with that title and lets it be drawn before the long step starts. The progress
    // of an earlier step is gone; a box already up stays up, with the closing notice it shows.
    // `waitingFor`: as ShowWaitingFor, shown with the box's first drawing.
    void ShowWithTitle(const wxString& title, const std::vector<wxString>& waitingFor = {});

    // What the work is doing under the title, the gauge at `done`; the windows are drawn again, at
    // once for each new part of the work (each year), otherwise not more often than the eye needs,
    // so that the work is not slowed. Only while the box is shown.
    void ShowProgress(const wxString& part, const wxString& detail, double done) override;
    // Under the rest: the program closes, as the user asked, once the step shown has ended.
    void ShowClosingNotice();
    // Work that reports nothing for a while (a long statement, a wait for another program's lock)
    // calls this as it goes: the windows are drawn again, not more often than the eye needs, and a
    // close asked for meanwhile reaches the program, which tells it in the box.
    void KeepDrawn();
    // Under what the work is doing: the files a connection of the work waits for, another program
    // holding a lock on one of them (their paths); none: the work does not wait. Its line keeps its
    // room once shown, so that the box does not jump as the wait comes and goes.
    void ShowWaitingFor(const std::vector<wxString>& files);

    // The text in the box: the title again, since a title bar is not always drawn.
    wxStaticText* Text = nullptr;
    // What the work is doing and how far it is: hidden until the work says.
    wxStaticText* Detail = nullptr;
    wxGauge* Gauge = nullptr;
    // Hidden until the work waits for another program's lock.
    wxStaticText* Waiting = nullptr;
    // Hidden until the user asks to close the program during the work.
    wxStaticText* Notice = nullptr;

private:
    // Handles the events already waiting that draw windows. Input waits in the toolkit's queue; the
    // toolkit's turn runs timers too, which LongWork holds back for the program's own.
    void YieldToDrawing();
    // The same until the box has been drawn or `limitMs` has passed.
    void DrawNow(long limitMs);
    void ShowProgressControls(bool show);
    // The line of ShowWaitingFor; true when the box must be laid out again for it.
    bool SetWaitingFor(const std::vector<wxString>& files);

    bool m_painted = false;
    wxString m_part; // the part of the work the box shows
    wxStopWatch m_sinceDrawn;
    wxDECLARE_CLASS(Information);
    wxDECLARE_EVENT_TABLE();
};
