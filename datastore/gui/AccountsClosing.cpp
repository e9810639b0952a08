// Closing the main window, which ends the program.
#include "datastore/BookYears.h"
#include "datastore/CheckedYearFiles.h"
#include "datastore/Closing.h"
#include "mainframe/gui/Accounts.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "datastore/gui/Information.h"
#include "datastore/gui/UpdateChecker.h"

#include <wx/helpbase.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

void Accounts::OnClose(wxCloseEvent& event) {
    if (CheckBeforeClosing()) return;
    if (event.CanVeto())
        event.Veto();
    else
        ReleaseAndDestroy(); // a forced close cannot be refused
}

bool Accounts::CheckBeforeClosing() {
    CloseFloatingWindows();
    if (NeedsValidationQuestion(ReconciledUnvalidatedCount())) {
        const int answer = wxMessageBox(_("There are reconciled transactions which have not been validated.\n\n"
                                          "Should they be validated before closing the application?"),
                                        wxString(), wxYES_NO | wxCANCEL, this);
        if (answer == wxCANCEL) return false;
        if (answer == wxYES) ValidateReconciliation(true);
    }
    ReleaseAndDestroy();
    return true;
}

void Accounts::ReleaseAndDestroy() {
    // The help controller goes only now, once the user has not cancelled: Help still works
    // after a cancelled close.
    HelpController.reset();
    AppLocale.reset();

    // Nothing may stop the closing halfway: every write was committed, so a failed close or drop
    // loses nothing, and the frame must still go.
    for (wxSQLite3ResultSet* results : {&WorkingResultSet, &OpeningResultSet}) {
        try {
            results->Finalize(); // an unfinished query would keep its connection from closing
        } catch (const wxSQLite3Exception&) {
        }
    }
    if (GeneralDatabase) {
        // The years this run wrote are recorded as it leaves them: the next opening trusts them.
        RememberYearsAsLeft(*GeneralDatabase, General.databaseFileList, DataFolderName);
        CloseConnection(*GeneralDatabase);
        GeneralDatabase.reset();
    }
    // The please-wait box, when the opening of the data made one.
    if (PleaseWait) {
        PleaseWait->Destroy();
        PleaseWait = nullptr;
    }
    if (YearDatabase) {
        if (YearDatabase->IsOpen()) {
            DropObsoleteTables(*YearDatabase);
            CloseConnection(*YearDatabase);
        }
        YearDatabase.reset();
    }
    // Once every connection is closed: the years this run wrote stay known final to the next start.
    RememberYearsKeptFinal(General.databaseFileList);
    StartupTimer.Stop();
    if (CompanionWatch) CompanionWatch->Stop();
    UpdateCheck.reset();
    Destroy();
}
