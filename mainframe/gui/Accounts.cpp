/*
 * Builds the main window and gives it its shared guard against database errors. The constructor
 * runs InitData, which loads the language and fills the shared state, then Create, which makes the
 * menus and fonts and schedules the header, the statement list and the start-up timer. The data is
 * not opened here: the timer's event leads to OnStartupTimer, held back until the frame has been
 * drawn. Database exceptions thrown by event handlers end in ReportDatabaseError, which rolls back
 * both connections before it tells the user.
 */
#include "mainframe/gui/Accounts.h"
#include "datastore/gui/GeneralDatabaseWindowHooks.h"
#include "statement/gui/HeaderLayout.h"
#include "statement/gui/StatementDisplay.h"
#include "statement/gui/StatementList.h"
#include "common/gui/TransactionList.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/gui/UpdateChecker.h"

#include "CatalogSize.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"
#include "common/Dates.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/EscapeCloses.h"
#include "common/gui/RowKeys.h"
#include "common/gui/WorkAreaKeeper.h"
#include "datastore/Closing.h"
#include "datastore/Startup.h"
#include "mainframe/FrameIds.h"
#include "mainframe/FrameTables.h"
#include "mainframe/MainMenu.h"
#include "mainframe/ReportMeasures.h"
#include "mainframe/ScreenRules.h"
#include "common/gui/ScreenMetrics.h"
#include "platform/Drives.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/gbsizer.h>
#include <wx/helpbase.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>

// Supplies the class information that wxDynamicCast relies on in RecoverFromDatabaseException.
wxIMPLEMENT_CLASS(Accounts, wxFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(Accounts, wxFrame)
    EVT_CLOSE(Accounts::OnClose)
    EVT_PAINT(Accounts::OnPaint)
    EVT_UPDATE_UI(frameid::YearChoice, Accounts::OnYearMenuUpdate)
    EVT_MENU(frameid::AccountsManagement, Accounts::OnAccountsManagement)
    EVT_MENU(frameid::ThirdParties, Accounts::OnThirdParties)
    EVT_MENU(frameid::MostFrequentThirdParties, Accounts::OnMostFrequentThirdParties)
    EVT_MENU(frameid::Categories, Accounts::OnCategories)
    EVT_MENU(frameid::PendingTransactions, Accounts::OnPendingTransactions)
    EVT_MENU(frameid::Shares, Accounts::OnShares)
    EVT_MENU(frameid::TransactionPrototypes, Accounts::OnTransactionPrototypes)
    EVT_MENU(frameid::AccountGroups, Accounts::OnAccountGroups)
    EVT_MENU(frameid::CategoryGroups, Accounts::OnCategoryGroups)
    EVT_MENU(frameid::ThirdPartyGroups, Accounts::OnThirdPartyGroups)
    EVT_MENU(frameid::ConsolidatedAccounts, Accounts::OnConsolidatedAccounts)
    EVT_MENU(frameid::Preferences, Accounts::OnPreferences)
    EVT_MENU(frameid::Instruments, Accounts::OnInstruments)
    EVT_MENU(frameid::ImportQif, Accounts::OnImportQif)
    EVT_MENU(frameid::Banks, Accounts::OnBanks)
    EVT_MENU(frameid::ImportBase, Accounts::OnImportBase)
    EVT_MENU(frameid::ExportMovements, Accounts::OnExportMovements)
    EVT_MENU(frameid::UpdateLoanLimit, Accounts::OnUpdateLoanLimit)
    EVT_MENU(frameid::ModifyBudget, Accounts::OnModifyBudget)
    EVT_MENU(frameid::CreateBudgetManually, Accounts::OnCreateBudgetManually)
    EVT_MENU(frameid::CreateBudgetFromResults, Accounts::OnCreateBudgetFromResults)
    EVT_MENU(frameid::NewYearGeneration, Accounts::OnNewYearGeneration)
    EVT_MENU(frameid::NewYearCreation, Accounts::OnNewYearCreation)
    EVT_MENU(frameid::NewYearUpdate, Accounts::OnNewYearUpdate)
    EVT_MENU(frameid::CloseBooks, Accounts::IgnoreEvent)
    EVT_MENU(frameid::OpenDifferentBase, Accounts::OnOpenDifferentBase)
    EVT_MENU(frameid::CreateNewBase, Accounts::IgnoreEvent)
    EVT_MENU(frameid::ReportByCategory, Accounts::OnReportByCategory)
    EVT_MENU(frameid::ReportByThirdParty, Accounts::OnReportByThirdParty)
    EVT_MENU(frameid::BudgetReport, Accounts::OnBudgetReport)
    EVT_MENU(frameid::FormerAccountStatement, Accounts::OnFormerAccountStatement)
    EVT_MENU(frameid::SharesHistory, Accounts::OnSharesHistory)
    EVT_MENU(frameid::SharesPortfolio, Accounts::OnSharesPortfolio)
    EVT_MENU(frameid::GlobalReport, Accounts::OnGlobalReport)
    EVT_MENU(frameid::GeneralLedger, Accounts::OnGeneralLedger)
    EVT_MENU(frameid::Members, Accounts::OnMembers)
    EVT_MENU(frameid::About, Accounts::OnAbout)
    EVT_MENU(frameid::DatabaseLocation, Accounts::OnDatabaseLocation)
    EVT_MENU(frameid::CheckForUpdates, Accounts::SkipEvent)
    EVT_MENU(frameid::Help, Accounts::OnHelp)
    EVT_BUTTON(frameid::QueryButton, Accounts::OnQuery)
    EVT_BUTTON(frameid::ReorderButton, Accounts::OnReorderButton)
    EVT_BUTTON(frameid::UndoButton, Accounts::OnUndo)
    EVT_BUTTON(frameid::AccountsButton, Accounts::OnAccountsButton)
    EVT_CHECKBOX(frameid::BankStatementCheck, Accounts::OnBankStatementCheckBox)
    EVT_BUTTON(frameid::NewTransactionButton, Accounts::OnNewTransaction)
    EVT_COMBOBOX(frameid::SearchCombo, Accounts::OnSearchEnter)
    EVT_TEXT(frameid::SearchCombo, Accounts::OnSearchText)
    EVT_TEXT_ENTER(frameid::SearchCombo, Accounts::OnSearchEnter)
    EVT_BUTTON(frameid::SearchButton, Accounts::OnSearchButton)
    EVT_BUTTON(frameid::PrintButton, Accounts::OnPrintStatement)
    EVT_BUTTON(frameid::ExcelButton, Accounts::OnExportStatementMonth)
    EVT_BUTTON(frameid::GeneralFontSmaller, Accounts::OnApplicationFontSmaller)
    EVT_BUTTON(frameid::GeneralFontLarger, Accounts::OnApplicationFontLarger)
    EVT_BUTTON(frameid::ListFontSmaller, Accounts::OnListFontSmaller)
    EVT_BUTTON(frameid::ListFontLarger, Accounts::OnListFontLarger)
    EVT_TIMER(frameid::StartupTimer, Accounts::OnStartupTimer)
    EVT_LIST_ITEM_RIGHT_CLICK(frameid::StatementList, Accounts::OnStatementRightClick)
    EVT_LIST_COL_CLICK(frameid::StatementList, Accounts::OnStatementColumnClick)
    EVT_MENU(frameid::ModifyRow, Accounts::OnModifyTransaction)
    EVT_MENU(frameid::ToggleReconciliation, Accounts::OnToggleReconciliationMenu)
    EVT_MENU(frameid::DeleteOrMoveRow, Accounts::OnDeleteOrMove)
wxEND_EVENT_TABLE()
// clang-format on

Accounts::Accounts(const wxString& title, const wxSize& size, Controls controls)
    : m_display(std::make_unique<StatementDisplay>(*this, StatementList)),
      m_header(std::make_unique<HeaderLayout>(*this)) {
    DriveLetters = platform::kDriveLetters;
    BankStatementLabel = "Bank statement (=> *)";
    KeepWindowsInWorkArea();
    KeepFocusInEveryWindow();
    ChooseFirstLineByKeysInEveryListBox();
    // Must run before Create, which reads WorkAreaSize for its sizes and needs the catalogs loaded
    // to translate the menus.
    InitData();
    Create(title, size, controls);
}

// Defined here, where StatementDisplay and HeaderLayout are complete types, as the unique_ptr
// members need for deletion.
Accounts::~Accounts() = default;

// Fills the state that does not depend on a base being open. The locale comes first, because the
// month, group and column labels further down are translated once and stored as finished texts.
void Accounts::InitData() {
    ProgramVersion = kProgramVersion;
    ProgramVersionDate = kProgramVersionDate;
    ExpectedCatalogSize = kBuiltCatalogSize;

    // Kept as a member because the translations last only as long as the wxLocale object.
    AppLocale = std::make_unique<wxLocale>();
    {
        // A language the system has no locale for still gets its catalogs; the toolkit's
        // warning about the locale would only be a box the user cannot act on.
        wxLogNull quiet;
        AppLocale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
    LocaleName = AppLocale->GetName();
    CanonicalLocaleName = AppLocale->GetCanonicalName();
    // Without a canonical name from the toolkit, the user's environment is tried, then "en_US", so
    // that the language code below is never cut from an empty name.
    if (CanonicalLocaleName.empty()) {
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(UserLocaleFromEnvironment());
        CanonicalLocaleName = info ? info->CanonicalName : wxString("en_US");
    }
    // "fr_CA" gives "fr".
    LanguageCode = CanonicalLocaleName.Left(2);
    CatalogLoaded = true;
    // The source texts are English, so English needs no catalog and CatalogLoaded stays true. For
    // other languages it reports on the main catalog only; the result of adding the second one is
    // not kept.
    if (LanguageCode != "en") {
        CatalogName = CanonicalLocaleName;
        CatalogLoaded = AppLocale->AddCatalog(CatalogName);
        AppLocale->AddCatalog("newversion_FR");
    }

    // Cleared before filling, so that running this again would not double the entries and shift
    // the month numbers that serve as indexes.
    MonthNames.clear();
    for (const char* key : kMonthNameKeys) MonthNames.push_back(wxGetTranslation(key));
    GroupKindLabels.clear();
    for (const char* key : kGroupKindKeys) GroupKindLabels.push_back(wxGetTranslation(key));

    // The leading colons call the global function; the bare name would mean the member being
    // assigned.
    TodayIso = ::TodayIso();
    CurrentYearText = TodayIso.Left(4);
    ParseIsoDate(TodayIso, TodayYear, TodayMonth, TodayDay);
    TodayDate = wxDateTime::Today();

    ProgramVersionNumber = ProgramVersionNumberOf(ProgramVersion);

    // These are connection objects only, with no file opened yet. Code that uses them must check
    // IsOpen, as ReportDatabaseError does.
    YearDatabase = std::make_unique<wxSQLite3Database>();
    GeneralDatabase = std::make_unique<wxSQLite3Database>();
    StatementList = nullptr;

    WorkAreaSize = DisplayWorkArea();
    MeasuresPending = false;

    // These lists run in parallel: one index gives the source label, its translation and the
    // database column of the same row, so they must be filled and changed together.
    ColumnLabelKeys.clear();
    ColumnLabels.clear();
    ColumnNames.clear();
    for (const ColumnTableRow& row : kColumnTable) {
        ColumnLabelKeys.push_back(row.labelKey);
        ColumnLabels.push_back(wxGetTranslation(row.labelKey));
        ColumnNames.push_back(row.column);
    }

    FirstStart = false;
    HelpController.reset();

    // Known before the start-up timer fires, so that a caller may point it elsewhere.
    ProgramFolder = ProgramFolderOf(wxStandardPaths::Get().GetExecutablePath());
}

namespace {

// Builds a menu from its specification, calling itself for submenus. The returned menu belongs to
// the caller until it is appended to a parent menu or a menu bar, which then owns it.
wxMenu* BuildMenu(const std::vector<MenuItemSpec>& items) {
    auto* menu = new wxMenu;
    for (const MenuItemSpec& item : items) {
        if (item.hasSubmenu)
            menu->Append(item.id, wxGetTranslation(item.label), BuildMenu(item.submenu));
        else
            menu->Append(item.id, wxGetTranslation(item.label));
        // Enable looks the item up by id in this menu, so it has to come after Append.
        if (!IsItemEnabledAtCreation(item.id)) menu->Enable(item.id, false);
    }
    return menu;
}

// The menu bar, its top menus disabled until the data is open.
void CreateMenus(Accounts& frame) {
    // The frame's menu members are plain pointers for later access. The bar owns the menus and,
    // after SetMenuBar, the frame owns the bar, so none of them is to be deleted by hand.
    frame.MenuBar = new wxMenuBar;
    const std::vector<TopMenuSpec>& layout = MainMenuLayout();
    std::vector<wxMenu*> topMenus;
    for (const TopMenuSpec& top : layout) {
        wxMenu* menu = BuildMenu(top.items);
        topMenus.push_back(menu);
        frame.MenuBar->Append(menu, wxGetTranslation(top.title));
    }
    // The positions come from TopMenuIndex and hold because the loop keeps the layout's order.
    frame.YearMenu = topMenus[kYearMenu];
    frame.ManagementMenu = topMenus[kManagementMenu];
    frame.ReportsMenu = topMenus[kReportsMenu];
    frame.AssociationMenu = topMenus[kAssociationMenu];
    frame.AboutMenu = topMenus[kAboutMenu];
    frame.HelpMenu = topMenus[kHelpMenu];
    // The ids looked up here must stand in the layout as items with a submenu, since the result of
    // FindItem is used directly.
    frame.YearSubmenu = frame.YearMenu->FindItem(frameid::YearChoice)->GetSubMenu();
    frame.BudgetMenu = frame.ManagementMenu->FindItem(frameid::BudgetMenu)->GetSubMenu();
    frame.NewYearMenu = frame.ManagementMenu->FindItem(frameid::NewYearMenu)->GetSubMenu();
    frame.OtherBaseMenu = frame.ManagementMenu->FindItem(frameid::OtherBaseMenu)->GetSubMenu();
    // The bar is attached before the loop below because EnableTop is meant for a menu bar that
    // already belongs to a frame.
    frame.SetMenuBar(frame.MenuBar);
    // Only "Help" is offered until the data is open.
    for (size_t i = 0; i < frame.MenuBar->GetMenuCount(); ++i)
        frame.MenuBar->EnableTop(i, IsTopMenuEnabledWithoutData(i));
}

} // namespace

// Makes the window itself at once and leaves slower work to the event loop. It returns true on
// both paths, even when the screen is too narrow, so the result does not tell whether the start
// will go on.
bool Accounts::Create(const wxString& title, const wxSize& size, Controls controls) {
    wxFrame::Create(nullptr, frameid::Frame, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE, "frame");
    SetForegroundColour(wxColour(0, 0, 0));
    SetBackgroundColour(wxColour(240, 240, 240));
    const FrameSizing sizing = FrameSizingForWidth(WorkAreaSize.GetWidth());
    BaseFontSize = sizing.baseFontSize;
    ButtonWidth = sizing.buttonWidth;
    // The dialogs' font is set from the preferences when a base opens; until then the frame's
    // fonts derive from the toolkit's normal font.
    wxFont base = ApplicationFont.IsOk() ? ApplicationFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // wxFont copies are independent, so each size is set without changing the base font. With a
    // base size of 10, the frame gets 11 points, the header 12 and the title 16 in bold.
    FrameFont = base;
    FrameFont.SetPointSize(BaseFontSize + 1);
    HeaderFont = base;
    HeaderFont.SetPointSize(BaseFontSize + 2);
    TitleFont = base;
    TitleFont.SetPointSize(BaseFontSize + 6);
    TitleFont.MakeBold();
    // The controls are created in the frame's font and measured once in it: giving it to each of
    // them after they are built cost as much again.
    SetFont(FrameFont);
    CreateMenus(*this);
    SetIcon(CompiledIcon("ecb32.xpm"));

    // Returns before the header, the timer and the statement list are set up, so no start-up work
    // begins for a frame that Destroy has just condemned.
    if (!sizing.wideEnough) {
        wxMessageBox(NarrowScreenMessage(WorkAreaSize.GetWidth()), "Message", wxOK);
        Destroy();
        return true;
    }

    MeasuresPending = false;
    SharesStatementShown = false;
    CashStatementShown = true;
    // In the deferred case the header's controls do not exist yet when the constructor returns;
    // they appear once the event loop handles the queued call. Code that runs before then must not
    // use them.
    if (controls == Controls::WithTheFrame)
        m_header->Build();
    else
        CallAfter([this] { m_header->Build(); });

    StartupTimer.SetOwner(this, frameid::StartupTimer);
    StartupTimer.Start(100, wxTIMER_ONE_SHOT);
    // The start-up's work holds the main loop until its box comes up. Begun before the shown frame
    // was ever drawn (a busy machine lets the timer fall due first: it outranks the drawing), it
    // leaves the user a black window for that long. So the timer's run waits for the first drawing.
    struct StartupGate {
        // Set by the first paint event and never cleared.
        bool drawn = false;
        // Set when the timer fell due too early and its event was held back.
        bool due = false;
    };
    // Shared by both handlers, which outlive this call, so a local variable would not do.
    auto gate = std::make_shared<StartupGate>();
    // Handlers added with Bind are tried before the event table. Skip lets the event go on to
    // OnPaint, and the early return keeps later paints from starting the timer again.
    Bind(wxEVT_PAINT, [this, gate](wxPaintEvent& event) {
        event.Skip();
        if (gate->drawn) return;
        gate->drawn = true;
        // If the timer came first, its one shot is spent, so it is started again. That second
        // event finds drawn set and reaches OnStartupTimer.
        if (gate->due) StartupTimer.Start(1, wxTIMER_ONE_SHOT);
    });
    // Skipping is what lets the event reach OnStartupTimer in the event table; without it the
    // event stops here and only due remembers it. When the frame is drawn first, the original
    // timer event passes straight through and no restart is needed.
    Bind(
        wxEVT_TIMER,
        [this, gate](wxTimerEvent& event) {
            // A frame never shown, or shown minimised, is not drawn: its start runs as it always did.
            if (gate->drawn || !IsShown() || IsIconized())
                event.Skip();
            else
                gate->due = true;
        },
        frameid::StartupTimer);
    // Queued after the header's deferred build, so in that case the header is built first, pending
    // calls being handled in order.
    CallAfter([this] { PrepareStatementList(*this); });
    return true;
}

// Answers for the listed images only; another name gives wxNullBitmap, even if an image of that
// name is compiled in.
wxBitmap Accounts::GetBitmapByName(const wxString& name) {
    static const char* const frameImages[] = {"AddDoc48.xpm", "printer_new.xpm", "xls.xpm", "minus.xpm", "plus.xpm"};
    for (const char* image : frameImages)
        if (name == image) return CompiledBitmap(name);
    return wxNullBitmap;
}

// Covers both stages of closing: after Destroy the frame may only be waiting in the application's
// list of objects to delete, before its own deletion has begun. The const_cast is there because
// the application's query takes a non-const pointer.
bool Accounts::IsBeingDestroyed() const {
    return IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(const_cast<Accounts*>(this)));
}

// Guards the handlers reached through this frame, including those for command events that rise
// from its child controls. After an error the event counts as handled, so it goes no further.
// Exceptions of other types pass through.
bool Accounts::ProcessEvent(wxEvent& event) {
    try {
        return wxFrame::ProcessEvent(event);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return true;
    }
}

// Gives the same guard to work passed as a function. The exception ends here after the message, so
// a caller that must know whether the work finished has to record it inside the work.
void Accounts::RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
}

// Rolls back first, then looks for the cause, then shows one message. The order matters: with our
// own transactions still open, the search for a locked file could find our own lock instead of the
// other program's.
void Accounts::ReportDatabaseError(const wxSQLite3Exception& e) {
    // Whatever the handler had begun is undone, so that a later commit cannot write half of it.
    if (YearDatabase) RollBackOpenTransaction(*YearDatabase);
    if (GeneralDatabase) RollBackOpenTransaction(*GeneralDatabase);
    // Which connection the handler was using is not known here: once our own transactions are gone,
    // the files of both are looked at for the one another program holds.
    wxArrayString files;
    // Both connections add to one list without repeats, since they may share files. A connection
    // that is absent or closed is passed over.
    for (wxSQLite3Database* db : {YearDatabase.get(), GeneralDatabase.get()}) {
        if (!db || !db->IsOpen()) continue;
        // Listing the files can itself fail with a database error, for example while a file is
        // locked. The main file is then taken alone, so that this report does not throw in its
        // turn.
        try {
            for (const wxString& file : FilesOf(*db))
                if (files.Index(file) == wxNOT_FOUND) files.Add(file);
        } catch (const wxSQLite3Exception&) {
            files.Add(MainFileOf(*db));
        }
    }
    // This plain cause stands unless a more precise one is found below, tried in order: a file
    // held by another program, a full disk, then a trigger that refused the change. The first two
    // need a file to name, hence the check that the list is not empty.
    wxString cause = DatabaseCause(e);
    if (IsLockedByAnotherProgram(e) && !files.empty())
        cause = FileInUseMessage(FileLockedByAnotherProgram(files));
    else if (IsDiskFull(e) && !files.empty())
        cause = DiskFullMessage(files[0]); // the files lie in one data folder, on one disk
    else if (const wxString refusing =
                 FileWhoseTriggerRefused(e, {YearDatabase.get(), GeneralDatabase.get()});
             !refusing.empty())
        cause = TriggerRefusalMessage(refusing, cause);
    wxMessageBox(WithCause(_("Database Error") + "\n\n" + _("Operation abandoned"), cause), "Message", wxOK,
                 this);
}

// The wxPaintDC has to be created even with nothing to draw: on Windows it marks the area as
// painted, and without it paint events would keep coming.
void Accounts::OnPaint(wxPaintEvent&) {
    // Nothing is drawn. The report measures wait for a report to open: the widest of the third
    // parties asks for every name, which most sessions never read.
    wxPaintDC dc(this);
}

// To be called before a report uses the Report sizes. It does nothing while the general base is
// closed or when no measures are pending, so repeated calls cost little; setting MeasuresPending
// again makes the next call measure afresh.
void Accounts::TakePendingReportMeasures() {
    if (!GeneralBaseOpen || !MeasuresPending) return;
    MeasuresPending = false;
    wxClientDC dc(this);
    // Measures in the dialogs' font, or in the frame's own while no application font has been set.
    dc.SetFont(ApplicationFont.IsOk() ? ApplicationFont : GetFont());

    ReportMeasureInputs in;
    // The inputs hold pointers into SharedLists, not copies, so the lists must stay unchanged
    // until the computation returns.
    in.categories = &SharedLists.categories;
    if (YearDatabase) in.thirdParties = &SharedLists.thirdParties.Of(*YearDatabase);
    in.allAccountsText = _("All accounts");
    in.decemberText = _("December");
    in.workAreaWidth = WorkAreaSize.GetWidth();
    // The lambda refers to the local dc, which is sound because the function is used only during
    // this call.
    const ReportMeasures m = ComputeReportMeasures(in, [&dc](const wxString& text) { return dc.GetTextExtent(text); });
    ReportNameWidth = m.nameWidth;
    ReportMonthWidth = m.monthWidth;
    ReportRowHeight = m.rowHeight;
    ReportPartyWidth = m.partyWidth;
}

// Call this only from inside a catch block: it rethrows the exception being handled to learn its
// type, and with none active the bare throw would end the program. True means the error was a
// database error and has been reported; false leaves any other exception to the caller.
bool RecoverFromDatabaseException() {
    try {
        throw;
    } catch (const wxSQLite3Exception& e) {
        // The cast gives null when there is no application or its top window is not an Accounts
        // frame. The error text is then shown alone, without the rollback that the frame would do.
        if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, Accounts))
            frame->ReportDatabaseError(e);
        else
            wxMessageBox(_("Database Error") + "\n\n" + e.GetMessage(), "Message", wxOK);
        return true;
    } catch (...) {
        return false;
    }
}

// Deletes the report window and the detail list if they exist; an id with no window is passed
// over. Pointers to these windows are invalid afterwards, so code running inside one of them must
// not call this and then go on using it.
void CloseFloatingWindows() {
    for (int id : {static_cast<int>(frameid::ReportWindow), static_cast<int>(frameid::DetailList)}) {
        // Deleted at once (not at the next idle time), so that a window of the same id made
        // right after cannot be confused with it.
        if (wxWindow* window = wxWindow::FindWindowById(id)) delete window;
    }
}
