// Management / Transaction prototypes: the list of every third party's prototype.
#include "datastore/OpeningData.h"
#include "entry/PrototypeList.h"
#include "entry/gui/GestionPrototypes.h"
#include "mainframe/gui/Accounts.h"
#include "reference/gui/ReferenceCommands.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

void Accounts::OnTransactionPrototypes(wxCommandEvent&) {
    if (!YearOpen(*this)) return;
    CloseFloatingWindows();
    GestionPrototypes dialog(this, _("Management of transaction prototypes"), ApplicationFont);
    GestionPrototypesDTX& dtx = dialog.DTX;
    // The dialog's data holds addresses in SharedLists and of the open database, not copies, so
    // both must stay alive until ShowModal returns.
    dtx.YearDatabase = YearDatabase.get();
    dtx.Categories = &SharedLists.categories;
    dtx.OfferedInstruments = &SharedLists.instrumentNames;
    dtx.TermsEnglish = &SharedLists.termsEnglish;
    dtx.TermsTranslated = &SharedLists.termsTranslated;
    dtx.Banks = &SharedLists.banks;
    dtx.ShowBank = DisplayedAccountType == "Checking Pro";
    dtx.Lists = &SharedLists;
    // Closing without OK skips the reload just when nothing was changed; a change made before
    // abandoning still has to reach the shared lists.
    if (dialog.ShowModal() != wxID_OK && !dtx.Changed) return;
    // The four lists are parallel: they are read again together.
    try {
        // A database exception is reported here and does not leave the event handler.
        LoadPrototypeLists(*YearDatabase, SharedLists.prototypeThirdParties, SharedLists.prototypeInstruments,
                           SharedLists.prototypeCategories, SharedLists.prototypeBanks);
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
}
