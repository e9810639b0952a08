// The new-version check of every start-up: owns the hidden NewVersion window and timer 10083,
// which polls the window's requests every 50 ms while one runs, then offers the download and
// asks the frame to close once a new version has been installed.
#pragma once

#include "datastore/UpdateCheck.h"
#include "common/gui/LongWork.h"

#include <wx/event.h>
#include <wx/weakref.h>

class NewVersion;
class wxFrame;

class UpdateChecker : public wxEvtHandler {
public:
    static const int kTimerId = 10083;
    static const int kPollMilliseconds = 50;

    // frame: the main window, parent of the offer and of the new-version window, and the window
    // closed after an installation. runningVersion as shown ("2.2088"); canonicalLocaleName as
    // "fr_FR". The new-version window is made here, hidden.
    UpdateChecker(wxFrame* frame, const wxString& productWord, const wxString& dataFolder,
                  const wxString& runningVersion, const wxString& canonicalLocaleName,
                  const UpdateSettings& settings);
    ~UpdateChecker() override;

    // Asks the server for the version file and starts the timer.
    void Start();
    // True until the check has ended: no newer version, a failure, the offer answered.
    bool IsRunning() const { return m_running; }
    NewVersion* GetNewVersionWindow() const { return m_dialog.get(); }

private:
    void OnUpdateCheckTimer(wxTimerEvent& event);
    void OfferDownload();
    void Finish();

    wxFrame* m_frame;
    wxWeakRef<NewVersion> m_dialog;
    ProgramTimer m_timer;
    bool m_running = false;
};
