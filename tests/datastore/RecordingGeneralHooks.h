// Hooks of the general database's opening that record what they were asked.
#pragma once

#include "datastore/GeneralDatabase.h"
#include "datastore/ProgramVersion.h"
#include "datastore/YearUpgrade.h"

#include <wx/wxsqlite3.h>

#include <set>

class RecordingGeneralHooks : public GeneralDatabaseHooks {
public:
    wxString AskPrincipalCurrency(wxSQLite3Database&, wxArrayString& currencyList) override {
        ++currencyQuestions;
        offeredCurrencies = currencyList;
        return currencyAnswer;
    }
    void UpgradeStarted() override { ++started; }
    void UpgradeFinished() override { ++finished; }
    bool UpgradeYearDatabase(const wxString& path, const WorkProgress&) override {
        upgradedYears.Add(path);
        return failingYears.count(path) == 0;
    }
    void GeneralUpgradeFailed(const wxString& message) override { failures.Add(message); }

    wxString currencyAnswer;
    std::set<wxString> failingYears;
    int currencyQuestions = 0;
    wxArrayString offeredCurrencies;
    int started = 0;
    int finished = 0;
    wxArrayString upgradedYears;
    wxArrayString failures;
};

// The same, each yearly file going through the real yearly upgrade, as the window's hooks do, with
// the version the general database records (an earlier one during a general upgrade).
class UpgradingYears : public RecordingGeneralHooks {
public:
    explicit UpgradingYears(const wxString& recordedVersion = "1.9000") {
        settings.programVersion = kProgramVersion;
        settings.recordedVersion = recordedVersion;
        settings.dataFolderName = "Quendrix";
        settings.principalCurrency = "EUR";
    }
    WorkProgress Progress() override { return shownProgress; }
    bool UpgradeYearDatabase(const wxString& path, const WorkProgress& yearProgress) override {
        if (!RecordingGeneralHooks::UpgradeYearDatabase(path, yearProgress)) return false;
        settings.newestYearFile = path;
        settings.progress = yearProgress;
        return ::UpgradeYearDatabase(year, path, settings, progress).Ok();
    }
    YearUpgradeSettings settings;
    WorkProgress shownProgress; // where the upgrade says how far it is: nowhere unless a case says
    wxString progress;
    wxSQLite3Database year;
};
