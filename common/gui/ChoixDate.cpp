/*
 * Lets the user pick one day in a calendar and hands it back as ISO text. TransferDataToWindow
 * brings the caption, the bounds and the starting day from the data to the controls, so the opener
 * must set them before the dialog is shown. The data's dateText is written only when OK or a
 * double click ends the dialog; after Cancel it is still the text given on entry.
 */
#include "common/gui/ChoixDate.h"
#include "common/gui/PickerDialog.h"

#include "common/Dates.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ChoixDateDTX, wxObject);

wxIMPLEMENT_CLASS(ChoixDate, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ChoixDate, wxDialog)
    EVT_CALENDAR(ChoixDate::ID_CALENDAR, ChoixDate::OnDoubleClick)
    EVT_CALENDAR_SEL_CHANGED(ChoixDate::ID_CALENDAR, ChoixDate::OnSelectionChanged)
    EVT_BUTTON(wxID_OK, ChoixDate::OnOk)
    EVT_BUTTON(wxID_CANCEL, ChoixDate::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

ChoixDate::ChoixDate(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void ChoixDate::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_caption = new wxStaticText(this, wxID_STATIC, wxString());
    top->Add(m_caption, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);
    m_calendar = AddCalendarAndButtons(this, top, ID_CALENDAR, m_ok, m_cancel);
}

// The opener copies the texts in after construction, so the caption is shown here.
bool ChoixDate::TransferDataToWindow() {
    m_caption->SetLabel(m_data.caption);
    int firstYear = 0, lastYear = 0, firstMonth = 0, lastMonth = 0, firstDay = 0, lastDay = 0;
    // Text in the form YYYY-MM-DD sorts as the days do, so comparing the strings checks the order:
    // "2024-01-31" comes before "2024-02-01". Bounds that do not parse, or that are reversed, set
    // no range.
    if (ParseIsoDate(m_data.firstDay, firstYear, firstMonth, firstDay) &&
        ParseIsoDate(m_data.lastDay, lastYear, lastMonth, lastDay) && m_data.firstDay <= m_data.lastDay) {
        const wxDateTime first = DateFromIsoText(m_data.firstDay), last = DateFromIsoText(m_data.lastDay);
        m_calendar->SetDateRange(first, last);
        // The year spin has a range of its own, which the calendar's bounds leave at every year.
        if (auto* years = dynamic_cast<wxSpinCtrl*>(m_calendar->GetYearControl()))
            years->SetRange(firstYear, lastYear);
    }
    int year = 0, month = 0, day = 0;
    // Text that does not parse, such as an empty one, leaves the calendar's day as it is.
    if (ParseIsoDate(m_data.dateText, year, month, day)) {
        const wxDateTime given = DateFromIsoText(m_data.dateText);
        if (given.IsValid()) m_calendar->SetDate(given);
    }
    // The caption set above can change the space needed, so the sizer works out the window's size
    // again.
    GetSizer()->SetSizeHints(this);
    Layout();
    return wxDialog::TransferDataToWindow();
}

// Both ways of accepting end here and read the day from the calendar, not from an event, so they
// give the same result.
void ChoixDate::TakeDateAndEnd() {
    // The statement compares this text with stored dates, so it is kept in the stored form.
    m_data.dateText = m_calendar->GetDate().FormatISODate();
    EndModal(wxID_OK);
}

void ChoixDate::OnDoubleClick(wxCalendarEvent&) {
    TakeDateAndEnd();
}

void ChoixDate::OnSelectionChanged(wxCalendarEvent&) {
    // The day is not stored yet, so the user can go on changing it until the dialog is accepted.
    m_ok->Enable(true);
}

void ChoixDate::OnOk(wxCommandEvent&) {
    TakeDateAndEnd();
}

void ChoixDate::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
