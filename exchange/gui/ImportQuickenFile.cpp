/*
 * Lets the user bring QIF files one after another into yearly databases and keeps a list of what
 * was imported for the caller. Settings and results travel in one data object, copied in before
 * the dialog is shown and out after it. Loading a file, confirming a year and choosing an account
 * follow in that order; changing an earlier step cancels the later ones, and Import stays disabled
 * until all three hold. Yearly files are opened for one step at a time, except the open year,
 * whose connection is borrowed. A running flag keeps the year question and the import from being
 * entered twice.
 */
#include "exchange/gui/ImportQuickenFile.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"

#include "common/gui/ChooserSize.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/LongWork.h"
#include "datastore/YearFiles.h"
#include "datastore/YearSchema.h"
#include "exchange/QifImport.h"
#include "exchange/QifReader.h"
#include "exchange/gui/TranslateTransactionCodes.h"
#include "datastore/SharedLists.h"
#include "statement/CashAccount.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

wxIMPLEMENT_DYNAMIC_CLASS(ImportQuickenFileDTX, wxObject);

// Copies field by field, both into the dialog and back out of it, so a field added to the class
// but not here is silently lost in both directions. Database and term pointers are copied as
// addresses: the objects stay with the caller and must outlive the dialog.
void ImportQuickenFileDTX::CopyFrom(const ImportQuickenFileDTX& other) {
    YearDatabase = other.YearDatabase;
    ImportNet = other.ImportNet;
    TargetAccount = other.TargetAccount;
    NewestYearLabel = other.NewestYearLabel;
    OpenYearLabel = other.OpenYearLabel;
    ImportYear = other.ImportYear;
    DatabaseNamePrefix = other.DatabaseNamePrefix;
    DataFolder = other.DataFolder;
    ApplicationFont = other.ApplicationFont;
    EnglishTerms = other.EnglishTerms;
    TranslatedTerms = other.TranslatedTerms;
    GeneralDatabase = other.GeneralDatabase;
    DatabaseFiles = other.DatabaseFiles;
    Imports = other.Imports;
    CurrentYear = other.CurrentYear;
    ExerciseStartMonth = other.ExerciseStartMonth;
    CreateYearFile = other.CreateYearFile;
    ChooseFile = other.ChooseFile;
}

namespace {

// A yearly file for the time of one step: the main window's connection when it is the open year,
// else a connection of our own, closed when the step ends.
class YearConnection {
public:
    // The path is used only when the window's connection cannot serve. When it is borrowed, m_own
    // is never opened, so the end of this object leaves the main window's connection open.
    YearConnection(wxSQLite3Database* windowDb, bool isOpenYear, const wxString& path) {
        if (isOpenYear && windowDb && windowDb->IsOpen()) {
            m_db = windowDb;
        } else {
            // The file exists: it must not be made empty by the open.
            OpenDatabase(m_own, path, WXSQLITE_OPEN_READWRITE);
            m_db = &m_own;
        }
    }
    // The reference is good only as long as this object lives.
    wxSQLite3Database& Db() { return *m_db; }

private:
    wxSQLite3Database m_own;
    // May point at this object's own m_own, so a YearConnection must not be copied or moved: the
    // pointer would still lead to the old object. Where one has to outlive a block it is held
    // through a unique_ptr.
    wxSQLite3Database* m_db = nullptr;
};

// The code questions through the translation dialog; the count shown as it grows.
class DialogQuestions : public QifImportQuestions {
public:
    DialogQuestions(ImportQuickenFile& dialog) : m_dialog(dialog) {}
    // Returns false when the user leaves the dialog without OK, and chosen is then left untouched.
    bool TranslateCode(const wxString& code, const wxArrayString& names, wxString& chosen) override {
        TranslateTransactionCodes ask(&m_dialog, _("Translate Transaction Codes"), wxDefaultPosition,
                                      wxSize(250, 300));
        TranslateTransactionCodesDTX data;
        data.Font = m_dialog.Data.ApplicationFont;
        data.QuickenCode = code;
        // Only the address is passed; the caller's list lasts for the whole call, and so for the
        // modal dialog.
        data.CodeChoices = &names;
        data.EnglishTerms = m_dialog.Data.EnglishTerms;
        data.TranslatedTerms = m_dialog.Data.TranslatedTerms;
        ask.Data.CopyFrom(data);
        ask.TransferDataToWindow();
        if (ask.ShowModal() != wxID_OK) return false;
        data.CopyFrom(ask.Data);
        // No choice keeps the file's own code: for code "ABC" and an empty ChosenCode, the result
        // is "ABC".
        chosen = data.ChosenCode.empty() ? code : data.ChosenCode;
        return true;
    }
    void Recorded(size_t count) override {
        m_dialog.CountText->ChangeValue(wxString::Format("%zu", count));
        // Paint only: the controls are disabled, and the import's LongWork holds the program's timers.
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    }

private:
    ImportQuickenFile& m_dialog;
};

} // namespace

wxIMPLEMENT_CLASS(ImportQuickenFile, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ImportQuickenFile, wxDialog)
    EVT_BUTTON(ImportQuickenFile::ID_BROWSE, ImportQuickenFile::OnBrowse)
    EVT_TEXT(ImportQuickenFile::ID_YEAR, ImportQuickenFile::OnYearTyped)
    EVT_TEXT_ENTER(ImportQuickenFile::ID_YEAR, ImportQuickenFile::OnYearEnter)
    EVT_CHOICE(ImportQuickenFile::ID_ACCOUNT, ImportQuickenFile::OnAccountChosen)
    EVT_BUTTON(wxID_OK, ImportQuickenFile::OnImport)
    EVT_BUTTON(wxID_CANCEL, ImportQuickenFile::OnQuit)
wxEND_EVENT_TABLE();
// clang-format on

ImportQuickenFile::ImportQuickenFile(wxWindow* parent, const wxString& title, const wxPoint&,
                                     const wxSize& size) {
    // Keeps command events that are not handled here from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, ID_DIALOG, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // The controls need an existing window as their parent, so this can only follow Create. Data
    // is still empty at this point; what depends on it waits for TransferDataToWindow.
    CreateControls();
    // An import greys every control while it runs, the clicked Import button included, and leaves
    // Import grey once done: the focus must come back to a control for Escape and Tab to work.
    KeepFocusInEveryWindow();
    SetIcon(CompiledIcon("ecb32.xpm"));
    // Fits the window to its controls and makes that the minimum size.
    GetSizer()->SetSizeHints(this);
    Centre();
}

ImportQuickenFile::~ImportQuickenFile() = default;

void ImportQuickenFile::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* fileBox = new wxBoxSizer(wxVERTICAL);
    BrowseButton = new wxButton(this, ID_BROWSE, _("Browse for a QIF file"));
    fileBox->Add(BrowseButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    PathText = new wxTextCtrl(this, ID_PATH, wxString(), wxDefaultPosition, wxSize(300, -1),
                              wxTE_READONLY | wxTE_MULTILINE);
    fileBox->Add(PathText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(fileBox, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* grid = new wxFlexGridSizer(2);
    // The grid has two columns, so each call fills exactly one row; adding a single item by itself
    // would shift the pairs after it.
    auto addPair = [&](int labelId, const wxString& label, wxWindow* field) {
        grid->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER | wxALL, 5);
        grid->Add(field, 0, wxALIGN_CENTER | wxALL, 5);
    };
    // wxTE_PROCESS_ENTER is what brings Enter to OnYearEnter; without it the key would go to the
    // default button.
    YearText = new wxTextCtrl(this, ID_YEAR, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_CENTRE | wxTE_PROCESS_ENTER);
    addPair(ID_YEAR_LABEL, _("Year of transactions"), YearText);
    QuickenNameText =
        new wxTextCtrl(this, ID_QUICKEN_NAME, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    addPair(ID_STATIC, _("Name of account in Quicken"), QuickenNameText);
    AccountChoice = new wxChoice(this, ID_ACCOUNT, wxDefaultPosition, wxSize(150, -1));
    addPair(ID_ACCOUNT_LABEL, _("Name in Quendrix"), AccountChoice);
    CountText = new wxTextCtrl(this, ID_COUNT, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_CENTRE | wxTE_READONLY);
    addPair(ID_COUNT_LABEL, _("Processed"), CountText);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    ImportButton = new wxButton(this, wxID_OK, _("Import"));
    ImportButton->SetDefault();
    QuitButton = new wxButton(this, wxID_CANCEL, _("Quit"));
    buttons->AddButton(ImportButton);
    buttons->AddButton(QuitButton);
    // Puts the buttons in the platform's order, so it must come after both have been added.
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Accounts are listed only once a year is confirmed, and Import waits for file, year and
    // account.
    AccountChoice->Disable();
    ImportButton->Disable();
    // A typed year counts once the user leaves the field, never digit by digit.
    YearText->Bind(wxEVT_KILL_FOCUS, &ImportQuickenFile::OnYearFocusLost, this);
}

bool ImportQuickenFile::TransferDataToWindow() {
    // The font comes before the size hints, because it changes the space the controls need. The
    // caller must have filled Data first.
    if (Data.ApplicationFont.IsOk()) ApplyFontRecursively(this, Data.ApplicationFont);
    GetSizer()->SetSizeHints(this);
    return wxDialog::TransferDataToWindow();
}

// A positive year in Data wins over the clock: 2020 gives 2020, while 0 or a negative value gives
// the present year.
int ImportQuickenFile::CurrentYear() const {
    return Data.CurrentYear > 0 ? Data.CurrentYear : wxDateTime::Now().GetYear();
}

wxString ImportQuickenFile::YearPath(const wxString& label) const {
    return YearFilePath(Data.DataFolder, Data.DatabaseNamePrefix, label);
}

void ImportQuickenFile::OnBrowse(wxCommandEvent&) {
    wxString path;
    if (Data.ChooseFile) {
        // The callback replaces the file dialog; an empty path from it counts as a cancelled
        // choice.
        path = Data.ChooseFile();
    } else {
        wxFileDialog ask(this, _("QIF file"), wxString(), wxString(), "*.QIF;*.qif",
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        FitChooserToScreen(ask);
        if (ask.ShowModal() != wxID_OK) return;
        // A path typed into the chooser names its own folder, not the one the chooser shows.
        path = ask.GetPath();
    }
    if (!path.empty()) LoadFile(path);
}

// The new file is read into a document of its own and takes the place of m_document only when its
// scan is good. A file with a problem therefore leaves the former file, year and account as they
// were.
void ImportQuickenFile::LoadFile(const wxString& path) {
    auto document =
        std::make_unique<QifDocument>(QifDocument::Load(path, QifTerms::Translated(), CurrentYear()));
    if (!document->Scan().Ok()) {
        wxMessageBox(document->ProblemMessage(), "Message", wxOK, this);
        return;
    }
    m_document = std::move(document);
    Data.ImportNet = 0;
    PathText->ChangeValue(path);
    QuickenNameText->ChangeValue(wxFileName(path).GetName());
    CountText->ChangeValue(wxString());
    // The fiscal year that holds the first row, under its own label.
    const QifDate& first = m_document->Scan().importDate;
    // With start month 7, a first row in March 2024 belongs to the fiscal year begun in July 2023.
    // ChangeValue sends no text event, so OnYearTyped does not run and the two calls below have to
    // do its work.
    YearText->ChangeValue(ImportYearHolding(first.year, first.month, Data.ExerciseStartMonth).label);
    // Must come before ConfirmYear, which returns at once for a year already confirmed: a second
    // file of the same year would otherwise keep the account agreed for the first.
    ForgetYear();
    ConfirmYear();
}

// Takes back all that follows from a year: the year, its file, the account list and the agreement
// to the account. The text of the year field is left alone, since this also runs while the user is
// typing in it. The button is updated last because it depends on the values reset above.
void ImportQuickenFile::ForgetYear() {
    m_confirmedYear = ImportYear();
    m_yearFile = ImportYearFile();
    m_accountConfirmed = false;
    AccountChoice->Clear();
    AccountChoice->Disable();
    UpdateImportButton();
}

// Labels are compared, not the typed text, so another spelling that stands for the confirmed year
// keeps the accounts listed.
void ImportQuickenFile::OnYearTyped(wxCommandEvent&) {
    // Only a confirmed year counts: typing forgets the former one until then.
    if (ParseImportYear(YearText->GetValue(), Data.ExerciseStartMonth).label != m_confirmedYear.label)
        ForgetYear();
}

void ImportQuickenFile::OnYearEnter(wxCommandEvent&) {
    // Leaving the field later calls ConfirmYear again; for a year confirmed here that call returns
    // at once.
    ConfirmYear();
}

void ImportQuickenFile::OnYearFocusLost(wxFocusEvent& event) {
    // The text control needs the event too, to finish losing the focus. The confirmation is put
    // off with CallAfter until the focus change is over, as it may open a message box that moves
    // the focus again.
    event.Skip();
    // Not while a message of this very confirmation takes the focus away.
    if (!m_running) CallAfter([this] { ConfirmYear(); });
}

void ImportQuickenFile::ConfirmYear() {
    const ImportYear year = ParseImportYear(YearText->GetValue(), Data.ExerciseStartMonth);
    // Three cases end here: a text that is not a year, a year already confirmed, and a call made
    // while the question below or an import is still running.
    if (!year.IsSet() || year.label == m_confirmedYear.label || m_running) return;
    ForgetYear();
    // A first year typed alone is shown as the year it stands for.
    if (YearText->GetValue() != year.label) YearText->ChangeValue(year.label);
    ImportYearFile file =
        ResolveImportYearFile(Data.DatabaseFiles, Data.DataFolder, Data.DatabaseNamePrefix, year);
    if (!file.exists) {
        wxString question = _("There is no base for the year %d.\n\nCreate it?");
        // A plain text replacement, not a format: the label is a string, which %d could not print.
        question.Replace("%d", year.label);
        m_running = true; // the question takes the focus from the year field
        const int answer = wxMessageBox(question, "Message", wxYES_NO, this);
        m_running = false;
        // The year stays unconfirmed after No, so the account list remains empty and the same year
        // can be tried again.
        if (answer != wxYES) return;
        const bool created =
            Data.CreateYearFile ? Data.CreateYearFile(file.path) : CreateYearDatabase(file.path).ok;
        if (!created) {
            // Only the built-in creation reports its failure here; with a callback set, false ends
            // the step without a message from this dialog.
            if (!Data.CreateYearFile)
                wxMessageBox(wxGetTranslation(kYearCreationFailedMessage), "Message", wxOK, this);
            return;
        }
        file.exists = true;
        // Added to the list so that a later confirmation in this dialog can find the new file
        // instead of asking to create it again.
        Data.DatabaseFiles.Add(file.path);
        Data.DatabaseFiles.Sort();
    }
    // The year counts as confirmed only from here, once its file is known to exist.
    m_yearFile = file;
    m_confirmedYear = year;

    // Only the cash accounts of the newest year are offered.
    const wxString newest = Data.NewestYearLabel.empty() ? file.label : Data.NewestYearLabel;
    YearConnection db(Data.YearDatabase, newest == Data.OpenYearLabel, YearPath(newest));
    AccountChoice->Append(ReadCashAccountNames(db.Db(), CashAccountOrder::ByRank));
    AccountChoice->Enable();
    UpdateImportButton();
}

void ImportQuickenFile::OnAccountChosen(wxCommandEvent& event) {
    ChooseAccount(event.GetSelection());
}

// The agreement is withdrawn first, so each early return, whether for a bad index or a No, leaves
// Import disabled. After a No the account still shows as selected but has to be chosen again.
void ImportQuickenFile::ChooseAccount(int index) {
    m_accountConfirmed = false;
    UpdateImportButton();
    if (!m_yearFile.exists || index < 0 || index >= static_cast<int>(AccountChoice->GetCount())) return;
    AccountChoice->SetSelection(index);
    const wxString account = AccountChoice->GetString(index);
    // Type and rank come from the newest year, where the account was offered.
    {
        const wxString newest = Data.NewestYearLabel.empty() ? m_yearFile.label : Data.NewestYearLabel;
        YearConnection db(Data.YearDatabase, newest == Data.OpenYearLabel, YearPath(newest));
        const CashAccountSettings settings = ReadCashAccountSettings(db.Db(), account);
        m_accountKind = settings.type;
        m_accountRank = settings.rank;
    }
    bool hasRows = false;
    {
        // Rows are looked for in the import year, not in the newest one: importing into 2022 with
        // 2024 as the newest year takes type and rank from 2024 but checks 2022 for transactions.
        YearConnection db(Data.YearDatabase, m_yearFile.label == Data.OpenYearLabel, m_yearFile.path);
        hasRows = HasPostedTransactions(db.Db(), account);
    }
    if (hasRows && wxMessageBox(_("The account already contains transactions.\n\nSure you want to add the "
                                  "transactions in this file?"),
                                wxString(), wxYES_NO, this) != wxYES)
        return;
    m_accountConfirmed = true;
    UpdateImportButton();
}

// The one place that decides on the Import button; it must be called after a change to any of the
// values tested here.
void ImportQuickenFile::UpdateImportButton() {
    ImportButton->Enable(!m_running && m_document && m_yearFile.exists && m_accountConfirmed &&
                         AccountChoice->GetSelection() != wxNOT_FOUND);
}

void ImportQuickenFile::EnableControls(bool enable) {
    for (wxWindow* w : std::initializer_list<wxWindow*>{BrowseButton, YearText, QuickenNameText, QuitButton})
        w->Enable(enable);
    // Without a year file there is nothing to choose from, so the account list stays disabled even
    // when the other controls come back.
    AccountChoice->Enable(enable && m_yearFile.exists);
    UpdateImportButton();
}

void ImportQuickenFile::OnImport(wxCommandEvent&) {
    RunImport();
}

void ImportQuickenFile::RunImport() {
    // Repeats the button's conditions, so a direct call cannot start an import that is not ready,
    // and also requires the general database.
    if (!m_document || !m_yearFile.exists || !m_accountConfirmed || m_running || !Data.GeneralDatabase ||
        !m_confirmedYear.IsSet())
        return;
    QifImportTarget target;
    target.account = AccountChoice->GetStringSelection();
    target.accountType = m_accountKind;
    target.accountRank = m_accountRank;
    target.yearText = m_confirmedYear.label;
    target.firstDay = m_confirmedYear.firstDay;
    target.nextYearStart = m_confirmedYear.nextYearStart;

    // Set before the controls are disabled, because UpdateImportButton reads it; it also makes
    // Quit and a year confirmation do nothing until the import is over.
    m_running = true;
    EnableControls(false);
    QifImportResult result;
    const wxString newest = Data.NewestYearLabel.empty() ? m_yearFile.label : Data.NewestYearLabel;
    try {
        // The years' files change under the import: the program's timers (the companion watch, the
        // update checker) wait through the count's drawing.
        const LongWork work(wxDynamicCast(wxGetTopLevelParent(GetParent()), wxTopLevelWindow));
        YearConnection importDb(Data.YearDatabase, m_yearFile.label == Data.OpenYearLabel, m_yearFile.path);
        std::unique_ptr<YearConnection> newestOwn;
        // Import year and newest year share one connection when they are the same file. Only when
        // they differ, as with 2022 and 2024, is a second one made, and newestOwn keeps it alive
        // until the import returns.
        wxSQLite3Database* newestDb = &importDb.Db();
        if (newest != m_yearFile.label) {
            newestOwn = std::make_unique<YearConnection>(Data.YearDatabase, newest == Data.OpenYearLabel,
                                                         YearPath(newest));
            newestDb = &newestOwn->Db();
        }
        DialogQuestions questions(*this);
        result = ImportQifDocument(*m_document, importDb.Db(), *newestDb, *Data.GeneralDatabase, target,
                                   questions);
    } catch (const wxSQLite3Exception& e) {
        // After an exception no result was assigned, so the failure has to be entered by hand for
        // the message below.
        result.outcome = QifImportResult::Outcome::Failed;
        // The connections are gone with the work: the files they had open name the cause.
        wxArrayString files;
        files.Add(m_yearFile.path);
        if (newest != m_yearFile.label) files.Add(YearPath(newest));
        if (Data.GeneralDatabase->IsOpen()) files.Add(MainFileOf(*Data.GeneralDatabase));
        result.error = FailureCauseIn(e, files);
    }
    // Cleared before EnableControls at the end, which would otherwise leave Import disabled after
    // a failed import that could be tried again.
    m_running = false;
    wxMessageBox(QifImportMessage(result, target), "Message", wxOK, this);

    // Closes the dialog, but imports finished earlier are not lost: Data.Imports keeps them, and
    // the caller copies Data back whatever ShowModal returned.
    if (result.outcome == QifImportResult::Outcome::Cancelled) {
        EndModal(wxID_CANCEL);
        return;
    }
    // A failed import skips this block, so file, year and account stay in place for another
    // attempt.
    if (result.Imported()) {
        Data.TargetAccount = target.account;
        // ImportNet and ImportYear tell only of an import into an account that was there before,
        // and LoadFile sets the net back to 0.
        if (result.accountExisted) {
            Data.ImportNet = result.net;
            Data.ImportYear = target.yearText;
        }
        // One entry for each successful import, new accounts included; two files for one account
        // give two entries, each with its own net. The caller skips new accounts and nets of 0
        // when it corrects earlier years.
        Data.Imports.push_back({target.account, target.yearText, result.net, result.accountExisted});
        // Ready for another file.
        m_document.reset();
        PathText->ChangeValue(wxString());
        YearText->ChangeValue(wxString());
        QuickenNameText->ChangeValue(wxString());
        CountText->ChangeValue(wxString());
        // Clearing the fields with ChangeValue sends no text event, so the year has to be
        // forgotten explicitly.
        ForgetYear();
    }
    // After a successful import this leaves Import and the account list disabled, because the
    // document and the year file were reset above.
    EnableControls(true);
}

void ImportQuickenFile::OnQuit(wxCommandEvent&) {
    // Escape and the window's close box arrive here as a press of the Cancel button, so this test
    // holds them back during an import too.
    if (!m_running) EndDialog(wxID_CANCEL);
}
