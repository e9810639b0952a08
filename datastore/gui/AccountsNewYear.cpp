// The New year commands of the main window: creation of the next year's base, its update, and the
// opening balances of the open year.
#include "datastore/gui/NewYearCommands.h"
#include "mainframe/FrameIds.h"
#include "mainframe/ManagementCommands.h"
#include "mainframe/gui/Accounts.h"
#include "datastore/OpeningData.h"
#include "datastore/YearFiles.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/wxsqlite3.h>

NewYearItems NewYearTarget(const Accounts& frame, wxString& file) {
    const wxString label = FollowingYearLabel(frame.YearLabel);
    file = label.empty() ? wxString() : YearFilePath(frame.DataFolder, frame.DataFolderName, label);
    const bool exists = !file.empty() && wxFileExists(file);
    const auto& yearDb = frame.YearDatabase;
    return NewYearItemsFor(frame.YearLabel, frame.YearLabels, frame.CurrentYearLabel, exists,
                           exists && yearDb && yearDb->IsOpen() && HasActiveCashAccount(*yearDb));
}

void Accounts::OnNewYearCreation(wxCommandEvent&) {
    RunGuarded([this] {
        if (!YearDatabase || !YearDatabase->IsOpen()) return;
        // The year after the open one: after a switch to last year, not the one after today's.
        NextYearCreationInput input;
        const NewYearItems target = NewYearTarget(*this, input.newPath);
        if (!target.creationEnabled) return;
        CloseFloatingWindows();
        input.oldPath = OpenYearFile;
        input.generalPath = GeneralDatabaseFile;
        input.oldLabel = YearLabel;
        input.newLabel = target.label;
        input.startMonth = General.exercisePeriod.startMonth;
        input.endMonth = General.exercisePeriod.endMonth;
        const bool created = RunNewYearCreation(this, *YearDatabase, input);
        // The folder as it now is, whatever the creation did.
        ReadYearFiles();
        if (!created) return;
        LastCreatedYearLabel = target.label;
        MenuBar->Enable(frameid::NewYearCreation, false);
        MenuBar->Enable(frameid::NewYearUpdate, true);
    });
}

void Accounts::OnNewYearUpdate(wxCommandEvent&) {
    RunGuarded([this] {
        if (!YearDatabase || !YearDatabase->IsOpen() || !GeneralDatabase || !GeneralDatabase->IsOpen()) return;
        // The year after the open one, whose file must exist: the update never makes it.
        wxString file;
        const NewYearItems target = NewYearTarget(*this, file);
        if (!wxFileExists(file)) return;
        CloseFloatingWindows();
        const bool changed =
            RunNewYearUpdate(this, *YearDatabase, *GeneralDatabase, file, target.label, General.exercisePeriod);
        // The rows dated after the year leave the statement whatever the Update did.
        RemoveRowsAfterYear();
        // Rows that went to the next year leave the open year: the statement is shown again from
        // the file rather than trimmed on screen.
        if (changed && !DisplayedAccount.empty()) ShowChosenAccount(DisplayedAccount);
    });
}

void Accounts::OnNewYearGeneration(wxCommandEvent&) {
    RunGuarded([this] {
        if (!YearDatabase || !YearDatabase->IsOpen()) return;
        CloseFloatingWindows();
        if (RunNewYearGeneration(this, *YearDatabase, General.databaseFileList, OpenYearFile) &&
            !DisplayedAccount.empty())
            ShowChosenAccount(DisplayedAccount);
    });
}
