// The general database of a data folder: created with its default rows or opened, upgraded when an
// earlier version last wrote it, and loaded into the state the main window keeps.
#pragma once

#include "common/BookFiles.h"
#include "datastore/ProgramVersion.h"

#include "datastore/FiscalYear.h"
#include "datastore/GeneralUpgrade.h"
#include "datastore/HeldShares.h"

#include <array>
#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The running version, recorded in Versions by the upgrade.

// The one row of Preferences.
struct UserPreferences {
    bool separatorComma = false;       // "Y": amounts show a comma before the cents
    int dateOrder = 0;                 // DateYYYYMMDD: 0 ISO, 1 DD-MM-YYYY, other MM-DD-YYYY
    int daysInAdvance = 0;             // -1: up to the end of the current month
    wxString daysInAdvanceText;
    bool displayAntiVirusMessage = false;
    bool displayPageSetupDialog = false;
    bool displayFutureTransactionWarning = false;
    bool displayTotalsToDate = false;
    int baseFontSize = 11;
    int listControlFontSize = 11;
    int printFontSize = 8;
    int applicationFontSize = 11;      // the dialogs' font ("Arial", swiss)
    int maxApplicationFontSize = 11;
    wxString principalCurrency;
    wxString cardPaymentSystem;
};

// Every share of Titres in name order, in parallel lists, with the working entries the reports fill.
struct ShareCatalogLists {
    wxArrayString names;
    wxArrayString exchanges;
    wxArrayString isinCodes;
    wxArrayString exchangeCodes;
    std::vector<int32_t> quantities;
    wxArrayString averageCosts; // PAMP as text
    wxArrayString currencies;
    std::array<wxArrayString, 2> workTexts;
    std::array<std::vector<double>, 2> workReals;
    std::array<std::vector<int32_t>, 2> workCounts;

    void Clear();
};

// Every row of Titres in name order, with empty working entries; the sum of the quantities held
// when asked. Errors throw wxSQLite3Exception.
ShareCatalogLists ReadShareCatalog(wxSQLite3Database& generalDb, long long* totalQuantity = nullptr);

// What the main window holds after the general database was loaded.
struct GeneralDatabaseState {
    wxArrayString databaseFileList; // the book's files (ListBookFiles), sorted: the general one first
    wxString recordedVersion;       // empty when Versions records none
    UserPreferences preferences;
    wxString pendingCutoffDate;     // transactions dated after it are pending
    wxArrayString currencyList;
    wxArrayString exchangeList;     // "ShortName:LongName", by short name
    ExercisePeriod exercisePeriod;  // months (0 and 0 before the fiscal year is chosen) and calendar flag
    ShareCatalogLists shareCatalog;
    HeldShareLists heldShares;
    bool sharesHistoryEnabled = false;   // report menu items
    bool sharesPortfolioEnabled = false;
    int attachLimit = 10;                // asked of the general connection
    wxArrayString failedYearFiles;       // yearly files whose upgrade failed at this opening (shown)
};

// What opening the general database asks of the window beside the upgrade's needs.
class GeneralDatabaseHooks : public GeneralUpgradeHooks {
public:
    // No principal currency is set: asks for one (stored by the dialog). Empty when none was chosen.
    virtual wxString AskPrincipalCurrency(wxSQLite3Database& generalDb, wxArrayString& currencyList) = 0;
};

struct GeneralDatabaseOptions {
    wxString dataFolderName = "Quendrix"; // the translated product word
    wxString programVersion = kProgramVersion;
    wxString currenciesFile;              // empty: the one of the program's resource folder
    wxString today;                       // "YYYY-MM-DD"; empty: today
};

// The full paths of the folder's "*.db" files (files only), sorted ascending.
wxArrayString ListDatabaseFiles(const wxString& folder);
// The files of the folder that make the book (BookFiles): the general database first, then the years.
// The one list every reader of the book's years takes.
wxArrayString ListBookFiles(const wxString& folder, const wxString& dataFolderName,
                            int startMonth = kStartMonthNotKnown);
// The attach limit asked for a data folder with that many database files: 10 up to 10 files, then
// one more than the files, at most 30. SQLite here caps it at 10 whatever is asked.
int AttachLimitFor(size_t databaseFileCount);
// What the open year's connection is set to once opened: the attach limit for a folder of that many
// database files, and a page cache that holds a year's file (at most 32 MiB, taken as pages are
// read). A statement walks an account's rows by index over the whole table: with SQLite's 2 MiB
// default, each display would read most of the file's pages from the disk again.
void ConfigureYearConnection(wxSQLite3Database& yearDb, size_t databaseFileCount);

// Creates a new general database at the path with its tables and default rows, in one
// transaction, under FileBeingMadePath(path) renamed into place once complete; the connection is
// then open on the path. On failure the connection is closed, nothing is left under either name,
// a base that holds tables is left alone, and false is given.
bool CreateGeneralDatabase(wxSQLite3Database& generalDb, const wxString& path);

// Version of Versions, empty without a row.
wxString ReadRecordedVersion(wxSQLite3Database& generalDb);

// Reads the one Preferences row into prefs; a missing table, row or column leaves the value held.
// Errors throw wxSQLite3Exception.
void LoadUserPreferences(wxSQLite3Database& generalDb, UserPreferences& prefs);
// The General font size the file's preferences give, read before the file is opened for the program
// (the main window builds its header in it); 0 when there is no such file or it cannot be read now.
int StoredApplicationFontSize(const wxString& generalDatabaseFile);

// Fills the state from the open general database: preferences, pending cut-off, currencies,
// exchanges, fiscal months and shares. Every list is emptied first. A table or column that a failed
// upgrade left missing reads as empty or as its default. Errors throw wxSQLite3Exception.
void LoadGeneralDatabaseState(wxSQLite3Database& generalDb, GeneralDatabaseState& state, const wxString& todayIso);

// Lists the book's files (ListBookFiles, under the months the general database holds), creates the general
// database at the path when the file is missing, otherwise opens it and upgrades it (with every yearly file)
// when an earlier version recorded itself, then loads it into the state and asks for the principal currency
// when none is set. False only when creating a new database failed. Errors of opening and loading throw
// wxSQLite3Exception.
bool CreateOrUpgradeGeneralDatabase(wxSQLite3Database& generalDb, const wxString& path, GeneralDatabaseState& state,
                                    GeneralDatabaseHooks& hooks,
                                    const GeneralDatabaseOptions& options = GeneralDatabaseOptions());
