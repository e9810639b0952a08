// The QIF import dialog: the file, the year whose database receives it, the account, and the run.
#pragma once

#include "exchange/ImportYears.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class QifDocument;
class wxButton;
class wxChoice;
class wxSQLite3Database;
class wxTextCtrl;

// One import of the dialog's session, as the command needs it to correct the earlier years.
struct QifImportDone {
    wxString account;
    wxString yearText; // the import year's label
    int64_t net = 0;
    bool accountExisted = false;
};

class ImportQuickenFileDTX : public wxObject {
public:
    wxSQLite3Database* YearDatabase = nullptr; // the main window's; never opened or closed here
    int64_t ImportNet = 0;                     // out: net of the last import into an existing account
    wxString TargetAccount;                    // out: account of the last import
    wxString NewestYearLabel;                  // the data folder's newest yearly file
    wxString OpenYearLabel;                    // the main window's open year
    wxString ImportYear;                       // out: year label of the last import into an existing account
    wxString DatabaseNamePrefix;               // the data folder's name, which starts every file name
    wxString DataFolder;
    wxFont ApplicationFont;
    // The open year's stored terms and their translation (parallel), to offer instruments by the
    // names the transaction dialog shows; not owned.
    const wxArrayString* EnglishTerms = nullptr;
    const wxArrayString* TranslatedTerms = nullptr;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxArrayString DatabaseFiles;        // in: the folder's "*.db" files; files created here are added
    std::vector<QifImportDone> Imports; // out: every import of the session, in order
    int CurrentYear = 0;                // the clock's year for two-digit years; 0: today's
    int ExerciseStartMonth = 1;         // the month the book's fiscal years start in
    // Makes a missing yearly file; the main window brings it to its final format. Without it the
    // file is only created.
    std::function<bool(const wxString& path)> CreateYearFile;
    // Chooses the QIF file instead of the file dialog when set.
    std::function<wxString()> ChooseFile;

    void CopyFrom(const ImportQuickenFileDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(ImportQuickenFileDTX);
};

class ImportQuickenFile : public wxDialog {
public:
    enum {
        ID_DIALOG = 10264,
        ID_BROWSE = 10265,
        ID_PATH = 10266,
        ID_YEAR_LABEL = 10267,
        ID_YEAR = 10268,
        ID_QUICKEN_NAME = 10269,
        ID_ACCOUNT_LABEL = 10270,
        ID_ACCOUNT = 10271,
        ID_COUNT_LABEL = 10272,
        ID_COUNT = 10273,
        ID_STATIC = 5105,
    };

    ImportQuickenFile(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
    ~ImportQuickenFile() override;
    void CreateControls();
    bool TransferDataToWindow() override;

    // What the user's actions do, also for tests.
    // Reads and checks a file; a file that cannot be used is reported and changes nothing.
    void LoadFile(const wxString& path);
    // Takes the year text as the import year once it is a whole year: resolves its yearly file,
    // asks before creating a missing one, and offers the newest year's accounts.
    void ConfirmYear();
    void ChooseAccount(int index);
    void RunImport();

    ImportQuickenFileDTX Data;
    wxButton* BrowseButton = nullptr;
    wxTextCtrl* PathText = nullptr;
    wxTextCtrl* YearText = nullptr;
    wxTextCtrl* QuickenNameText = nullptr;
    wxChoice* AccountChoice = nullptr;
    wxTextCtrl* CountText = nullptr;
    wxButton* ImportButton = nullptr;
    wxButton* QuitButton = nullptr;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnYearTyped(wxCommandEvent& event);
    void OnYearEnter(wxCommandEvent& event);
    void OnYearFocusLost(wxFocusEvent& event);
    void OnAccountChosen(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);

    void ForgetYear();
    void UpdateImportButton();
    void EnableControls(bool enable);
    int CurrentYear() const;
    wxString YearPath(const wxString& label) const;

    std::unique_ptr<QifDocument> m_document;
    ImportYear m_confirmedYear;
    ImportYearFile m_yearFile;
    wxString m_accountKind;
    int m_accountRank = 0;
    bool m_accountConfirmed = false;
    bool m_running = false;

    wxDECLARE_CLASS(ImportQuickenFile);
    wxDECLARE_EVENT_TABLE();
};
