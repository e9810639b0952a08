// Association/General ledger: the ledger of the open exercise. An open report window stays open.
#include "mainframe/gui/Accounts.h"

#include "datastore/FiscalYear.h"
#include "datastore/GeneralDatabase.h"
#include "reports/gui/GrandLivre.h"
#include "statement/StatementHeader.h"

#include <stdexcept>
#include <wx/msgdlg.h>

void Accounts::OnGeneralLedger(wxCommandEvent&) {
    if (DataFolder.empty() || OpenYearFile.empty()) return;
    GrandLivreDTX data;
    try {
        const ExercisePeriod period = ExercisePeriodOfLabel(YearLabel, General.exercisePeriod.startMonth,
                                                            General.exercisePeriod.endMonth);
        data.LedgerStartMonth = period.startMonth;
        data.LedgerEndMonth = period.endMonth;
        data.LedgerStartYear = wxString::Format("%d", period.firstYear);
        data.LedgerEndYear = wxString::Format("%d", period.lastYear);
        data.CurrentExerciseText = ExerciseCaption(YearLabel, period.startMonth, period.endMonth, MonthNames);
    } catch (const std::exception& e) {
        wxMessageBox(wxString::FromUTF8(e.what()), "Message", wxOK, this);
        return;
    }
    data.DataFolder = DataFolder;
    data.DataFolderName = DataFolderName;
    // The folder as it is now: a year made or imported since the opening is offered too.
    data.DatabaseFiles = ListBookFiles(DataFolder, DataFolderName, General.exercisePeriod.startMonth);
    data.LedgerExportFolder = GridExportFolder(DataFolder);
    data.ApplicationFont = ApplicationFont;
    data.LedgerDatabasePath = OpenYearFile;
    GrandLivre dialog(this, _("General ledger"));
    dialog.Data().CopyFrom(data);
    dialog.ShowModal();
}
