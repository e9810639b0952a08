#include "common/gui/Date.h"
#include "common/gui/PickerDialog.h"

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(DateDTX, wxObject);

void DateDTX::CopyFrom(const DateDTX& other) {
    if (&other == this) return;
    firstDate = other.firstDate;
    chosenDate = other.chosenDate;
    lowerBound = other.lowerBound;
    upperBound = other.upperBound;
}

wxIMPLEMENT_CLASS(Date, wxDialog);

// The generic calendar: it honours the date range and sends the month and year events.
// clang-format off
wxBEGIN_EVENT_TABLE(Date, wxDialog)
    EVT_CLOSE(Date::OnCloseWindow)
    EVT_CALENDAR(Date::ID_CALENDAR, Date::OnDoubleClick)
    EVT_CALENDAR_SEL_CHANGED(Date::ID_CALENDAR, Date::OnSelectionChanged)
    EVT_CALENDAR_YEAR(Date::ID_CALENDAR, Date::OnYearChanged)
    EVT_BUTTON(wxID_OK, Date::OnOk)
    EVT_BUTTON(wxID_CANCEL, Date::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

Date::Date(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
    BuildPickerDialog(this, parent, ID_DIALOG, title, pos, size, [this] { CreateControls(); });
}

void Date::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_calendar = AddCalendarAndButtons(this, top, ID_CALENDAR, m_ok, m_cancel);
}

bool Date::TransferDataToWindow() {
    m_calendar->SetDateRange(m_data.lowerBound, m_data.upperBound);
    // The calendar opens on today. When today lies outside the bounds, open on the nearest bound
    // instead: a day outside them could otherwise be taken by a double click, and the generic
    // calendar cannot draw a month that lies wholly beyond a one-sided range.
    const wxDateTime today = m_calendar->GetDate();
    if (m_data.lowerBound.IsValid() && today.IsEarlierThan(m_data.lowerBound.GetDateOnly()))
        m_calendar->SetDate(m_data.lowerBound.GetDateOnly());
    else if (m_data.upperBound.IsValid() && today.IsLaterThan(m_data.upperBound.GetDateOnly()))
        m_calendar->SetDate(m_data.upperBound.GetDateOnly());
    return wxDialog::TransferDataToWindow();
}

void Date::TakeDateAndEnd() {
    m_data.chosenDate = m_calendar->GetDate();
    EndModal(wxID_OK);
}

void Date::OnCloseWindow(wxCloseEvent&) {
    EndModal(wxID_CANCEL);
}

void Date::OnDoubleClick(wxCalendarEvent&) {
    TakeDateAndEnd();
}

void Date::OnSelectionChanged(wxCalendarEvent&) {
    m_ok->Enable(true);
}

void Date::OnYearChanged(wxCalendarEvent&) {}

void Date::OnOk(wxCommandEvent&) {
    TakeDateAndEnd();
}

void Date::OnCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}
