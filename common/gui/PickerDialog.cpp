#include "common/gui/PickerDialog.h"
#include "common/gui/Images.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

void BuildPickerDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, const std::function<void()>& createControls) {
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    dialog->Create(parent, id, title, pos, size,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    createControls();
    dialog->SetIcon(CompiledIcon("ecb32.xpm"));
    if (dialog->GetSizer()) dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Centre();
}
