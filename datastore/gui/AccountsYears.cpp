// Switching between the years of the data folder: the Years window opened from the Year menu, and
// the showing of a yearly database that also ends the opening of the data.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"
#include "statement/gui/StatementDisplay.h"
#include "common/DatabaseHelpers.h"
#include "common/DatabaseOpening.h"

#include "common/gui/TransactionList.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/OpeningData.h"
#include "datastore/YearFiles.h"
#include "datastore/gui/BookYearsWindow.h"
#include "datastore/gui/NewYearCommands.h"
#include "datastore/gui/PleaseWaitSeries.h"
#include "datastore/gui/Years.h"
#include "mainframe/FrameIds.h"
#include "mainframe/ManagementCommands.h"
#include "statement/StatementHeader.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// The Year menu stands for the Years window: it is closed before the window shows, so that it
// neither keeps the keyboard and the pointer under the window nor drops down again afterwards.
// wx offers no call that closes an open menu bar; GTK's own is looked up, as wx itself links GTK.
void CloseMenuBarOf(wxMenu* menu) {
#ifdef __WXGTK__
    using ParentFunction = GtkWidget* (*)(GtkWidget*);
    using DeactivateFunction = void (*)(GtkWidget*);
    static const auto parent = reinterpret_cast<ParentFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_parent"));
    static const auto deactivate =
        reinterpret_cast<DeactivateFunction>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_deactivate"));
    if (!menu || !menu->m_owner || !parent || !deactivate) return;
    if (GtkWidget* bar = parent(menu->m_owner)) deactivate(bar);
#else
    (void)menu;
#endif
}

} // namespace

void Accounts::OnYearMenuUpdate(wxUpdateUIEvent&) {
    // The toolkit asks for the state of the item each time the Year menu opens: that is when the
    // years are offered. Not while the window is up, nor before a year is open.
    if (ChoosingYear || !YearDatabase || !YearDatabase->IsOpen() || YearLabels.empty()) return;
    ChoosingYear = true;
    // The menu is still being dropped down: a modal window and its messages run from inside the
    // toolkit's showing of the menu would outlive the menu's own event, which then crashes.
    CallAfter([this] {
        wxMenu* yearMenu = nullptr;
        if (MenuBar) MenuBar->FindItem(frameid::YearChoice, &yearMenu);
        CloseMenuBarOf(yearMenu);
        ChooseYearInWindow();
    });
}

void Accounts::ChooseYearInWindow() {
    if (!YearDatabase || !YearDatabase->IsOpen() || YearLabels.empty()) {
        ChoosingYear = false;
        return;
    }
    ChoosingYear = true;
    YearsDTX data;
    data.ApplicationFont = ApplicationFont;
    data.YearLabel = YearLabel;
    data.YearLabels = &YearLabels;
    Years dialog(this);
    dialog.Data.CopyFrom(data);
    const int result = dialog.ShowModal();
    ChoosingYear = false;
    if (result != wxID_OK) return;

    data.CopyFrom(dialog.Data);
    const wxString path = YearFilePath(DataFolder, DataFolderName, data.YearLabel);
    // The chosen year is brought to the final format before anything of the year shown is let go: a
    // year put back from an earlier version is upgraded, and one that cannot be has its message (the
    // file, the step reached, what to do) while the window stays on the year it was showing. A file
    // gone since the opening is never made empty: its open below reports it. The report and the
    // detail list go first: they read the year shown and the book's years, which the work changes.
    CloseFloatingWindows();
    {
        // The upgrade and the joining are one wait: a box the first puts up stays up through the second.
        const PleaseWaitSeries work(*this);
        if (wxFileExists(path) && !UpgradeChosenYear(*this, path, data.YearLabel)) return;
        if (const int failed = General.failedYearFiles.Index(path); failed != wxNOT_FOUND)
            General.failedYearFiles.RemoveAt(failed);
        // A year put back since the opening joins the book before any of its rows is read, and the
        // counter stands above its numbers before anything is recorded in it.
        try {
            JoinYearsToTheBook(*this);
        } catch (const wxSQLite3Exception& e) {
            // A counter behind the chosen year's numbers would refuse every recording there.
            wxMessageBox(WithCause(_("The transaction numbers of the years could not be checked: the year shown "
                                     "stays open."),
                                   FailureCause(e, *GeneralDatabase)),
                         "Message", wxOK, this);
            return;
        }
    }
    YearDatabase->Close();
    m_display->search.Reset();
    m_statement.Clear();
    if (StatementList) StatementList->RefreshSource();
    YearLabel = data.YearLabel;
    ExercisePeriod& period = General.exercisePeriod;
    YearsFromLabel(YearLabel, period.firstYear, period.lastYear);
    PendingCutoffDate =
        PendingCutoffForYear(YearLabel, CurrentYearLabel, TodayIso, General.preferences.daysInAdvance);
    OpenYearFile = path;
    // Called from the event loop, not from a handler that reports database errors itself.
    RunGuarded([&] { ShowYearDatabase(YearLabel, path, DisplayedAccount); });
}

bool Accounts::ShowYearDatabase(const wxString& label, const wxString& path, const wxString& account) {
    AccountNameText->SetLabel(account);
    if (YearDatabase->IsOpen()) YearDatabase->Close();
    // The file is one of the folder's: a missing one is reported by the open, never made empty.
    OpenDatabase(*YearDatabase, path, WXSQLITE_OPEN_READWRITE);
    ConfigureYearConnection(*YearDatabase, General.databaseFileList.size());
    YearLabel = label;
    OpenYearFile = path;
    OpenYearFilePosition = General.databaseFileList.Index(path, true);

    const SharedListsLoadResult loaded =
        LoadSharedListsOfOpenYear(*YearDatabase, *GeneralDatabase, SharedLists);
    if (loaded.categoryRepairFailed)
        wxMessageBox(WithCause(CategoryRepairFailureText(), loaded.error), "Message", wxOK, this);

    // 5 and 10. The account given when the year holds it, otherwise the year's account of Rank 0;
    // the type is the type of the account shown.
    wxString shown = account;
    wxString type = shown.empty() ? wxString() : StoredAccountType(*YearDatabase, shown);
    if (type.empty()) {
        wxString first, firstType;
        if (AccountOfRankZero(*YearDatabase, first, firstType)) {
            shown = first;
            type = firstType;
        } else if (!YearHoldsAccount(*YearDatabase, shown)) {
            // The header never names an account the year lacks: a year made blank shows none, and
            // takes no transaction until it has one.
            shown.clear();
        }
    }
    DisplayedAccountType = type;

    m_header->ApplyFont(ApplicationFont);
    if (SharedLists.accountCount > 1) AccountsButton->Enable();
    UpdateNewYearItems();

    DisplayedAccount = shown;
    // The Association menu follows the fiscal year whatever the account shown first: only a
    // current account's statement reads the months again.
    const ExercisePeriod& period = General.exercisePeriod;
    if (period.startMonth >= 1 && period.startMonth <= 12) {
        AssociationExercise = IsAssociationExercise(period.startMonth, period.endMonth);
        UpdateAssociationMenu();
    }
    if (type == "Stocks") {
        DisplaySharesAccount(shown);
    } else if (type == "Consolidation") {
        // Its members' rows together, read-only: never a checking statement of its own.
        DisplayConsolidatedStatement(shown);
    } else if (type == "Loan") {
        DisplaySavingsLoanStatement(shown);
    } else {
        DisplayCheckingStatement(shown);
    }
    UpdateReportAvailability(*YearDatabase);
    return true;
}

void Accounts::UpdateNewYearItems() {
    auto label = [](const char* text, const wxString& year) {
        wxString caption = wxGetTranslation(text);
        caption.Replace("*", year);
        return caption;
    };
    wxString file;
    const NewYearItems items = NewYearTarget(*this, file);
    MenuBar->SetLabel(frameid::NewYearCreation, label(wxTRANSLATE("&Create a base for *"), items.label));
    MenuBar->SetLabel(frameid::NewYearUpdate, label(wxTRANSLATE("&Update the base for *"), items.label));
    MenuBar->SetLabel(frameid::NewYearGeneration,
                      label(wxTRANSLATE("&Generate opening balances and budget for *"), YearLabel));
    MenuBar->Enable(frameid::NewYearCreation, items.creationEnabled);
    MenuBar->Enable(frameid::NewYearUpdate, items.updateEnabled);
}

void Accounts::ReadYearFiles() {
    // The folder as the general database's opening lists it, so that the paths compare equal.
    General.databaseFileList = ListBookFiles(wxFileName(GeneralDatabaseFile).GetPath(), DataFolderName,
                                             General.exercisePeriod.startMonth);
    YearLabels = YearLabelsOfFiles(General.databaseFileList, DataFolderName);
    OpenYearFilePosition = General.databaseFileList.Index(OpenYearFile, true);
}
