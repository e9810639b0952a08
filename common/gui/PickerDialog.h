// The plumbing shared by the small picker dialogs (account, date, drive).
#pragma once

#include <functional>
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Creates the dialog as a resizable captioned box, lets createControls fill it, then gives it
// the program's icon, fits it to its controls and centres it.
void BuildPickerDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, const std::function<void()>& createControls);
