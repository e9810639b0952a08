// The new-version window. Made hidden at start-up, it runs the requests of the check (the
// version file, then a probe of the installer archive) and, shown modally, downloads the
// archive and its signature with a progress bar and starts the verified installer.
#pragma once

#include "datastore/UpdateCheck.h"
#include "datastore/UpdatePackage.h"
#include "platform/HttpClient.h"
#include "common/gui/LongWork.h"

#include <memory>
#include <optional>
#include <string>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxGauge;
class wxStaticText;

class NewVersion : public wxDialog {
public:
    // Result codes read by the update checker.
    enum {
        kResultRunning = -1,
        kResultFailed = 0,
        kResultNewer = 1,
        kResultNotNewer = 2,
        kResultArchiveFound = 3
    };
    // Which request runs.
    enum { kPhaseProbe = 0, kPhaseDownload = 1, kPhaseVersionFile = 2, kPhaseSignature = 3 };

    NewVersion(wxWindow* parent, const wxString& title, const wxPoint& position, const wxString& productWord,
               const wxString& dataFolder, const wxFont& font, const wxString& archiveExtension,
               const wxString& runningVersion, const wxString& canonicalLocaleName,
               const UpdateSettings& settings);
    ~NewVersion() override;

    // Asks the server for the version file.
    void StartVersionCheck();
    // Asks whether the newer version's archive exists.
    void StartArchiveProbe();
    // Moves the request under way on; the checker's timer calls it.
    void PollRequest();

    int GetResultCode() const { return m_resultCode; }
    void SetResultCode(int code) { m_resultCode = code; }
    int GetRequestPhase() const { return m_requestPhase; }
    const wxString& GetLatestVersion() const { return m_latestVersion; }
    const wxString& GetWhatsNew() const { return m_whatsNew; }
    const wxString& GetArchiveUrl() const { return m_archiveUrl; }
    // The offer's text, in the user's language.
    wxString BuildOffer() const;

    // Reached from ShowModal: lays the window out for the download and starts it.
    bool TransferDataToWindow() override;
    // Checks the downloaded archive, extracts its installer and runs it; ends the window with
    // wxID_OK once the installer has ended, wxID_CANCEL (after a message) otherwise.
    void ExtractAndRunInstaller(const wxString& archivePath);

    // While the download window is not modal (tests drive it so), how it ended.
    bool IsDownloadRunning() const { return m_downloadRunning; }
    int GetDownloadResult() const { return m_downloadResult; }
    const UpdateDownloadLocation& GetDownloadLocation() const { return m_location; }

private:
    void OnVersionData(const char* data, size_t size);
    void OnWebRequestState(platform::HttpRequest::State state);
    void OnProgressTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void StartDownload();
    void StartSignatureRequest();
    bool StartRequest(const wxString& url);
    void EndDownload(int code);
    void FailDownload(const wxString& message);

    wxString m_productWord;
    wxString m_dataFolder;
    wxFont m_font;
    wxString m_archiveExtension;
    wxString m_runningVersion;
    wxString m_runningDigits;
    wxString m_language;
    UpdateSettings m_settings;
    UpdateDownloadLocation m_location;

    wxString m_latestVersion;
    wxString m_latestShown;
    wxString m_whatsNew;
    wxString m_archiveUrl;
    std::string m_receivedBytes;
    std::optional<std::string> m_signature;
    std::unique_ptr<platform::HttpRequest> m_request;
    int m_resultCode = kResultRunning;
    int m_requestPhase = kPhaseVersionFile;
    bool m_downloadRunning = false;
    int m_downloadResult = wxID_NONE;

    wxStaticText* m_status = nullptr;
    wxGauge* m_gauge = nullptr;
    wxButton* m_cancel = nullptr;
    ProgramTimer m_progressTimer;
};
