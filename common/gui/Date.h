// The date picker of the query: a calendar limited to two optional bounds, OK and Cancel. A
// double click on a day, or OK, stores the calendar's day in chosenDate and ends with wxID_OK.
#pragma once

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/object.h>

class wxButton;
class wxCalendarEvent;
class wxCommandEvent;
class wxGenericCalendarCtrl;

class DateDTX : public wxObject {
public:
    void CopyFrom(const DateDTX& other);

    wxDateTime firstDate;  // carried along; the picker neither reads nor writes it
    wxDateTime chosenDate; // the result
    wxDateTime lowerBound; // first selectable day; invalid for none
    wxDateTime upperBound; // last selectable day; invalid for none

private:
    wxDECLARE_DYNAMIC_CLASS(DateDTX);
};

class Date : public wxDialog {
public:
    enum { ID_DIALOG = 10198, ID_CALENDAR = 10199 };

    Date(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxSize(400, 300));

    DateDTX& Data() { return m_data; }
    wxGenericCalendarCtrl* Calendar() const { return m_calendar; }
    wxButton* OkButton() const { return m_ok; }

    bool TransferDataToWindow() override;

private:
    void CreateControls();
    void OnCloseWindow(wxCloseEvent& event);
    void OnDoubleClick(wxCalendarEvent& event);
    void OnSelectionChanged(wxCalendarEvent& event);
    void OnYearChanged(wxCalendarEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void TakeDateAndEnd();

    DateDTX m_data;
    wxGenericCalendarCtrl* m_calendar = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

    wxDECLARE_CLASS(Date);
    wxDECLARE_EVENT_TABLE();
};
