/*
 * Sets up a picker dialog in two parts: one function creates the window, has the caller's callback
 * fill it and then fits and centres it, the other adds a calendar with its buttons to a sizer. The
 * fitting depends on the callback having given the dialog a sizer.
 */
#include "common/gui/PickerDialog.h"

#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/dialog.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

void BuildPickerDialog(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, const std::function<void()>& createControls) {
    dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    dialog->Create(parent, id, title, pos, size,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    createControls();
    dialog->SetIcon(CompiledIcon("ecb32.xpm"));
    // A dialog left without a sizer keeps the size it was created with.
    if (wxSizer* top = dialog->GetSizer()) {
        top->SetSizeHints(dialog);
        // When the helper returns true, the hints are worked out again from the state it left.
        if (StretchingWindowsGiveUpHeight(dialog)) top->SetSizeHints(dialog);
    }
    dialog->Centre();
}

wxGenericCalendarCtrl* AddCalendarAndButtons(wxDialog* dialog, wxSizer* top, wxWindowID calendarId,
                                             wxButton*& ok, wxButton*& cancel) {
    auto* calendar = new wxGenericCalendarCtrl(dialog, calendarId, wxDefaultDateTime, wxDefaultPosition,
                                               wxDefaultSize, wxCAL_SUNDAY_FIRST | wxSUNKEN_BORDER, "CalendarCtrl");
    top->Add(calendar, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    ok = new wxButton(dialog, wxID_OK, _("&OK"));
    ok->SetDefault();
    ok->Enable(false);
    buttons->AddButton(ok);
    cancel = new wxButton(dialog, wxID_CANCEL, _("&Cancel"));
    buttons->AddButton(cancel);
    // Realize arranges the buttons in the platform's order, so both must have been added by now.
    buttons->Realize();
    return calendar;
}
