// The start-up sequence of the main window: one run, from the one-shot start-up timer, once the
// frame is on screen.
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "datastore/Closing.h"
#include "datastore/DataFolder.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/Startup.h"
#include "datastore/UpdateCheck.h"
#include "datastore/gui/ChoixDisque.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/gui/HelpModule.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/UpdateChecker.h"
#include "platform/ProgramFolder.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "common/gui/ScreenMetrics.h"
#include "platform/Drives.h"

#include <algorithm>
#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

namespace {

// The opening at start-up failed on a database error: what it began is undone, the user is told why
// (with the file another program holds, when that was the cause), and the program closes.
void StopAfterFailedOpening(Accounts& frame, const wxSQLite3Exception& e) {
    if (frame.YearDatabase) RollBackOpenTransaction(*frame.YearDatabase);
    if (frame.GeneralDatabase) RollBackOpenTransaction(*frame.GeneralDatabase);
    if (frame.PleaseWait) frame.PleaseWait->Hide();
    wxArrayString files;
    files.Add(frame.GeneralDatabaseFile);
    if (frame.YearDatabase && frame.YearDatabase->IsOpen()) files.Add(MainFileOf(*frame.YearDatabase));
    wxMessageBox(OpeningFailureMessage(e, files, {frame.GeneralDatabase.get(), frame.YearDatabase.get()}),
                 "Message", wxOK | wxICON_ERROR, &frame);
    frame.Close();
}

} // namespace

void Accounts::OnStartupTimer(wxTimerEvent&) { RunStartupSequence(); }

namespace {

// The data folder's name, which is also the prefix of every database file.
wxString ProgramDataFolderName() {
    return _("Quendrix");
}

} // namespace

int Accounts::StoredGeneralFontSize() const {
    const wxString name = ProgramDataFolderName();
    const wxString folder = FindDataFolderOnDrives(name, DriveLetters);
    return folder.empty() ? 0 : StoredApplicationFontSize(folder + name + ".db");
}

void Accounts::RunStartupSequence() {
    m_header->Build();
    // The program's folder was taken from the executable's path at construction.

    // The statement's first sort: by transaction date, ascending.
    m_statement.ResetOrder();

    DataFolderName = ProgramDataFolderName();

    // The data folder is looked for on the drives.
    FindDataFolder(DataFolderName);

    // None: this is a first start, and the user chooses the drive that receives it.
    if (DataFolder.empty()) {
        FirstStart = true;
        ChoixDisqueDTX data;
        data.DriveLetters = DriveLetters;
        data.Font = ApplicationFont;
        ChoixDisque chooser(this, _("Choose a disk drive"), wxSize(400, 300));
        chooser.Data.CopyFrom(data);
        if (chooser.ShowModal() != wxID_OK) {
            wxMessageBox(_("Without a drive unit to store the data, it is impossible to use the application.\n\n"
                           "Restart the application and select a disk drive"),
                         "Message", wxOK, this);
            Close();
            return;
        }
        data.CopyFrom(chooser.Data);
        if (data.ChosenDrive.empty() || !CreateDataFolderOnDrive(static_cast<char>(data.ChosenDrive[0].GetValue())))
            return;
    }

    ReportInteger = 44;

    // Help in the user's language. The book itself is read when Help is first asked for:
    // most runs never open it, and reading it delays the first statement.
    HelpFolder = HelpFolderOf(ProgramFolder, LanguageCode);

    // A catalog that did not load: its file is checked and the user may stop.
    bool secondPromptDue = false;
    if (!CatalogLoaded && !CheckCatalogAtStartup(secondPromptDue)) return;

    // Hints, on the run that created the data folder only.
    if (FirstStart) wxMessageBox(FirstStartHintsText(), "Message", wxOK, this);

    if (secondPromptDue && wxMessageBox(SecondCatalogPromptText(), wxString(), wxYES_NO, this) != wxYES) {
        CheckBeforeClosing();
        return;
    }

    // The watch exists before the opening, which starts it when the account it shows is watched.
    if (!CompanionWatch)
        CompanionWatch = std::make_unique<CompanionWatchTimer>(this, &General.databaseFileList);

    // The opening of the data. It may close the frame, and what follows must then not run. A frame
    // left without its data would offer nothing but Help: a database error says why and closes it.
    try {
        OpenDatabases(DataFolder);
    } catch (const wxSQLite3Exception& e) {
        StopAfterFailedOpening(*this, e);
        return;
    }
    if (IsBeingDestroyed()) return;

    // The frame covers the work area, as without data: the statement takes what the header leaves,
    // so that a small General size gives it more rows instead of leaving a band of the screen bare,
    // and captions never take the frame past the work area.
    if (StatementList) SetSize(DisplayWorkArea());
    Layout();
    GiveKeysToNewTransaction();

    ProductWord = "Quendrix";

    // The hidden new-version window and its request, polled by timer 10083. Without an
    // update server set by the maintainer nobody is asked.
    const UpdateSettings settings = LoadUpdateSettings(platform::ProgramResourceFolder());
    if (IsUpdateServerConfigured(settings)) {
        UpdateCheck = std::make_unique<UpdateChecker>(this, ProductWord, NewVersionDataFolder, ProgramVersion,
                                                      CanonicalLocaleName, settings);
        UpdateCheck->Start();
    }
}

void Accounts::GiveKeysToNewTransaction() {
    // The frame's own focus would hand the keys to its first button (Print).
    if (NewTransactionButton && NewTransactionButton->IsShownOnScreen() && NewTransactionButton->IsEnabled())
        NewTransactionButton->SetFocus();
    else
        SetFocus();
}

bool Accounts::CheckCatalogAtStartup(bool& secondPromptDue) {
    const CatalogFileState state = CheckCatalogFile(HelpFolder + CanonicalLocaleName + ".mo", ExpectedCatalogSize);
    if (state == CatalogFileState::ExpectedSize) return true;
    if (wxMessageBox(CatalogPromptText(state, CanonicalLocaleName), wxString(), wxYES_NO, this) != wxYES) {
        CheckBeforeClosing();
        return false;
    }
    secondPromptDue = true;
    return true;
}

bool Accounts::CreateDataFolderOnDrive(char driveLetter) {
    const wxString root = platform::DriveRoot(driveLetter);
    if (!root.empty()) {
        DataFolder = DataFolderOnDriveRoot(root, DataFolderName);
        if (platform::MakePrivateFolder(DataFolder)) {
            wxString text = _("Annual data bases will be created in folder 'F*older'");
            text.Replace("F*older", DataFolder);
            wxMessageBox(text, "Message", wxOK, this);
            NewVersionDataFolder = DataFolder;
            return true;
        }
    }
    DataFolder.clear();
    wxMessageBox(_("Cannot create data base folder. Aborting"), "Message", wxOK, this);
    Close();
    return false;
}

wxString Accounts::SetUpHelp() {
    static bool archiveHandlerAdded = false;
    if (!archiveHandlerAdded) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        archiveHandlerAdded = true;
    }
    if (HelpFolder.empty()) HelpFolder = HelpFolderOf(ProgramFolder, LanguageCode);
    HelpBookPath.clear();
    wxString why;
    HelpController = CreateHelpController(ProgramFolder, this, &why);
    if (!HelpController) {
        wxString text = _("The help could not be loaded: the program's help module 'F*ile' cannot be used.");
        text.Replace("F*ile", HelpModulePath(ProgramFolder));
        return WithCause(text, why);
    }
    const wxString book = FindHelpBook(HelpFolder, CanonicalLocaleName);
    if (book.empty()) {
        wxString text = _("The help file 'F*ile' cannot be found.");
        text.Replace("F*ile", HelpFolder + CanonicalLocaleName + ".zip");
        return text;
    }
    wxLogNull quiet; // the toolkit's own words would come in a second box
    if (!HelpController->Initialize(book)) {
        wxString text = _("The help could not be loaded: the help file 'F*ile' cannot be read.");
        text.Replace("F*ile", book);
        return text;
    }
    HelpBookPath = book;
    return wxString();
}
