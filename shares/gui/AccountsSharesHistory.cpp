// Reports / Shares history: the account is chosen among the share accounts of every yearly file.
#include "mainframe/gui/Accounts.h"

#include "common/gui/ChoixCompte.h"
#include "shares/ShareHistory.h"
#include "shares/ShareList.h"
#include "shares/gui/SharesAccountHistory.h"

#include <wx/intl.h>

void Accounts::OnSharesHistory(wxCommandEvent&) {
    if (!YearDatabase || !YearDatabase->IsOpen()) return;
    // The book's years as the opening listed them: a copy of a year or a file of another program
    // in the folder would count its operations a second time.
    const wxArrayString& files = General.databaseFileList;

    wxArrayString choices;
    choices.Add(_("All stock accounts"));
    for (const wxString& account : ShareAccountsOverYears(files, DataFolderName))
        choices.Add(account);

    ChoixCompte picker(this, _("Select account"), wxDefaultPosition, wxSize(400, 300), ApplicationFont);
    ChoixCompteDTX data;
    data.database = YearDatabase.get();
    data.dialogFont = ApplicationFont;
    data.secondFont = HeaderFont;
    data.accounts = &choices;
    picker.Data().CopyFrom(data);
    if (picker.ShowModal() != wxID_OK) return;
    data.CopyFrom(picker.Data());
    if (data.chosenAccount.empty()) return;

    wxArrayString shareNames;
    try {
        if (GeneralDatabase && GeneralDatabase->IsOpen())
            for (const ShareRow& row : ReadShareRows(*GeneralDatabase))
                shareNames.Add(row.name);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return;
    }
    SharesAccountHistoryDTX history;
    history.YearDatabase = YearDatabase.get();
    history.Account = data.chosenAccount;
    history.DatabaseFiles = &files;
    history.Font = ListFont;
    history.RowColour = RowColours[2].IsOk() ? RowColours[2] : wxColour(220, 255, 220);
    history.ShareNames = &shareNames;
    history.DataFolderName = DataFolderName;
    history.CommaSeparator = General.preferences.separatorComma;
    SharesAccountHistory dialog(this, _("Shares history"));
    dialog.Data().CopyFrom(history);
    try {
        dialog.ShowModal();
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
}
