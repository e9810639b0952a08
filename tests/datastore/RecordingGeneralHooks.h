// Hooks of the general database's opening that record what they were asked.
#pragma once

#include "datastore/GeneralDatabase.h"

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
    bool UpgradeYearDatabase(const wxString& path) override {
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
