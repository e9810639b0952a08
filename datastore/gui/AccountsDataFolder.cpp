// The About menu's "Database location" and the Management menu's "Import base".
#include "mainframe/gui/Accounts.h"

#include "datastore/DataFolder.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

// Two menu handlers of the main window: one shows the path of the data folder in use, the other
// imports a folder the user picks. The import first makes a plan, which carries either a refusal
// or the target folder, and the copy runs from that same plan once nothing stands against it.
void Accounts::OnDatabaseLocation(wxCommandEvent&) {
    wxMessageBox(FolderWithoutTrailingSlash(DataFolder), "Message", wxOK, this);
}

void Accounts::OnImportBase(wxCommandEvent&) {
    const wxString chosen = ChooseFolder();
    // ChooseFolder gives an empty string when its dialog is cancelled, so the command ends without
    // a message.
    if (chosen.empty()) return;
    const ImportBasePlan plan = PlanImportBase(chosen, _("Quendrix"), "Quendrix", DataFolder);
    switch (plan.refusal) {
    case ImportRefusal::None:
        break;
    case ImportRefusal::SourceMissing:
        wxMessageBox(_("The chosen folder cannot be read: nothing was copied."), "Message", wxOK, this);
        return;
    case ImportRefusal::SourceIsTarget:
        wxMessageBox(_("The chosen folder is the folder it would be copied into: nothing was copied."),
                     "Message", wxOK, this);
        return;
    case ImportRefusal::OpenDataFolder:
        wxMessageBox(
            _("The data folder in use cannot take part in an import: nothing was copied.\n\nOpen another "
              "base first (Management menu, Other base)."),
            "Message", wxOK, this);
        return;
    }
    // The question comes up only for a target that exists; any answer but Yes leaves before
    // RunImportBase.
    if (plan.targetExists && wxMessageBox(plan.targetFolder + _("exists already. Overwrite?"), wxString(),
                                          wxYES_NO, this) != wxYES)
        return;
    // Nothing is said when every file was copied.
    const ImportBaseResult result = RunImportBase(plan);
    if (!result.Ok()) {
        wxString text = _("These files or folders could not be written:");
        // One line per failed path: two failures make three lines with the heading.
        for (const wxString& failed : result.failed)
            text += "\n" + failed;
        wxMessageBox(text, "Message", wxOK | wxICON_ERROR, this);
    }
}
