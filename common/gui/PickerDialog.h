// The plumbing shared by the small picker dialogs (account, date, drive).
#pragma once

#include <functional>
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxButton;
class wxDialog;
class wxGenericCalendarCtrl;
class wxSizer;
class wxWindow;

// Creates the dialog as a resizable captioned box, lets createControls fill it, then gives it
// the program's icon, fits it to its controls and centres it.
void BuildPickerDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, const std::function<void()>& createControls);

// The body of the date pickers: the generic calendar (it honours a date range and sends the month
// and year events), then OK (disabled until a date is chosen) and Cancel, added to the sizer.
wxGenericCalendarCtrl* AddCalendarAndButtons(wxDialog* dialog, wxSizer* top, wxWindowID calendarId,
                                             wxButton*& ok, wxButton*& cancel);
