/*
 * Drives the version check as a small state machine on a repeating timer. Start sends the first
 * request; each tick lets the hidden dialog poll its request, then acts on the result code. A
 * newer version leads to a probe for the archive, and a found archive to the download offer; the
 * other final codes end the check.
 */
#include "datastore/gui/UpdateChecker.h"

#include "datastore/gui/NewVersion.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

UpdateChecker::UpdateChecker(wxFrame* frame, const wxString& productWord, const wxString& dataFolder,
                             const wxString& runningVersion, const wxString& canonicalLocaleName,
                             const UpdateSettings& settings)
    : m_frame(frame), m_timer(this, kTimerId) {
    int display = wxDisplay::GetFromWindow(frame);
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    m_dialog =
        new NewVersion(frame, _("New version"), wxPoint(area.width / 2, area.height / 2), productWord,
                       dataFolder, frame->GetFont(), ".zip", runningVersion, canonicalLocaleName, settings);
    Bind(wxEVT_TIMER, &UpdateChecker::OnUpdateCheckTimer, this, kTimerId);
}

UpdateChecker::~UpdateChecker() {
    m_timer.Stop();
    // The frame, as parent, may have destroyed the dialog already; the weak reference is null then
    // and nothing is deleted twice.
    if (m_dialog) delete m_dialog.get();
}

void UpdateChecker::Start() {
    if (!m_dialog) return;
    m_running = true;
    m_dialog->StartVersionCheck();
    m_timer.Start(kPollMilliseconds, wxTIMER_CONTINUOUS);
}

void UpdateChecker::Finish() {
    m_timer.Stop();
    m_running = false;
}

void UpdateChecker::OnUpdateCheckTimer(wxTimerEvent&) {
    if (!m_dialog) {
        Finish();
        return;
    }
    m_dialog->PollRequest();
    switch (m_dialog->GetResultCode()) {
    case NewVersion::kResultRunning:
        break;
    case NewVersion::kResultFailed:
    case NewVersion::kResultNotNewer:
        Finish();
        break;
    case NewVersion::kResultNewer:
        // Reset before the probe starts: a code left at kResultNewer would make the next tick
        // start another probe.
        m_dialog->SetResultCode(NewVersion::kResultRunning);
        m_timer.Stop();
        m_dialog->StartArchiveProbe();
        m_timer.Start(kPollMilliseconds, wxTIMER_CONTINUOUS);
        break;
    case NewVersion::kResultArchiveFound:
        m_dialog->SetResultCode(NewVersion::kResultRunning);
        // The offer runs its own event loop, in which a live timer would go on ticking. m_running
        // stays true until the offer returns, so IsRunning covers the user's answer.
        m_timer.Stop();
        OfferDownload();
        m_running = false;
        break;
    default:
        Finish();
        break;
    }
}

void UpdateChecker::OfferDownload() {
    wxMessageDialog offer(m_frame, m_dialog->BuildOffer(), _("New version"), wxYES_NO | wxCENTRE);
    offer.SetYesNoLabels(_("Download"), _("Not now"));
    offer.Centre();
    if (offer.ShowModal() != wxID_YES) return;
    int code = m_dialog->ShowModal();
    if (code == wxID_OK) {
        // The installer has run; the window closes as if the user closed it, questions included.
        m_frame->Close(false);
    }
}
