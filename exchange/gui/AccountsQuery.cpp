// The Query button: the query dialog on the open year, with the month of its latest transaction.
#include "mainframe/gui/Accounts.h"

#include "datastore/FiscalYear.h"
#include "exchange/gui/Interro.h"

#include <stdexcept>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

// What can throw is gathered first, inside the try, so the dialog opens only with complete period
// data. The rest is plain copying, and nothing is read back once the dialog closes.
void Accounts::OnQuery(wxCommandEvent&) {
    if (!YearDatabase || !YearDatabase->IsOpen()) return;
    CloseFloatingWindows();
    InterroDTX data;
    try {
        // The open year's own exercise, which differs from the current fiscal year's once
        // another year is open.
        const ExercisePeriod period = ExercisePeriodOfLabel(YearLabel, General.exercisePeriod.startMonth,
                                                            General.exercisePeriod.endMonth);
        data.monthStartOfExercise = period.startMonth;
        data.monthEndOfExercise = period.endMonth;
        data.firstYear = period.firstYear;
        data.lastYear = period.lastYear;
        // QueryLatestMonth takes a vector, and only the cash accounts are handed to it; share
        // accounts are not in this list.
        const std::vector<wxString> cash(SharedLists.cashAccounts.begin(), SharedLists.cashAccounts.end());
        data.latestMonth = QueryLatestMonth(*YearDatabase, cash);
    } catch (const std::exception& e) {
        wxMessageBox(_("The query cannot be opened:") + "\n" + wxString::FromUTF8(e.what()), "Message", wxOK,
                     this);
        return;
    } catch (const wxSQLite3Exception& e) {
        // wxSQLite3Exception does not derive from std::exception, so the handler above would let
        // it through and it needs one of its own.
        wxMessageBox(_("The query cannot be opened:") + "\n" + e.GetMessage(), "Message", wxOK, this);
        return;
    }
    data.dataFolderName = DataFolderName;
    data.yearLabel = YearLabel;
    data.yearFile = OpenYearFile;
    data.databaseFiles.assign(General.databaseFileList.begin(), General.databaseFileList.end());
    data.separatorComma = General.preferences.separatorComma;
    data.dateOrder = General.preferences.dateOrder;
    // Borrowed, not handed over: the frame keeps ownership, and the modal dialog is gone before
    // this function returns.
    data.yearDatabase = YearDatabase.get();
    data.groupKindWords = GroupKindLabels;
    data.applicationFont = ApplicationFont;
    data.englishTerms = SharedLists.termsEnglish;
    data.translatedTerms = SharedLists.termsTranslated;
    Interro dialog(this, data);
    dialog.ShowModal();
}
