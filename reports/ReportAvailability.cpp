#include "reports/ReportAvailability.h"
#include "common/DatabaseOpening.h"

#include "datastore/YearFiles.h"
#include "reports/Budget.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

ReportItemStates ComputeReportAvailability(wxSQLite3Database& yearDb, const ReportAvailabilityInput& input) {
    ReportItemStates states;
    const int accountRows =
        yearDb.ExecuteScalar("SELECT COUNT(*) FROM (SELECT 1 FROM TousLesComptes LIMIT 2)");
    const bool hasMovements = yearDb.ExecuteScalar("SELECT EXISTS (SELECT 1 FROM Mouvements)") != 0;

    bool available = true;
    if (hasMovements || input.calendarYear) {
        states.byCategory = states.byThirdParty = states.global = true;
    } else {
        // A new base of a split fiscal year: last year's file may still hold this year's rows, which
        // the reports would miss until the next year's update has moved them.
        const wxString openFile = yearDb.GetDatabaseFilename("main");
        const wxString label = YearLabelEndingName(openFile);
        const wxString before = PreviousYearFilePath(openFile);
        if (label.empty() || !wxFileName::FileExists(before)) {
            ReportItemStates incoherent;
            incoherent.incoherentBases = true;
            return incoherent;
        }
        wxSQLite3Database previous;
        OpenDatabase(previous, before, WXSQLITE_OPEN_READONLY);
        wxSQLite3Statement st =
            previous.PrepareStatement("SELECT EXISTS (SELECT 1 FROM Mouvements WHERE DateOperation >= ?)");
        // The first day of the open fiscal year: its label begins with its first calendar year.
        st.Bind(1, wxString::Format("%s-%02d-01", label.Left(4), input.startMonth));
        const bool stillThere = st.ExecuteScalar() != 0;
        if (stillThere) {
            states.budgetReport = states.byCategory = states.byThirdParty = false;
            available = false;
        } else {
            states.byCategory = states.byThirdParty = states.global = true;
        }
    }
    if (accountRows < 2) states.global = false;
    // Enabled again once the file is there, so that the item follows a year switch both ways.
    states.fromLastYear = wxFileName::FileExists(input.previousYearFile);
    if (!HasBudgetLines(yearDb)) {
        states.budgetReport = states.modifyBudget = false;
    } else {
        if (available) states.budgetReport = true;
        states.modifyBudget = true;
    }
    return states;
}
