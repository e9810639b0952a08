// Acting on the controls of a dialog as a user's click or typing would, for the tests of the small
// dialogs around the transaction dialog.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/radiobut.h>

inline void Press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

inline void Tick(wxCheckBox* box, bool ticked) {
    box->SetValue(ticked);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(ticked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

inline void Select(wxRadioButton* radio) {
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(click);
}
