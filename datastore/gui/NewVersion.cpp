/*
 * Takes an update from the version check to the running installer through a chain of HTTP
 * requests, held one at a time in m_request. m_requestPhase tells OnWebRequestState what a
 * finished request was for. The version check and the archive probe stop after leaving their
 * answer in m_resultCode, while the download goes on by itself to the signature and the installer.
 * Requests advance only through PollRequest, which the window's own timer calls during the
 * download. StartVersionCheck must come first, since its answer sets the archive address that the
 * probe and the download use.
 */
#include "datastore/gui/NewVersion.h"
#include "common/gui/Images.h"

#include "common/gui/FontHelpers.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Shared by the three text lines, so a lookup by id cannot tell them apart; the one that changes
// is kept in m_status.
const int kTextId = 5105;
const int kGaugeId = 10090;
// The version file is a few lines; its signature a few dozen bytes.
const std::int64_t kMaxVersionFileBytes = 1024 * 1024;
const std::int64_t kMaxSignatureBytes = 4096;

} // namespace

NewVersion::NewVersion(wxWindow* parent, const wxString& title, const wxPoint& position,
                       const wxString& productWord, const wxString& dataFolder, const wxFont& font,
                       const wxString& archiveExtension, const wxString& runningVersion,
                       const wxString& canonicalLocaleName, const UpdateSettings& settings)
    : m_progressTimer(this) {
    // No system menu and no close box: the window is only shown while it downloads.
    Create(parent, wxID_ANY, title, position, wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP | wxTAB_TRAVERSAL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kTextId, _("Checking for a new version")), 0,
               wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->AddSpacer(5);
    sizer->Add(new wxStaticText(this, kTextId, settings.siteAddress, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL),
               0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->AddSpacer(5);
    m_status = new wxStaticText(this, kTextId, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
    sizer->Add(m_status, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->AddSpacer(5);
    m_gauge = new wxGauge(this, kGaugeId, 50, wxDefaultPosition, wxSize(350, 10), wxGA_HORIZONTAL,
                          wxDefaultValidator, "gauge");
    sizer->Add(m_gauge, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(5, 20);
    // A download can always be given up: the window never waits without a button.
    m_cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    sizer->Add(m_cancel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // Stays hidden during the check; TransferDataToWindow shows it when the download begins.
    m_cancel->Hide();
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    SetIcon(CompiledIcon("ecb32.xpm"));
    CentreOnScreen(wxBOTH);

    m_productWord = productWord;
    m_dataFolder = dataFolder;
    m_font = font;
    m_archiveExtension = archiveExtension;
    m_runningVersion = runningVersion;
    m_runningDigits = runningVersion;
    // The comparison takes the version without dots: 2.5.1 becomes 251. m_runningVersion keeps
    // them for the offer's text.
    m_runningDigits.Replace(".", "");
    // Keeps the language and drops the country: pt_BR gives pt.
    m_language = canonicalLocaleName.Left(2);
    m_settings = settings;
    m_location = UpdateDownloadLocationFor(dataFolder, productWord);

    Bind(wxEVT_TIMER, &NewVersion::OnProgressTimer, this, m_progressTimer.GetId());
    Bind(wxEVT_BUTTON, &NewVersion::OnCancel, this, wxID_CANCEL);

    if (m_font.IsOk()) ApplyFontRecursively(this, m_font);
    m_resultCode = kResultRunning;
    Layout();
    Fit();
    Refresh();
    CentreOnScreen(wxBOTH);
    Hide();
}

NewVersion::~NewVersion() {
    m_progressTimer.Stop();
}

// On false the caller must pass the request's state to OnWebRequestState itself: PollRequest skips
// a request that is not Active, so a failure at the start would otherwise go unreported.
bool NewVersion::StartRequest(const wxString& url) {
    m_request->SetUrl(url);
    return m_request->Start();
}

void NewVersion::StartVersionCheck() {
    m_requestPhase = kPhaseVersionFile;
    m_resultCode = kResultRunning;
    // OnVersionData appends to this buffer, so bytes of an earlier check would be read as the
    // start of the new file.
    m_receivedBytes.clear();
    m_latestVersion.clear();
    m_whatsNew.clear();
    m_request = std::make_unique<platform::HttpRequest>();
    m_request->SetDataHandler([this](const char* data, size_t size) { OnVersionData(data, size); });
    m_request->SetMaxBodyBytes(kMaxVersionFileBytes);
    if (!StartRequest(ServerUrl(m_settings.serverAddress, VersionFilePath(m_productWord))))
        OnWebRequestState(m_request->GetState());
    m_gauge->SetValue(0);
    // The gauge was made with 50 steps; the download sets it in percent.
    m_gauge->SetRange(100);
}

// m_resultCode is not set back to running here, unlike in StartVersionCheck: the earlier answer
// stays readable until the probe ends.
void NewVersion::StartArchiveProbe() {
    m_requestPhase = kPhaseProbe;
    m_request = std::make_unique<platform::HttpRequest>();
    // The headers prove that the archive exists; its body is not needed yet.
    m_request->SetHeadOnly(true);
    if (!StartRequest(m_archiveUrl)) OnWebRequestState(m_request->GetState());
}

void NewVersion::PollRequest() {
    if (!m_request || m_request->GetState() != platform::HttpRequest::State::Active) return;
    platform::HttpRequest::State state = m_request->Poll();
    // This may replace or destroy m_request, so a caller must test the pointer again afterwards.
    if (state != platform::HttpRequest::State::Active) OnWebRequestState(state);
}

void NewVersion::OnVersionData(const char* data, size_t size) {
    m_receivedBytes.append(data, size);
    // The whole text is read again at each piece, so that a line cut between two pieces reads whole.
    wxString translatedWhat = m_language == "en" ? wxString("What") : wxGetTranslation("What");
    VersionFileContent content = ParseVersionFile(DecodeVersionFileBytes(m_receivedBytes), translatedWhat);
    m_latestVersion = content.latestVersion;
    m_whatsNew = content.whatsNew;
}

void NewVersion::OnWebRequestState(platform::HttpRequest::State state) {
    using State = platform::HttpRequest::State;
    if (state != State::Completed && state != State::Failed) return;
    const bool completed = state == State::Completed;
    // Set for a failure in whichever phase; the cases below overwrite it only on success.
    if (!completed) m_resultCode = kResultFailed;
    switch (m_requestPhase) {
    case kPhaseVersionFile:
        if (completed) {
            if (IsNewerVersion(m_runningDigits, m_latestVersion)) {
                m_resultCode = kResultNewer;
                m_archiveUrl = ServerUrl(m_settings.serverAddress,
                                         ArchivePath(m_productWord, m_latestVersion, m_archiveExtension));
            } else {
                m_resultCode = kResultNotNewer;
            }
        }
        m_request.reset();
        break;
    case kPhaseProbe:
        if (completed) m_resultCode = kResultArchiveFound;
        m_request.reset();
        break;
    case kPhaseDownload:
        if (!completed) {
            // The message takes the error text from the request, so it must be built before
            // FailDownload destroys it.
            FailDownload(wxString::Format(_("The download of version %s failed:\n%s"), m_latestShown,
                                          m_request->GetErrorText()));
            return;
        }
        // The request that wrote the partial file is let go before that file is committed as the
        // archive.
        m_request.reset();
        m_gauge->SetValue(100);
        if (!CommitDownloadedArchive(m_location)) {
            FailDownload(
                wxString::Format(_("The download could not be saved in %s."), m_location.archivePath));
            return;
        }
        StartSignatureRequest();
        break;
    case kPhaseSignature:
        // A failed signature request does not end the chain here: the signature stays empty,
        // reaches InstallDownloadedUpdate as null, and the outcome it returns decides what
        // follows.
        if (completed)
            m_signature = m_request->GetBody();
        else
            m_signature.reset();
        m_request.reset();
        ExtractAndRunInstaller(m_location.archivePath);
        break;
    }
}

wxString NewVersion::BuildOffer() const {
    return BuildOfferText(_("You are using version c*urrent of a*pp. Version n*ew is available\n\nWhatIsNew"),
                          m_productWord, m_runningVersion, ShownVersion(m_latestVersion), m_whatsNew);
}

bool NewVersion::TransferDataToWindow() {
    // A second call during a download must not lay the window out again or queue another start.
    if (m_downloadRunning) return wxDialog::TransferDataToWindow();
    if (m_font.IsOk()) ApplyFontRecursively(this, m_font);
    Fit();
    Layout();
    CentreOnScreen(wxBOTH);
    m_latestShown = ShownVersion(m_latestVersion);
    wxString status = _("Downloading version %");
    status.Replace("%", m_latestShown);
    m_status->SetLabel(status);
    m_cancel->Show();
    m_cancel->Enable();
    GetSizer()->SetSizeHints(this);
    Layout();
    Fit();
    CentreOnScreen(wxBOTH);
    // Set before the start is queued, because StartDownload does nothing unless a download is
    // marked as running.
    m_downloadRunning = true;
    m_downloadResult = wxID_NONE;
    m_requestPhase = kPhaseDownload;
    // Started once the window's modal loop runs, so that a failure can end it.
    CallAfter(&NewVersion::StartDownload);
    return wxDialog::TransferDataToWindow();
}

void NewVersion::StartDownload() {
    // Cancel may have ended the download between the queued call and this one.
    if (!m_downloadRunning) return;
    if (!PrepareUpdateFolder(m_location)) {
        FailDownload(wxString::Format(_("The folder %s could not be created."), m_location.folder));
        return;
    }
    m_signature.reset();
    m_request = std::make_unique<platform::HttpRequest>();
    m_request->SetTargetFile(m_location.partialPath);
    if (!StartRequest(m_archiveUrl)) {
        // A download that fails at once has already ended through FailDownload, so the timer must
        // not be started after it.
        OnWebRequestState(m_request->GetState());
        return;
    }
    m_progressTimer.Start(100, wxTIMER_CONTINUOUS);
}

// The progress timer still runs from the download and polls this request too. If it cannot even
// start, the installer step follows directly, without a signature.
void NewVersion::StartSignatureRequest() {
    m_requestPhase = kPhaseSignature;
    m_request = std::make_unique<platform::HttpRequest>();
    m_request->SetMaxBodyBytes(kMaxSignatureBytes);
    if (!StartRequest(m_archiveUrl + ".sig")) OnWebRequestState(m_request->GetState());
}

void NewVersion::OnProgressTimer(wxTimerEvent&) {
    PollRequest();
    // The poll above may have moved on to the signature or ended the download, so both the phase
    // and the pointer are tested again.
    if (m_requestPhase == kPhaseDownload && m_request) {
        std::int64_t expected = m_request->GetBytesExpected();
        // Multiplying before dividing keeps the whole-number percentage: 3,000,000 of 12,000,000
        // bytes gives 25, where dividing first would give 0. With no known length the gauge stands
        // still and nothing is divided by zero.
        if (expected > 0) m_gauge->SetValue(static_cast<int>(m_request->GetBytesReceived() * 100 / expected));
    }
    Refresh();
    Update();
}

void NewVersion::ExtractAndRunInstaller(const wxString& archivePath) {
    m_progressTimer.Stop();
    m_status->SetLabel(wxString::Format(_("Installing version %s"), m_latestShown));
    // From here the button can no longer end the download while the installer step is under way.
    m_cancel->Disable();
    Layout();
    // Paints the new status at once, since the install call below holds up the event loop until it
    // returns.
    Update();
    UpdateInstallResult result =
        InstallDownloadedUpdate(archivePath, m_signature ? &*m_signature : nullptr, m_settings.publicKeyPath);
    switch (result.outcome) {
    case UpdateInstallResult::Outcome::Installed:
        EndDownload(wxID_OK);
        return;
    case UpdateInstallResult::Outcome::ExtractionFailed:
        wxMessageBox(result.message, "Message", wxOK, this);
        break;
    case UpdateInstallResult::Outcome::NotVerified:
    case UpdateInstallResult::Outcome::InstallerNotStarted:
        wxMessageBox(result.message, _("New version"), wxOK | wxICON_WARNING, this);
        break;
    }
    // Reached by the outcomes that broke out of the switch after their message; a successful
    // install has already returned with wxID_OK.
    EndDownload(wxID_CANCEL);
}

void NewVersion::FailDownload(const wxString& message) {
    // The message box below runs an event loop of its own, in which a live timer would keep
    // ticking.
    m_progressTimer.Stop();
    m_resultCode = kResultFailed;
    m_request.reset();
    wxMessageBox(message, _("New version"), wxOK | wxICON_ERROR, this);
    EndDownload(wxID_CANCEL);
}

// Each end of a download passes here: success, failure and Cancel. The request is cancelled and
// destroyed before its partial file is removed, and the state is settled before the modal loop is
// told to end.
void NewVersion::EndDownload(int code) {
    m_progressTimer.Stop();
    if (m_request) m_request->Cancel();
    m_request.reset();
    // A download that did not complete leaves nothing half-written behind.
    if (wxFileExists(m_location.partialPath)) wxRemoveFile(m_location.partialPath);
    m_downloadRunning = false;
    m_downloadResult = code;
    // EndModal is valid only for a window shown modally; otherwise the code is read from
    // m_downloadResult.
    if (IsModal()) EndModal(code);
}

void NewVersion::OnCancel(wxCommandEvent&) {
    if (m_downloadRunning) EndDownload(wxID_CANCEL);
}
