// Bringing the general database of a data folder made by an earlier version up to date, then every
// yearly database, then recording the running version.
#pragma once

#include "common/WorkProgress.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// What the upgrade needs of its caller beside the database: the long wait and the yearly upgrade,
// which belong to the window, and the report of a failure.
class GeneralUpgradeHooks {
public:
    virtual ~GeneralUpgradeHooks() = default;
    // Around the whole upgrade (please-wait box, busy cursor). Finished is called on every path.
    virtual void UpgradeStarted() {}
    virtual void UpgradeFinished() {}
    // Where the upgrade says how far it is, while it runs (after UpgradeStarted): silent unless the
    // caller shows it.
    virtual WorkProgress Progress() { return WorkProgress(); }
    // Brings one yearly file to the current format, telling `progress` (that year's part of the whole)
    // how far it is. False when it failed, which has been shown.
    virtual bool UpgradeYearDatabase(const wxString& path, const WorkProgress& progress) = 0;
    // The general database's upgrade failed and was rolled back; the message says so.
    virtual void GeneralUpgradeFailed(const wxString& message) = 0;
    // Around the check of the years' format at an opening (UpgradeOutdatedYearFiles), which reads
    // every year not known final: each year is named to the progress Started gives before it is read,
    // through the connection CheckConnection gives (null: one of the check's own), which the caller
    // may watch. Finished is called on every path, before any upgrade starts.
    virtual WorkProgress YearChecksStarted() { return WorkProgress(); }
    virtual wxSQLite3Database* YearCheckConnection() { return nullptr; }
    virtual void YearChecksFinished() {}
    // A yearly file that another program keeps from being read: it is left out of this opening.
    virtual void YearFileInUse(const wxString& path) { (void)path; }
};

struct GeneralUpgradeInput {
    wxArrayString databaseFiles;   // every "*.db" file of the data folder, sorted
    wxString dataFolderName;       // names the general database file
    wxString programVersion;       // recorded when everything succeeded
    wxString currenciesFile;       // "currencies.h" of the program's resource folder
    int applicationFontSize = 11;  // stored when the column is added
};

struct GeneralUpgradeResult {
    bool generalUpgraded = false; // the general database's own steps were committed
    bool yearsUpgraded = false;   // every yearly file went through its upgrade
    wxArrayString failedYears;    // the yearly files whose upgrade failed
    bool versionRecorded = false; // the running version was written into Versions
    wxString error;               // the database's message when the general steps failed
};

// The general database's own steps, in one transaction on it; the renumbering of transaction
// numbers also renumbers each yearly file in a transaction of its own. Errors roll back and throw
// wxSQLite3Exception. The averages of the average-cost column it adds are computed by
// UpgradeGeneralDatabase once the yearly files are upgraded.
void UpgradeGeneralSchema(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input);

// The whole upgrade: the general steps (a failure is reported through the hooks and rolled back),
// every yearly file in list order (a damaged file does not keep the others in an earlier format),
// then the shares held, the quantities bought and the average costs, counted over the upgraded
// years, a year that failed left out (a later run that upgrades it counts them again with it; errors
// of the counts throw), and the version marker, written only when all of it succeeded so that the
// next opening tries again otherwise.
GeneralUpgradeResult UpgradeGeneralDatabase(wxSQLite3Database& generalDb, const GeneralUpgradeInput& input,
                                            GeneralUpgradeHooks& hooks);

// At an opening that needs no general upgrade: the years of `databaseFiles` (IsBookYearFile: any
// other file of the folder is left alone) that are not in the final format (a year put back from a
// backup or copied from another machine, an empty file an interrupted creation left) go through
// their upgrade, under the long wait when there is one. Their share operations join the shares held
// when they join the book (JoinYearsToBook). A year that another program keeps from being read is
// named through YearFileInUse, without any upgrade tried on it, and left out with the failed ones.
// Returns the files whose upgrade failed or that are in use.
wxArrayString UpgradeOutdatedYearFiles(const wxArrayString& databaseFiles, const wxString& dataFolderName,
                                       GeneralUpgradeHooks& hooks);

// The text shown when the general steps failed, with the database's message.
wxString GeneralUpgradeFailedMessage(const wxString& databaseError);

// How the progress of an upgrade names a year: its label and its place among the years upgraded.
// The line of the progress that names a year whose format is checked.
wxString CheckedYearPart(const wxString& label, size_t index, size_t count);
wxString UpgradedYearPart(const wxString& label, size_t index, size_t count);
