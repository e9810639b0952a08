// Management / Categories: the category manager over the open year.
#include "mainframe/gui/Accounts.h"
#include "reference/gui/Categories.h"
#include "reference/gui/ReferenceCommands.h"

#include <wx/intl.h>

void Accounts::OnCategories(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    // A rename closes the yearly connection for a moment: no statement may hold it.
    WorkingResultSet.Finalize();
    OpeningResultSet.Finalize();
    Categories dialog(this, _("Categories"), ApplicationFont);
    CategoriesDTX& dtx = dialog.DTX;
    dtx.YearDatabase = YearDatabase.get();
    dtx.GeneralDatabase = GeneralDatabase.get();
    dtx.Font = ApplicationFont;
    dtx.CategoryList = &SharedLists.categories;
    dtx.Lists = &SharedLists;
    dtx.DataFolder = DataFolder;
    dtx.DatabaseFileList = &General.databaseFileList;
    dtx.YearFile = OpenYearFile;
    dtx.PickerMode = false;
    dtx.BudgetMode = false;
    dialog.ShowModal();
    // Every change is stored when made, whichever button closed the dialog.
    if (dialog.DTX.Changed) RedisplayShownAccount(*this);
}
