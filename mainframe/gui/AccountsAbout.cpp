// About / Version: the About box.
#include "datastore/UpdateCheck.h"
#include "mainframe/gui/Accounts.h"
#include "mainframe/gui/Apropos.h"
#include "platform/ProgramFolder.h"

#include <wx/intl.h>

void Accounts::OnAbout(wxCommandEvent&) {
    Apropos dialog(this, _("About"));
    AproposDTX data;
    data.Version = ProgramVersion;
    data.VersionDate = ProgramVersionDate;
    data.Font = ApplicationFont;
    data.Title = _("Quendrix");
    data.DataFolder = DataFolder;
    data.Contact = LoadUpdateSettings(platform::ProgramResourceFolder()).siteAddress;
    // The copy has to be made before ShowModal, because opening the dialog triggers
    // TransferDataToWindow, which fills the grid from Data. A field set later would not appear.
    dialog.Data.CopyFrom(data);
    dialog.ShowModal();
}
