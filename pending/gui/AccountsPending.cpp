// Management / Pending future transactions: the pending rows of the open year, with their actions.
#include "mainframe/gui/Accounts.h"

#include "pending/gui/DetailDesOperations.h"

#include <wx/intl.h>

void Accounts::OnPendingTransactions(wxCommandEvent&) {
    if (!YearDatabase || !YearDatabase->IsOpen()) return;
    CloseFloatingWindows();
    DetailDesOperationsDTX data;
    data.YearConnection = YearDatabase.get();
    data.GeneralConnection = GeneralDatabase.get();
    data.PendingView = true;
    data.WindowTitle = _("Pending transactions");
    data.LabelTemplate =
        _("Click on Column Header 'Transaction date' or on 'Third party' to sort the display "
          "accordingly. Right-click a transaction to Delete or Modify it");
    data.ThirdPartyList = &SharedLists.thirdParties.Of(*YearDatabase);
    data.CategoryList = &SharedLists.categories;
    data.InstrumentNameList = &SharedLists.instrumentNames;
    data.InstrumentSensList = &SharedLists.instrumentDirections;
    data.TermNameList = &SharedLists.termsEnglish;
    data.TermLabelList = &SharedLists.termsTranslated;
    data.CommaSeparator = General.preferences.separatorComma;
    data.DateOrder = General.preferences.dateOrder;
    data.RowColour0 = RowColours[0];
    data.RowColour1 = RowColours[1];
    data.RowColour2 = RowColours[2];
    data.RowColour3 = RowColours[3];
    data.ListFontOfDialog = ListFont;
    data.TodayIso = TodayIso;
    {
        // Gone before the refill: it bears the detail list's id, which the refill closes (deletes).
        DetailDesOperations dialog(this, _("List of transactions"));
        dialog.Data.CopyFrom(data);
        dialog.ShowModal();
    }
    // A deleted group may have taken posted items of the shown account with it.
    if (m_statement.Kind() == StatementKind::Cash) RefillStatement(m_statement.Account(), wxString(), false);
}
