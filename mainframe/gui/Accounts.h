// The main window: owner of the connections, the shared lists, the fonts and everything the
// commands hand to their dialogs. Its handlers are spread over the subsystems' files.
#pragma once

#include "datastore/DataFolderLock.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/SharedLists.h"
#include "mainframe/MouvementRecord.h"
#include "statement/StatementModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/wxsqlite3.h>

class CompteDTX;
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxGridBagSizer;
class wxHelpControllerBase;
class wxListEvent;
class wxLocale;
class wxMenu;
class wxMenuBar;
class wxStaticBoxSizer;
class wxStaticText;

class CompanionWatchTimer;
class GeneralDatabaseWindowHooks;
class HeaderLayout;
class Information;
class StatementDisplay;
class TransactionListCtrl;
class UpdateChecker;

// The frame is also the window side of opening the general database: it supplies the please-wait
// box and the upgrade of each yearly file.
class Accounts : public wxFrame {
public:
    // When the header's controls are built: with the frame, or once the frame is on screen, while
    // its start-up timer waits (the program itself: the window shows sooner, and the controls,
    // which show no data before the opening, cost nothing the user waits for).
    enum class Controls { WithTheFrame, AfterShow };
    // The application object passes an empty title and 800 x 500; it sizes and shows the frame.
    Accounts(const wxString& title, const wxSize& size, Controls controls = Controls::WithTheFrame);
    ~Accounts() override;

    void InitData();
    bool Create(const wxString& title, const wxSize& size, Controls controls = Controls::WithTheFrame);
    // The compiled-in image for "AddDoc48.xpm", "printer_new.xpm", "xls.xpm", "minus.xpm" or
    // "plus.xpm"; a null bitmap for any other name.
    static wxBitmap GetBitmapByName(const wxString& name);

    // A database error escaping any handler of the frame is caught here: the open transactions
    // are rolled back and the error is shown; the program goes on.
    bool ProcessEvent(wxEvent& event) override;
    // Runs work for a handler bound on a child control with the same protection.
    void RunGuarded(const std::function<void()>& work);
    void ReportDatabaseError(const wxSQLite3Exception& e);

    // Start-up (runs once, from the one-shot start-up timer).
    void RunStartupSequence();
    // The keys go to "New transaction", where the first key begins a transaction, once a statement
    // is first shown; the frame itself takes them while that button is not offered.
    void GiveKeysToNewTransaction();
    // The General font size stored in the data folder the start-up will open, before it is opened;
    // 0 when there is none yet.
    int StoredGeneralFontSize() const;
    // Builds DataFolder on the chosen drive and creates it (private to the user); says where the
    // data will live, or that the folder cannot be made. False when the folder could not be made.
    bool CreateDataFolderOnDrive(char driveLetter);
    // (Re)creates the help controller for the help book of the user's language.
    // Makes the help controller and loads the book; what the user is told when the help cannot be
    // shown, empty when it can.
    wxString SetUpHelp();
    bool HelpBookLoaded() const { return !HelpBookPath.empty(); }

    // The header's controls, their arrangement and their fit to the screen and the General size.
    HeaderLayout& Header() { return *m_header; }
    // While a cash statement is being displayed, the frame is laid out once, at the end of the
    // display (see StatementDisplay).
    bool Layout() override;

    // True once the frame has destroyed itself (a refused screen, a closing): it only waits for
    // the toolkit to delete it, and nothing more may run on it.
    bool IsBeingDestroyed() const;

    // ---- The data folder and the opening of its data
    // The data folder on the drives (only this form of the name); sets DataFolder and, when one is
    // found, the copy for the new-version check.
    wxString FindDataFolder(const wxString& name);
    // Turns a data folder into the open base: the general database, the fiscal year, the current
    // year's file (made from last year's when that exists), the statement list and the lists of
    // the year, then the first account shown or asked for. Always false; a failure has been shown.
    bool OpenDatabases(const wxString& folder);
    // Makes the yearly file at the path the open one and shows an account of it (the given one when
    // the year holds it, else the account of Rank 0). Database errors throw wxSQLite3Exception.
    bool ShowYearDatabase(const wxString& label, const wxString& path, const wxString& account);
    // Shows the Years window and switches to the year clicked in it. The Year menu calls it once
    // it has dropped down, never from within its own opening.
    void ChooseYearInWindow();
    // Creates or upgrades a yearly file on the connection and leaves it open; false after a failure,
    // which has been shown (the connection is then closed).
    bool UpgradeYearFile(const wxString& path, wxSQLite3Database& connection,
                         const WorkProgress& progress = WorkProgress());
    // The please-wait box, made on first use.
    Information* PleaseWaitBox();

    // Closing: asks about reconciled transactions not yet validated, releases the connections and
    // destroys the frame. False (and nothing released) when the user cancelled.
    bool CheckBeforeClosing();

    // The count the closing question is about: the displayed statement's rows marked "r".
    int ReconciledUnvalidatedCount() const { return m_statement.TickedCount(); }
    // Reconciliation of the shown statement: ticks or unticks one line (asking first for a
    // validated one); validates (or clears) every ticked line.
    void ToggleReconciliation(long line);
    void ValidateReconciliation(bool validate);
    // What the shown statement is: its lines, balances, counts and order are read here.
    const StatementModel& Statement() const { return m_statement; }

    // ---- The statement of the displayed account
    // Creates StatementList (id 10077, "listCtrl") in the list area, with ListFont; nothing when it
    // exists already.
    void CreateStatementList(const wxSize& size);
    // Show the statement of a "Checking" or "Checking Pro" account, or of a "Loan", "Savings" or
    // "Life Insurance" account (DisplayedAccountType set by the caller). They return the account's
    // stored type (the first) or DisplayedAccountType (the second); a database error is shown,
    // leaves the previous statement's state and gives an empty text.
    wxString DisplayCheckingStatement(const wxString& account);
    wxString DisplaySavingsLoanStatement(const wxString& account);
    // Lists the rows of the shown statement (the account, or the members of a consolidated one)
    // dated up to latestDate in the statement's order, with the balances and counts, and shows
    // them. False when no row is listed.
    bool FillStatement(bool totalsToDate, const wxString& latestDate);
    // Puts the statement back in order: the rows appended since the last sort that are dated after
    // the cut-off become pending, then the statement is listed again in its order (the
    // bank-statement order in the bank-statement view). The account is the shown one (a
    // consolidated account by its name); an empty latest date lists up to the statement's usual
    // limit.
    void RefillStatement(const wxString& account, const wxString& latestDate, bool totalsToDate);
    // After a row left the statement (deleted or moved): the totals, the net, the colours and the
    // balances follow without a refill.
    void AdjustTotalsOnRemoval(long row);
    // Takes out of the shown statement the rows dated after the current year.
    void RemoveRowsAfterYear();
    // The end of the last bank-statement period of a checking account, on the "Bank statement"
    // box.
    void SetStatementPeriod(int statementDay, bool active);
    // The statement of a consolidated account: its members' rows together, read-only.
    void DisplayConsolidatedStatement(const wxString& account);
    // A transaction the dialog appended at the end of the statement: the next refill puts it in
    // its place (or among the pending rows when it is dated after the cut-off).
    void NoteAppendedTransaction();
    // One step of the search in the statement.
    void SearchStatement(const wxString& text);
    // Enables the report and budget menu items from what the yearly database holds; a database error
    // is shown and changes no item.
    void UpdateReportAvailability(wxSQLite3Database& db);
    void ShowBalances(const wxString& type, int64_t balanceToDate, int64_t projectedBalance,
                      int64_t reconciledBalance);
    // Enables the commands every statement offers; the reorder button too unless the caller sets it
    // itself from the statement's own commands (a button switched on and off again flickers).
    void EnableMainControls(bool reorderButton = true);
    // Brings the account's rows to their side of the cut-off, then loads the account's settings.
    void MovePendingAcrossCutoff(const wxString& account, const wxString& cutoffDate);
    // Only brings the account's rows to their side of the cut-off; a failed move is shown with its
    // cause. Nothing moves without a cut-off.
    void MoveRowsAcrossCutoff(const wxString& account, const wxString& cutoffDate);
    // Refills the instrument lists of SharedLists for the type.
    void LoadInstrumentsForAccountType(const wxString& type);
    // The header of the account: date, captions by type; for "Stocks", AssociatedCashAccount with
    // its balance as title.
    void BuildAccountHeader(const wxString& account, const wxString& type);
    // Today's date in the header, in the date order of the preferences.
    void ShowTodayInHeader();
    // Shows an account chosen by the user with the display its type needs, loads its instruments
    // and starts or stops the companion watch. False when it was not shown.
    bool ShowChosenAccount(const wxString& account);
    // What the statement display keeps between clicks (held layouts, the year's ledger numbers).
    StatementDisplay& Display() { return *m_display; }
    // The share operation dialog as New transaction (row -1) and Modify/Repeat (a row of the share
    // statement) open it; after OK the statement is refilled and the held shares read again.
    // Returns the dialog's result.
    int OpenShareOperationDialog(long row);
    // The transaction dialog on a new transaction of the shown cash account; after OK the row is
    // put at the end of the statement with the balances (or the statement is listed again when the
    // dialog asks for it or the row's kind needs it). A share statement opens its own dialog.
    void OpenNewCashTransaction();
    // The transaction dialog on the recorded transaction of a statement line (read by its number);
    // afterwards the statement is listed again with the same rows in view.
    void OpenCashTransactionForRow(long line);
    // Delete/Move of a row of the share statement: deletes the operation with its cash side, or
    // moves it to another share account.
    void DeleteOrMoveShareRow(long row);
    // Watches for the companion program while a "Checking Pro" account is shown and its folder
    // exists; stops the watch otherwise.
    void UpdateCompanionWatch();

    // ---- Connections and working results
    std::unique_ptr<wxSQLite3Database> YearDatabase;
    std::unique_ptr<wxSQLite3Database> GeneralDatabase;
    wxSQLite3ResultSet WorkingResultSet;
    wxSQLite3ResultSet OpeningResultSet; // the second result set, for the opening of the data

    // ---- Program identity, locale and catalogs
    wxString ProgramVersion;
    long ProgramVersionNumber = 0;
    wxString ProgramVersionDate;
    long long ExpectedCatalogSize = 0; // the size of the French catalog the build produced
    std::unique_ptr<wxLocale> AppLocale;
    wxString LocaleName;
    wxString CanonicalLocaleName; // "fr_FR", "en_US"…
    wxString LanguageCode;        // its first two characters
    wxString CatalogName;         // CanonicalLocaleName, for a language other than English
    bool CatalogLoaded = true;

    // ---- Dates, screen and fonts
    wxString TodayIso;
    wxString CurrentYearText;
    int TodayYear = 0, TodayMonth = 0, TodayDay = 0;
    wxDateTime TodayDate;
    wxSize WorkAreaSize;
    int BaseFontSize = 0;
    int ButtonWidth = 0;
    wxFont ApplicationFont;
    wxFont FrameFont;
    wxFont ListFont;
    wxFont HeaderFont;
    wxFont TitleFont;
    std::array<wxColour, 7> RowColours;

    // ---- Shared lists and label tables
    ::SharedLists SharedLists;
    wxArrayString MonthNames;
    wxArrayString GroupKindLabels;
    wxArrayString ColumnLabelKeys, ColumnLabels, ColumnNames;

    // ---- General database and open year (filled by the opening of the data)
    GeneralDatabaseState General;
    wxString YearLabel; // of the open yearly database: "2024" or "2023-2024"
    wxString CurrentYearLabel;        // of the fiscal year holding today
    wxString NextYearLabel;           // of the year after it
    wxString PreviousFiscalYearLabel; // of the year before it
    wxString GeneralDatabaseFile;
    wxString CurrentYearFile, PreviousYearFile, NextYearFile;
    wxString OpenYearFile;         // the file of the open year
    int OpenYearFilePosition = -1; // its position in General.databaseFileList
    wxString ExcelFolder;          // "<data folder>/ExcelDir/"
    wxArrayString YearLabels;      // one per yearly file of the data folder, in file order
    wxString LastCreatedYearLabel; // the label of the base New year/Creation made in this run
    int DatabaseFileCountBeforeOpening = 0; // files of the folder, the general one left out
    wxString UpgradeProgress;      // the last marker the yearly upgrade reached in this run
    int ListHeightAllowance = 0;   // what the font buttons keep free under the statement list

    // ---- The statement and its state
    TransactionListCtrl* StatementList = nullptr;
    // What is listed, its balances, counts and order are the model's (Statement()).
    wxString DisplayedAccount;
    wxString DisplayedAccountType;
    wxString PendingCutoffDate;
    bool SharesStatementShown = false;
    bool CashStatementShown = true;
    int64_t StatementOpeningBalance = 0; // cents: the displayed account's, read with its settings
    wxString TotalsToDateDate; // the last date the "Totals to-date" line includes
    // Left and right x of "Transaction date", "Category", "Rec" and "Third party" in the list.
    int32_t DateColumnLeft = 0, DateColumnRight = 0, CategoryColumnLeft = 0, CategoryColumnRight = 0;
    int32_t RecColumnLeft = 0, RecColumnRight = 0, ThirdPartyColumnLeft = 0, ThirdPartyColumnRight = 0;
    // The displayed account's settings.
    wxString AccountCurrency;
    int64_t AccountLimit = 0;
    int StatementDay = 0;
    bool RealOpeningBalance = true;
    bool AccountActive = true;
    wxString CardCutoffDayText;
    wxString CardDebitDayText;
    wxString AccountBank;
    bool MemberCardsUsed = false;
    bool LedgerNumbersUsed = false;
    bool AssociationExercise = false;
    wxArrayString UsedCardNumbers;
    wxString OtherYearMessage;
    wxString AssociatedCashAccount; // of the displayed "Stocks" account

    // ---- Start-up state
    wxString DriveLetters;        // the letters the data-folder search walks
    wxString DataFolder;          // "<drive root>/<DataFolderName>/", empty while unknown
    wxString DataFolderName;      // the translated product word: folder name and file prefix
    wxString NewVersionDataFolder; // the copy of DataFolder handed to the new-version check
    wxString ProgramFolder;       // the program's folder, with a trailing "/"
    wxString HelpFolder;          // ProgramFolder + LanguageCode + "/"
    wxString HelpBookPath;        // the book the help controller holds, empty when none was found
    int ReportInteger = 0;        // 44 after start-up, handed unchanged to some report dialogs
    wxString ProductWord;         // the untranslated "Quendrix", for the new-version check
    wxString BankStatementLabel;  // "Bank statement (=> *)", "*" taking the statement period

    // ---- Windows, timers and flags
    wxMenuBar* MenuBar = nullptr;
    wxMenu* YearMenu = nullptr;
    wxMenu* YearSubmenu = nullptr;
    wxMenu* ManagementMenu = nullptr;
    wxMenu* BudgetMenu = nullptr;
    wxMenu* NewYearMenu = nullptr;
    wxMenu* OtherBaseMenu = nullptr;
    wxMenu* ReportsMenu = nullptr;
    wxMenu* AssociationMenu = nullptr;
    wxMenu* AboutMenu = nullptr;
    wxMenu* HelpMenu = nullptr;

    wxBoxSizer* MainSizer = nullptr;       // the frame's vertical box
    wxGridBagSizer* HeaderSizer = nullptr; // the upper area
    wxBoxSizer* AccountLineSizer = nullptr;
    wxStaticBoxSizer* DateBoxSizer = nullptr;
    wxStaticBoxSizer* NewTransactionBoxSizer = nullptr;
    wxStaticBoxSizer* BalancesBoxSizer = nullptr;
    wxGridBagSizer* BalancesGridSizer = nullptr;
    wxStaticBoxSizer* SearchBoxSizer = nullptr;
    wxStaticBoxSizer* FontSizeBoxSizer = nullptr;
    wxStaticBoxSizer* GeneralFontBoxSizer = nullptr;
    wxStaticBoxSizer* ListFontBoxSizer = nullptr;
    wxBoxSizer* ListAreaSizer = nullptr; // receives StatementList when a base opens

    wxStaticText* AccountLineFirstText = nullptr;  // 10049
    wxStaticText* AccountLineSecondText = nullptr; // 10050
    wxStaticText* AccountNameText = nullptr;       // 10051
    wxStaticText* AccountLineFourthText = nullptr; // 10052
    wxStaticText* AccountTitleText = nullptr;      // 10053
    wxStaticText* DateText = nullptr;              // 10054
    wxCheckBox* PreviousMonthCheck = nullptr;      // 10055
    wxButton* QueryButton = nullptr;               // 10056
    wxButton* ReorderButton = nullptr;             // 10057
    wxButton* UndoButton = nullptr;                // 10058
    wxButton* AccountsButton = nullptr;            // 10059
    wxCheckBox* BankStatementCheck = nullptr;      // 10060
    wxBitmapButton* NewTransactionButton = nullptr; // 10061
    wxButton* ValidateReconButton = nullptr;       // 10062
    wxStaticText* BalancesHeading = nullptr;       // 10063
    wxStaticText* ToComeHeading = nullptr;
    wxStaticText* ProjectedHeading = nullptr;
    wxStaticText* ReconciledHeading = nullptr;
    wxStaticText* BalanceToDateText = nullptr;     // 10064
    wxStaticText* ToComeText = nullptr;
    wxStaticText* ProjectedText = nullptr;
    wxStaticText* ReconciledText = nullptr;
    wxStaticText* BalancesHintText = nullptr;      // the blue text under the balances
    wxComboBox* SearchCombo = nullptr;             // 10065
    wxStaticText* SearchExplanationText = nullptr;
    wxButton* SearchButton = nullptr;              // 10066
    wxBitmapButton* PrintButton = nullptr;         // 10067
    wxBitmapButton* ExcelButton = nullptr;         // 10068
    wxBitmapButton* GeneralFontSmallerButton = nullptr; // 10069
    wxBitmapButton* GeneralFontLargerButton = nullptr;  // 10070
    wxBitmapButton* ListFontSmallerButton = nullptr;    // 10071
    wxBitmapButton* ListFontLargerButton = nullptr;     // 10072
    wxStaticText* UnderHeaderText = nullptr;       // the text under the upper area

    wxTimer StartupTimer;
    // The companion-program watch (timer 10074) and the new-version check (timer 10083).
    std::unique_ptr<CompanionWatchTimer> CompanionWatch;
    std::unique_ptr<UpdateChecker> UpdateCheck;
    std::unique_ptr<wxHelpControllerBase> HelpController;
    bool GeneralBaseOpen = false;
    Information* PleaseWait = nullptr; // the please-wait box, once made; deleted by the closing
    // Picks the folder for "Open a different base", "Import base" and the transaction export in
    // place of the folder chooser when set (GTK's chooser tells its folder only once really shown).
    std::function<wxString()> FolderChooser;
    bool ChoosingYear = false;         // the Years window is up
    bool FirstStart = false;
    bool MeasuresPending = false;
    int ReportNameWidth = 0, ReportMonthWidth = 0, ReportRowHeight = 0, ReportPartyWidth = 0;
    // Takes the report measures above when they are pending and a base is open: a report's opening.
    void TakePendingReportMeasures();

    // ---- Handlers of the event table
    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnStartupTimer(wxTimerEvent& event);
    void OnHelp(wxCommandEvent& event);
    // Shared bodies: the first consumes the event, the second lets it go on unhandled.
    void IgnoreEvent(wxCommandEvent& event);
    void SkipEvent(wxCommandEvent& event);

    // Commands whose work lives with later subsystems; until then they do nothing.
    void OnYearMenuUpdate(wxUpdateUIEvent& event);
    void OnAccountsManagement(wxCommandEvent& event);
    void OnThirdParties(wxCommandEvent& event);
    void OnMostFrequentThirdParties(wxCommandEvent& event);
    void OnCategories(wxCommandEvent& event);
    void OnPendingTransactions(wxCommandEvent& event);
    void OnShares(wxCommandEvent& event);
    void OnTransactionPrototypes(wxCommandEvent& event);
    void OnAccountGroups(wxCommandEvent& event);
    void OnCategoryGroups(wxCommandEvent& event);
    void OnThirdPartyGroups(wxCommandEvent& event);
    void OnConsolidatedAccounts(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnInstruments(wxCommandEvent& event);
    void OnImportQif(wxCommandEvent& event);
    void OnBanks(wxCommandEvent& event);
    void OnImportBase(wxCommandEvent& event);
    void OnExportMovements(wxCommandEvent& event);
    void OnUpdateLoanLimit(wxCommandEvent& event);
    void OnModifyBudget(wxCommandEvent& event);
    void OnCreateBudgetManually(wxCommandEvent& event);
    void OnCreateBudgetFromResults(wxCommandEvent& event);
    void OnNewYearGeneration(wxCommandEvent& event);
    void OnNewYearCreation(wxCommandEvent& event);
    void OnNewYearUpdate(wxCommandEvent& event);
    void OnOpenDifferentBase(wxCommandEvent& event);
    void OnReportByCategory(wxCommandEvent& event);
    void OnReportByThirdParty(wxCommandEvent& event);
    void OnBudgetReport(wxCommandEvent& event);
    void OnFormerAccountStatement(wxCommandEvent& event);
    void OnSharesHistory(wxCommandEvent& event);
    void OnSharesPortfolio(wxCommandEvent& event);
    void OnGlobalReport(wxCommandEvent& event);
    void OnGeneralLedger(wxCommandEvent& event);
    void OnMembers(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnDatabaseLocation(wxCommandEvent& event);
    void OnQuery(wxCommandEvent& event);
    void OnReorderButton(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnAccountsButton(wxCommandEvent& event);
    void OnBankStatementCheckBox(wxCommandEvent& event);
    void OnNewTransaction(wxCommandEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnSearchButton(wxCommandEvent& event);
    void OnPrintStatement(wxCommandEvent& event);
    void OnExportStatementMonth(wxCommandEvent& event);
    void OnApplicationFontSmaller(wxCommandEvent& event);
    void OnApplicationFontLarger(wxCommandEvent& event);
    void OnListFontSmaller(wxCommandEvent& event);
    void OnListFontLarger(wxCommandEvent& event);
    void OnStatementRightClick(wxListEvent& event);
    void OnStatementColumnClick(wxListEvent& event);
    void OnModifyTransaction(wxCommandEvent& event);
    void OnToggleReconciliationMenu(wxCommandEvent& event);
    void OnDeleteOrMove(wxCommandEvent& event);
    // Bound at run time on the controls themselves.
    void OnAccountTitleClick(wxMouseEvent& event);
    void OnValidateReconLeftDown(wxMouseEvent& event);
    void OnValidateReconRightUp(wxMouseEvent& event);
    void OnTotalsToDateClick(wxMouseEvent& event);
    void OnSearchEnterWindow(wxMouseEvent& event);

private:
    // Held while a data folder is open, so that a second copy of the program stays off it.
    DataFolderLock FolderLock;

    // The account dialog's data as the frame opens it, on the open year's lists: for a new account
    // when `existingAccount` is empty, else for that account.
    CompteDTX AccountDialogData(const wxString& existingAccount);
    // The two ways of asking for the first account of a base: a new base (firstYear), or a year
    // without an account of Rank 0.
    void AskForFirstAccount(bool firstYear);
    // The normal end of the opening: the year's lists and its first account shown.
    void ShowOpenedYear();
    // The most-used third parties: loaded, or rebuilt once a month. Returns what to tell the user.
    wxString LoadMostUsedShortlist();
    // Labels and enables the New year items for the open year.
    void UpdateNewYearItems();
    // The data folder's database files, the year labels and the open year's place among them,
    // read from the disk again: called wherever a yearly file is made, so that everything that
    // walks the years (renames, New year, the Years window) finds every file.
    void ReadYearFiles();
    // Sets the fonts, the cut-off and the share reports from the general database just loaded.
    void ApplyGeneralDatabaseState();
    // The folder the user picks, or an empty text.
    wxString ChooseFolder();

    // The statement of a share account; returns its type, or "" when the account still has no
    // associated current account (the previous statement stays). Database errors are reported.
    wxString DisplaySharesAccount(const wxString& account);
    // Refills the share statement in the order of the tail; a tail naming other columns is ignored.
    void FillShareRows(const wxString& orderTail);
    // The share statement's title: its associated current account with that account's balance now.
    void ShowAssociatedAccountTitle();
    // The two cash displays; database errors leave them as wxSQLite3Exception.
    wxString ShowCashStatement(const wxString& account, bool savingsLoan);
    // The model's lines into the list (shown afresh, or redrawn after a change).
    void ShowStatementLines();
    // The model's three balances in the header, under the displayed type.
    void ShowStatementBalances();
    // Copies the marks, counts and reconciled balance to the widgets after a reconciliation.
    void ShowReconciliationState();
    // A step of the list's font size.
    void StepListFontSize(int step);
    void ApplyStatementCommands();
    // The latest date a listing of the shown statement goes to.
    wxString StatementListLimit(const wxString& latestDate) const;
    // The shown statement is an active cash account's with its files open; says "Account is not
    // modifiable" for an inactive one.
    bool CashTransactionDialogAllowed();

    StatementModel m_statement;
    void ShowSelectionTotal();
    // The one-item menu of the "Totals to-date" line, and the row menu of a transaction line.
    void OfferTotalsToDateRemoval(const wxPoint& at);
    void OfferRowMenu(long line, const wxPoint& at, int command = wxID_NONE);
    // The cash side of a share operation belongs to the share account: offers to show it. True
    // when the line is such a row (the row menu is then not offered).
    bool OfferShareAccountOf(long line);
    void ShowCompositeOf(long line);
    void DeleteOrMoveCashRow(long line);
    wxString m_bankStatementDate; // end of the last bank-statement period, empty without one
    std::unique_ptr<StatementDisplay> m_display;
    std::unique_ptr<HeaderLayout> m_header;
    // What the general database's opening asks of the window (made at the first opening).
    std::unique_ptr<GeneralDatabaseWindowHooks> m_openingHooks;
    // The file the statement's lines come from: the open year's, or the view's other year.
    wxSQLite3Database& StatementDatabase();
    // The bank-statement view of the shown account: the rows still to match up to the end of last
    // month; the message when there are none.
    void ShowUnmatchedTransactions();
    // Inserts or removes the "Association" menu as the fiscal year asks.
    void UpdateAssociationMenu();
    void EnableMenuItem(int id, bool enable);
    bool MenuItemEnabled(int id) const;
    // Releases what the frame owns and destroys it (the part of the closing after the question).
    void ReleaseAndDestroy();
    // The catalog check of the start-up; false when the user chose to stop.
    bool CheckCatalogAtStartup(bool& secondPromptDue);

    wxDECLARE_CLASS(Accounts);
    wxDECLARE_EVENT_TABLE();
};

// Destroys the report window and then the detail list of transactions when they are open.
void CloseFloatingWindows();

// The last safety net for a database error that escaped a dialog's own handler: call it inside a
// catch block. When the exception is a wxSQLite3Exception the main window rolls back and shows it
// and true is returned (the program goes on); any other exception gives false.
bool RecoverFromDatabaseException();
