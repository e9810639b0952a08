// Management/Import QIF file: the import dialog, then the year list and the earlier years brought
// up to date with what was imported.
#include "mainframe/gui/Accounts.h"

#include "datastore/FiscalYear.h"
#include "datastore/SharedLists.h"
#include "datastore/YearFiles.h"
#include "exchange/ImportYears.h"
#include "exchange/gui/ImportQuickenFile.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void Accounts::OnImportQif(wxCommandEvent&) {
    ImportQuickenFileDTX data;
    data.YearDatabase = YearDatabase.get();
    data.GeneralDatabase = GeneralDatabase.get();
    data.DataFolder = DataFolder;
    data.DatabaseNamePrefix = DataFolderName;
    data.OpenYearLabel = YearLabel;
    data.NewestYearLabel = NewestYearLabel(General.databaseFileList, DataFolderName);
    data.DatabaseFiles = General.databaseFileList;
    data.ApplicationFont = ApplicationFont;
    data.EnglishTerms = &SharedLists.termsEnglish;
    data.TranslatedTerms = &SharedLists.termsTranslated;
    data.ExerciseStartMonth = General.exercisePeriod.startMonth;
    data.CreateYearFile = [this](const wxString& path) {
        // Created and brought to the final format, as every yearly file the program opens.
        wxSQLite3Database file;
        const bool made = UpgradeYearFile(path, file);
        if (file.IsOpen()) file.Close();
        return made;
    };
    {
        ImportQuickenFile dialog(this, _("Import Quicken QIF file"), wxDefaultPosition, wxSize(400, 300));
        dialog.Data.CopyFrom(data);
        dialog.TransferDataToWindow();
        dialog.ShowModal();
        data.CopyFrom(dialog.Data);
    }

    // The years as the folder now holds them, a year the import created included.
    General.databaseFileList = ListBookFiles(DataFolder, DataFolderName, General.exercisePeriod.startMonth);
    YearLabels = YearLabelsOfFiles(General.databaseFileList, DataFolderName);
    OpenYearFilePosition = General.databaseFileList.Index(OpenYearFile);

    bool openYearChanged = false;
    for (const QifImportDone& done : data.Imports) {
        if (YearLabel == done.yearText) openYearChanged = true;
        if (!done.accountExisted || done.net == 0) continue;
        // The years before the import year: those whose first calendar year comes before its own.
        int importYear = 0, lastYear = 0;
        if (!YearsFromLabel(done.yearText, importYear, lastYear)) continue;
        const EarlierYearsOutcome lowered = LowerOpeningBalanceInEarlierYears(
            General.databaseFileList, DataFolderName, done.account, importYear, done.net);
        if (lowered.corrected.Index(YearLabel) != wxNOT_FOUND) openYearChanged = true;
        if (!lowered.ok) wxMessageBox(EarlierYearsFailureMessage(lowered), "Message", wxOK, this);
    }
    if (openYearChanged && YearDatabase && YearDatabase->IsOpen()) {
        // An account may have been created in the open year, and balances changed: reload and show.
        LoadSharedListsOfOpenYear(*YearDatabase, *GeneralDatabase, SharedLists);
        if (!DisplayedAccount.empty()) ShowChosenAccount(DisplayedAccount);
    }
}
