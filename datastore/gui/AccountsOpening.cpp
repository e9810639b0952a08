// Opening the data of a data folder in the main window: the general database, the fiscal year,
// the current year's file, the statement list, the lists of the year and its first account; and
// "Open a different base", which does the same on a folder the user picks.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/LongStepWatch.h"

#include "accounts/gui/Compte.h"
#include "common/gui/ChooserSize.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/LongWork.h"
#include "common/gui/TransactionList.h"
#include "datastore/BookYears.h"
#include "datastore/DataFolder.h"
#include "datastore/GeneralUpgrade.h"
#include "datastore/NextYearCreation.h"
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "datastore/PendingPosting.h"
#include "datastore/YearFiles.h"
#include "datastore/YearUpgrade.h"
#include "datastore/gui/BookYearsWindow.h"
#include "datastore/gui/FiscalYear.h"
#include "datastore/gui/GeneralDatabaseWindowHooks.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/NewYearCommands.h"
#include "datastore/gui/PleaseWaitScope.h"
#include "datastore/gui/PleaseWaitSeries.h"
#include "mainframe/FrameIds.h"
#include "common/gui/ScreenMetrics.h"
#include "platform/Drives.h"
#include "reference/MostUsedTiers.h"
#include "shares/gui/ShareMenuItems.h"
#include "statement/gui/RowColours.h"
#include "statement/gui/StatementDisplay.h"

#include <chrono>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

namespace {

// The box tells a close asked for during the work, which waits for the work to end.
void ShowClosingNotice(Accounts& frame) {
    if (frame.PleaseWait) frame.PleaseWait->ShowClosingNotice();
}

} // namespace

wxString Accounts::FindDataFolder(const wxString& name) {
    DataFolder = FindDataFolderOnDrives(name, DriveLetters);
    if (!DataFolder.empty()) NewVersionDataFolder = DataFolder;
    return DataFolder;
}

namespace {

// The frame's side of the general database's opening: the please-wait box over an upgrade, and each
// yearly file upgraded on the frame's connection.
class FrameOpeningHooks final : public GeneralDatabaseWindowHooks {
public:
    explicit FrameOpeningHooks(Accounts& frame) : GeneralDatabaseWindowHooks(&frame, wxFont()), m_frame(frame) {}

    // The upgrade puts the box up at once; the opening's steps that follow keep it up.
    void UpgradeStarted() override {
        GeneralDatabaseWindowHooks::UpgradeStarted();
        m_work = PleaseWaitSeries::StepWork(m_frame);
        m_upgradeStep = std::make_unique<LongStepSeries::ShownStep>();
        m_frame.PleaseWaitBox()->ShowWithTitle(_("Patience, installing the new version"));
        if (LongWork::CloseKept()) ShowClosingNotice(m_frame);
    }
    void UpgradeFinished() override {
        const bool inSeries = m_upgradeStep && m_upgradeStep->InSeries();
        m_upgradeStep.reset();
        if (!inSeries || !PleaseWaitSeries::KeepBetweenSteps(m_work)) {
            if (m_frame.PleaseWait) m_frame.PleaseWait->Hide();
            m_work.reset();
        }
        GeneralDatabaseWindowHooks::UpgradeFinished();
    }
    // The box the upgrade put up says which year is upgraded and how far it is.
    WorkProgress Progress() override { return WorkProgress(m_frame.PleaseWaitBox()); }
    bool UpgradeYearDatabase(const wxString& path, const WorkProgress& progress) override {
        return m_frame.UpgradeYearFile(path, *m_frame.YearDatabase, progress);
    }
    // Years not known final are read whole: past the box's delay it comes up and names the year read.
    // Their connection is watched, so that a year another program keeps from being read brings it up
    // while the check waits.
    WorkProgress YearChecksStarted() override {
        m_checks = std::make_unique<PleaseWaitScope>(m_frame, _("Loading data"), &m_checkConnection);
        return m_checks->Progress();
    }
    wxSQLite3Database* YearCheckConnection() override { return &m_checkConnection; }
    void YearChecksFinished() override { m_checks.reset(); }

private:
    Accounts& m_frame;
    std::unique_ptr<LongWork> m_work; // from the upgrade's start to its end
    std::unique_ptr<LongStepSeries::ShownStep> m_upgradeStep; // the same
    wxSQLite3Database m_checkConnection;
    std::unique_ptr<PleaseWaitScope> m_checks;
};

GeneralDatabaseWindowHooks& OpeningHooks(Accounts& frame, std::unique_ptr<GeneralDatabaseWindowHooks>& hooks) {
    if (!hooks) hooks = std::make_unique<FrameOpeningHooks>(frame);
    return *hooks;
}

} // namespace

Information* Accounts::PleaseWaitBox() {
    if (!PleaseWait) PleaseWait = new Information(this, _("Information"), wxSize(400, 300));
    return PleaseWait;
}

bool Accounts::UpgradeYearFile(const wxString& path, wxSQLite3Database& connection, const WorkProgress& progress) {
    YearUpgradeSettings settings;
    settings.programVersion = ProgramVersion;
    settings.recordedVersion = General.recordedVersion;
    settings.dataFolderName = DataFolderName;
    // The newest year is the last of the folder's years, or this one when it is being made; other
    // files of the folder are not years.
    wxArrayString files;
    for (const wxString& file : General.databaseFileList)
        if (IsBookYearFile(file, DataFolderName)) files.Add(file);
    if (files.Index(path) == wxNOT_FOUND) files.Add(path);
    files.Sort();
    settings.newestYearFile = files.Last();
    settings.principalCurrency = General.preferences.principalCurrency;
    settings.progress = progress;

    const YearUpgradeResult result = ::UpgradeYearDatabase(connection, path, settings, UpgradeProgress);
    switch (result.outcome) {
    case YearUpgradeResult::Outcome::Created:
        General.recordedVersion = ProgramVersion;
        if (result.madeBlank) {
            // An empty file is what an interrupted creation leaves, or a copy that went wrong: the
            // user learns that the year holds nothing now, and where its data may still be.
            wxString text = _("The file 'F*ile' was empty: it was made a blank year, without any account or "
                              "transaction. If this year held data, put back a copy of the file from a backup.");
            text.Replace("F*ile", path);
            const bool busy = wxIsBusy();
            if (busy) wxEndBusyCursor();
            wxMessageBox(text, "Message", wxOK | wxICON_INFORMATION, this);
            if (busy) wxBeginBusyCursor();
        }
        return true;
    case YearUpgradeResult::Outcome::Upgraded:
        return true;
    case YearUpgradeResult::Outcome::UpToDate:
        if (!connection.IsOpen()) OpenDatabase(connection, path, WXSQLITE_OPEN_READWRITE);
        return true;
    case YearUpgradeResult::Outcome::Failed:
        break;
    }
    const bool busy = wxIsBusy();
    if (busy) wxEndBusyCursor();
    wxString advice =
        result.failedStep > 0
            ? _("The update of this file stopped at its step S*tep. The steps done before it are kept, and the "
                "next start tries again.")
            : _("The update of this file did not reach its end.");
    advice.Replace("S*tep", wxString::Format("%d", result.failedStep));
    wxString text;
    const wxString cause = result.locked ? FileInUseMessage(path) : DiskFullMessage(path);
    if (result.locked && IsYearFileInFinalFormat(path)) {
        // Nothing of the format is missing: the lock kept the file from being written, as any write,
        // and nothing of an upgrade is left to finish.
        text = cause;
    } else if (result.locked || result.diskFull) {
        // Named as every other lock or full disk: the file, and what to do. The file is not damaged.
        text = cause + "\n\n" + advice;
    } else {
        text = result.failureMessage;
        if (!result.error.empty()) text += "\n\n" + result.error;
        text += "\n\n" + advice + " " +
                _("If the file stays damaged, put back a copy of it from a backup, or move it out of the data "
                  "folder so that the other years open without it.");
    }
    wxMessageBox(text, "Message", wxOK | wxICON_ERROR, this);
    if (busy) wxBeginBusyCursor();
    return false;
}

void Accounts::ApplyGeneralDatabaseState() {
    const UserPreferences& prefs = General.preferences;
    ApplicationFont = GeneralFontOfSize(prefs.applicationFontSize);
    OpeningHooks(*this, m_openingHooks).SetApplicationFont(ApplicationFont);
    ListFont = FrameFont;
    ListFont.SetPointSize(prefs.listControlFontSize);
    m_header->OfferSizeButtons();
    PendingCutoffDate = General.pendingCutoffDate;
    MenuBar->Enable(frameid::SharesHistory, General.sharesHistoryEnabled);
    MenuBar->Enable(frameid::SharesPortfolio, General.sharesPortfolioEnabled);
}

bool UpgradeChosenYear(Accounts& frame, const wxString& path, const wxString& label) {
    wxSQLite3Database chosen;
    // A year put back from an earlier version may take seconds to bring to the final format: the box
    // says which year and which step, as at the first start after the program's upgrade.
    PleaseWaitScope wait(frame, _("Loading data"), &chosen);
    return frame.UpgradeYearFile(path, chosen, wait.Progress().Span(0, 1, UpgradedYearPart(label, 0, 1)));
}

void JoinYearsToTheBook(Accounts& frame) {
    BookYearsInput input;
    input.databaseFiles = frame.General.databaseFileList;
    input.dataFolderName = frame.DataFolderName;
    input.leftOut = frame.General.failedYearFiles;
    BookYearsResult joined;
    {
        // A year put back, or every year of a book of an earlier version, takes seconds: what is
        // done is shown, a quick joining shows nothing.
        PleaseWaitScope wait(frame, _("Loading data"));
        input.progress = wait.Progress();
        joined = JoinYearsToBook(*frame.GeneralDatabase, input);
    }
    if (joined.sharesRecounted) FollowShareLists(*frame.GeneralDatabase, frame.General, frame.MenuBar);
    // A year that still holds rows moved to a later year is not read, as a year whose upgrade failed.
    for (const wxString& path : joined.leftOut)
        if (frame.General.failedYearFiles.Index(path) == wxNOT_FOUND) frame.General.failedYearFiles.Add(path);
    wxString text;
    for (const wxString& part : {joined.message, joined.broughtBack, joined.possibleDoubles})
        if (!part.empty()) text << (text.empty() ? "" : "\n\n") << part;
    if (text.empty()) return;
    const bool busy = wxIsBusy();
    if (busy) wxEndBusyCursor();
    wxMessageBox(text, "Message", wxOK, &frame);
    if (busy) wxBeginBusyCursor();
}

bool Accounts::OpenDatabases(const wxString& folder) {
    wxString title = _("Quendrix") + " (Version * ?)";
    title.Replace("*", ProgramVersion);
    title.Replace("?", ProgramVersionDate);
    SetTitle(title);

    // A second copy of the program on the same data would post the same pending rows and write
    // the same files: it stops at once, and a running copy keeps the folder it has.
    const wxString dataFolder = platform::WithTrailingSlash(folder);
    if (!FolderLock.Acquire(dataFolder)) {
        wxMessageBox(FolderLock.RefusalMessage(FolderWithoutTrailingSlash(dataFolder)), "Message", wxOK, this);
        if (!GeneralBaseOpen) Close();
        return false;
    }

    // Another folder: what belonged to the previous one goes.
    PendingCutoffDate.clear();
    if (dataFolder != DataFolder) {
        SharedLists.accountNames.clear();
        SharedLists.cashAccounts.clear();
        SharedLists.shareAccounts.clear();
        if (StatementList) {
            StatementList->Destroy();
            StatementList = nullptr;
        }
        GeneralBaseOpen = false;
        DataFolder = dataFolder;
    }

    // From here to the window ready for the user, the please-wait box, once up, stays up.
    const PleaseWaitSeries opening(*this);

    // The general database.
    GeneralDatabaseFile = DataFolder + DataFolderName + ".db";
    // The principal-currency question may come before the preferences give the dialogs' font.
    if (!ApplicationFont.IsOk()) ApplicationFont = GeneralFontOfSize(11);
    OpeningHooks(*this, m_openingHooks).SetApplicationFont(ApplicationFont);
    GeneralDatabaseOptions options;
    options.dataFolderName = DataFolderName;
    options.programVersion = ProgramVersion;
    options.today = TodayIso;
    GeneralBaseOpen =
        CreateOrUpgradeGeneralDatabase(*GeneralDatabase, GeneralDatabaseFile, General,
                                       OpeningHooks(*this, m_openingHooks), options);
    if (!GeneralBaseOpen) {
        wxMessageBox("Error in creation of databases", "Message", wxOK, this);
        Close();
        return false;
    }
    ApplyGeneralDatabaseState();
    // A creation of the next year that the program did not finish, before any year is read. An older
    // year that still holds the rows it carried is not read, as a year whose upgrade failed.
    const InterruptedCreationOutcome finished = FinishInterruptedCreationBeforeTheYears(
        DataFolder, General.databaseFileList, General.failedYearFiles, *GeneralDatabase);
    if (!finished.leftOut.empty()) wxMessageBox(finished.message, "Message", wxOK, this);

    // The fiscal year, asked once per data folder.
    ExercisePeriod& period = General.exercisePeriod;
    int startMonth = 0, endMonth = 0;
    if (!ReadExerciseMonths(*GeneralDatabase, startMonth, endMonth) &&
        !AskAndStoreFiscalYear(this, ApplicationFont, &MonthNames, *GeneralDatabase, period)) {
        Close();
        return false;
    }

    // Years, labels and files.
    const FiscalYearLabels labels = ComputeCurrentFiscalYear(period, TodayIso);
    YearLabel = CurrentYearLabel = labels.current;
    NextYearLabel = labels.next;
    PreviousFiscalYearLabel = labels.previous;
    const DataFolderFiles files = DataFolderFilesFor(DataFolder, DataFolderName, labels);
    CurrentYearFile = files.currentFile;
    PreviousYearFile = files.previousFile;
    ExcelFolder = files.excelFolder;

    // The current year's file, made from last year's when that exists.
    OpenYearFile = CurrentYearFile;
    if (!wxFileExists(OpenYearFile) && wxFileExists(PreviousYearFile)) {
        NextYearCreationInput input;
        input.oldPath = PreviousYearFile;
        input.newPath = OpenYearFile;
        input.generalPath = GeneralDatabaseFile;
        input.oldLabel = PreviousFiscalYearLabel;
        input.newLabel = YearLabel;
        input.startMonth = period.startMonth;
        input.endMonth = period.endMonth;
        RunNewYearCreation(this, input);
        // A failure has been shown. A blank year in its place would hide last year's accounts
        // from every later opening, so the opening stops.
        if (!wxFileExists(OpenYearFile)) return false;
    }
    // The folder's files but the general one, as the opening found them, with a year just made from
    // last year's: a folder that held at most one is a new base, even once its blank year is made.
    int filesBeforeOpening = static_cast<int>(General.databaseFileList.size()) - 1;
    if (General.databaseFileList.Index(OpenYearFile) == wxNOT_FOUND && wxFileExists(OpenYearFile))
        ++filesBeforeOpening;

    // A missing file is made blank; a file short of the final format goes through the upgrade,
    // whatever version the general database records (a new file always does: it reaches its final
    // columns so). The upgrade opens the connection on the file.
    if (YearDatabase->IsOpen()) YearDatabase->Close();
    // A year that failed is not shown half upgraded; its message, shown once, said what to do.
    if (General.failedYearFiles.Index(OpenYearFile) != wxNOT_FOUND || !UpgradeYearFile(OpenYearFile, *YearDatabase)) {
        Close();
        return false;
    }

    ReadYearFiles();
    ConfigureYearConnection(*YearDatabase, General.databaseFileList.size());

    NextYearFile = files.nextFile;
    platform::MakePrivateFolder(ExcelFolder);

    PrintButton->SetToolTip(
        _("To print a selection, select first, then click icon.\nTo unselect, CTRL + Click"));
    MenuBar->Enable(frameid::ImportQif, false);

    // The frame over the work area and the statement list under the header.
    SetSize(WorkAreaSize);
    Centre();
    Layout();
    ListHeightAllowance =
        3 *
        (2 * PositiveSystemMetric(wxSYS_HSCROLL_Y, 16) + PositiveSystemMetric(wxSYS_MENU_Y, 20) +
         PositiveSystemMetric(wxSYS_CAPTION_Y, 24) + PositiveSystemMetric(wxSYS_FRAMESIZE_Y, 4)) /
        2;
    const wxSize listSize(
        WorkAreaSize.GetWidth() - 42,
        std::max(100, WorkAreaSize.GetHeight() - HeaderSizer->GetSize().GetHeight() - ListHeightAllowance));
    CreateStatementList(listSize);
    Layout();

    RowColours = DefaultRowColours(AccountsButton->GetBackgroundColour());

    // The years are listed for the Years window whichever way the opening ends.
    DatabaseFileCountBeforeOpening = filesBeforeOpening;
    LoadTermLists(*YearDatabase, LanguageCode, SharedLists.termsEnglish, SharedLists.termsTranslated);
    // Every year is the book's, with numbers of its own, before any row of the open one is read.
    JoinYearsToTheBook(*this);

    // A folder that held at most one database file is a new base.
    if (DatabaseFileCountBeforeOpening < 1)
        AskForFirstAccount(true);
    else
        ShowOpenedYear();
    return false;
}

void Accounts::ShowOpenedYear() {
    if (YearLabels.size() == 1 && YearSubmenu) {
        const int item = YearSubmenu->FindItem(YearLabels[0]);
        if (item != wxNOT_FOUND) YearSubmenu->Enable(item, false);
    }

    // The account of Rank 0; without one the base needs its first account.
    DisplayedAccount.clear();
    DisplayedAccountType.clear();
    if (!AccountOfRankZero(*YearDatabase, DisplayedAccount, DisplayedAccountType)) {
        AskForFirstAccount(false);
        return;
    }

    LoadPrototypeLists(*YearDatabase, SharedLists.prototypeThirdParties, SharedLists.prototypeInstruments,
                       SharedLists.prototypeCategories, SharedLists.prototypeBanks);
    LoadBanks(*YearDatabase, SharedLists.banks);

    if (DisplayedAccountType == "Stocks") {
        SharesStatementShown = true;
        CashStatementShown = false;
    } else {
        MenuBar->Enable(frameid::ImportQif, true);
        CashStatementShown = true;
        SharesStatementShown = false;
    }
    BuildAccountHeader(DisplayedAccount, DisplayedAccountType);

    PostingResult posting;
    wxString postingMessage, shortlistMessage;
    // No row is drawn while the work runs, whose end drops what was typed meanwhile: drawn then, a
    // row would invite a key that goes unanswered. The rows are drawn as soon as it ends, or, when
    // the box stays up for the work after it, once that work has ended too.
    std::unique_ptr<wxWindowUpdateLocker> rowsHidden;
    if (StatementList) rowsHidden = std::make_unique<wxWindowUpdateLocker>(StatementList);
    {
        {
            PleaseWaitScope wait(*this, _("Loading data"));
            // Posting waits for any other program's lock on the files, as the list below does. A failed
            // posting leaves every due row pending; a later opening posts it.
            posting = PostDuePendingTransactions(*YearDatabase, *GeneralDatabase, PendingCutoffDate,
                                                 General.exercisePeriod, NextYearFile);
            // The display moves the shown account's due rows itself: the lock that kept the posting
            // back may have gone by then, or it fails for the posting's cause, said once below.
            m_display->moveFailuresToldByOpening = posting.failed;
            wait.Check();
            ShowYearDatabase(YearLabel, CurrentYearFile, DisplayedAccount);
            m_display->moveFailuresToldByOpening = false;
            if (posting.failed) {
                // The display may have posted its own account's rows: what is said is what stays.
                std::vector<DueInAccount> left = posting.due;
                try {
                    left = DuePendingByAccount(*YearDatabase, PendingCutoffDate);
                } catch (const wxSQLite3Exception&) {
                    // Unread: the rows are taken for still pending.
                }
                postingMessage = PostingFailureMessage(posting.due, left, posting.error);
            }
        }
        // The header measured against the screen before the rows show: a key typed at the first rows
        // is answered at once, not after it.
        m_header->FitGeneralSizeToWorkArea();
        if (!PleaseWaitSeries::BoxKeptUp()) {
            rowsHidden.reset();
            if (StatementList) StatementList->Update();
            // With the rows on screen the user no longer waits: the wait until here is over.
            PleaseWaitSeries::WaitSeenToEnd();
        }
    }
    {
        // Writing the list waits for any other program's lock on the files: under the box too. The
        // rows are on screen meanwhile (unless the box stayed up), and a key typed at them is answered
        // once the list is written.
        PleaseWaitScope wait(*this, _("Loading data"), nullptr, kPleaseWaitBehindRowsDelay);
        wait.KeepTypedInputUnlessShown();
        shortlistMessage = LoadMostUsedShortlist();
    }
    // The box kept up goes, and its work ends, before the rows can be drawn: its end drops what was
    // typed at the box, and would take a key typed at a row drawn before it for one of those.
    PleaseWaitSeries::EndBeforeResultShows();
    rowsHidden.reset();

    AccountsButton->Enable(CountAccounts(*YearDatabase) > 1);
    UpdateCompanionWatch();
    MeasuresPending = true;
    if (!postingMessage.empty()) wxMessageBox(postingMessage, "Message", wxOK, this);
    if (!shortlistMessage.empty()) wxMessageBox(shortlistMessage, "Message", wxOK, this);
}

wxString Accounts::LoadMostUsedShortlist() {
    wxArrayString& shortlist = SharedLists.mostUsedThirdParties;
    bool listWritten = false;
    try {
        const ShortlistAction action = DecideShortlistAction(
            HasStoredShortlist(*YearDatabase), ReadLastShortlistUpdateMonth(*GeneralDatabase), TodayMonth,
            CountThirdParties(*YearDatabase), shortlist.size());
        if (action == ShortlistAction::Load) {
            LoadStoredShortlist(*YearDatabase, shortlist);
            return wxString();
        }
        RebuildMostUsedTiers(*YearDatabase, *GeneralDatabase, CurrentYearFile, shortlist, TodayMonth,
                             TodayYear, &listWritten);
        if (action == ShortlistAction::RebuildAndTell) return _("The list of most used third parties was regenerated");
        return wxString();
    } catch (const wxSQLite3Exception& e) {
        // Either the table and the list are as they were, or only the month of the rebuild is
        // missing: either way the next opening rebuilds the list. The user reads which, then why.
        const wxString undone =
            listWritten
                ? _("The list of most used third parties was regenerated, but the month of this could not be "
                    "recorded: it will be regenerated again at the next opening.")
                : _("The list of most used third parties could not be regenerated.");
        if (!IsLockedByAnotherProgram(e)) return WithCause(undone, FailureCause(e, *YearDatabase));
        // Last year's file is read too.
        wxArrayString files;
        files.Add(CurrentYearFile);
        files.Add(GeneralDatabaseFile);
        files.Add(PreviousYearFilePath(CurrentYearFile));
        const wxString locked = FileLockedByAnotherProgram(files);
        // A year the opening left out for that lock has been named already.
        if (General.failedYearFiles.Index(locked) != wxNOT_FOUND) return wxString();
        return WithCause(undone, FileInUseMessage(locked));
    }
}

void Accounts::AskForFirstAccount(bool firstYear) {
    // The open year's lists, so that the dialog checks the new account against them.
    if (!YearDatabase->IsOpen()) OpenDatabase(*YearDatabase, CurrentYearFile, WXSQLITE_OPEN_READWRITE);
    LoadSharedLists(*YearDatabase, SharedLists);
    // The year is shown without ShowYearDatabase: its New year items are set here.
    UpdateNewYearItems();
    m_header->ApplyFont(ApplicationFont);
    AccountsButton->Disable();
    QueryButton->Disable();
    wxMessageBox(
        _("To use this application, at least one account must be defined.\n\nPlease use the following "
          "dialog panel (also availbale at menu 'Management/Accounts (Add)')"),
        "Message", wxOK, this);

    // As the Add command of the account list opens it.
    CompteDTX data = AccountDialogData(wxString());
    Compte dialog(this, _("Account"));
    dialog.GetData().CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK) {
        // Only the Management menu is left to add the account.
        SharedLists.accountCount = 0;
        wxMessageBox(
            _("Without an account, it is impossible to use this application.\n\nTo add an account, use "
              "menu entry 'Management/Accounts (Add)'"),
            "Message", wxOK, this);
        const int management = MenuBar->FindMenu(_("Management"));
        if (management != wxNOT_FOUND) MenuBar->EnableTop(management, true);
        return;
    }

    data.CopyFrom(dialog.GetData());
    DisplayedAccount = data.AccountName;
    DisplayedAccountType = data.TypeName;
    auto prepare = [this] {
        BuildAccountHeader(DisplayedAccount, DisplayedAccountType);
        LoadInstrumentsForAccountType(DisplayedAccountType);
        LoadSharedLists(*YearDatabase, SharedLists);
    };
    auto display = [this, firstYear] {
        // With the share view marked as shown, the share statement (Accounts::DisplaySharesAccount)
        // shows the account here once share accounts have their statement.
        if (SharesStatementShown) return;
        MenuBar->Enable(frameid::ImportQif, true);
        SharedLists.accountCount = 1;
        SharesStatementShown = false;
        // A loan shows its limit and what is available at once, as after any later opening.
        const wxString type = DisplayedAccountType == "Loan" ? DisplaySavingsLoanStatement(DisplayedAccount)
                                                             : DisplayCheckingStatement(DisplayedAccount);
        if (!firstYear && !type.empty()) DisplayedAccountType = type;
    };
    if (firstYear) {
        prepare();
        display();
    } else {
        display();
        prepare();
        // The header's build writes its captions over the balances the display showed (the
        // reconciled one left blank): the statement's balances are shown again.
        if (!SharesStatementShown) ShowStatementBalances();
    }
    // The header fitted to the screen as every later opening fits it, once the first account's texts
    // are in: the dialogs before it let the toolkit measure the header with the texts it had then,
    // and the search box ran past the window's edge.
    m_header->FitGeneralSizeToWorkArea();
}

wxString Accounts::ChooseFolder() {
    if (FolderChooser) return FolderChooser();
    wxDirDialog dialog(this, _("Select a directory"), wxEmptyString,
                       wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, wxDefaultPosition, wxDefaultSize,
                       "wxDirCtrl");
    FitChooserToScreen(dialog);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    return dialog.GetPath();
}

void Accounts::OnOpenDifferentBase(wxCommandEvent&) {
    CurrentYearText = TodayIso.Left(4);
    CurrentYearText.ToInt(&TodayYear);
    const wxString folder = ChooseFolder();
    if (folder.empty()) return;
    if (YearDatabase->IsOpen()) {
        YearDatabase->Close();
        GeneralDatabase->Close();
    }
    for (wxStaticText* text :
         {AccountLineFirstText, AccountLineSecondText, AccountNameText, AccountLineFourthText,
          AccountTitleText, BalanceToDateText, ToComeText, ProjectedText, ReconciledText})
        text->SetLabel(wxString());
    Refresh();
    Update();
    OpenDatabases(platform::WithTrailingSlash(folder));
}
