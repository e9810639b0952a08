// The chooser of the last date included in the statement's "Totals to-date" line: a caption, a
// calendar, OK and Cancel. After wxID_OK, dateText holds the day as "YYYY-MM-DD".
#pragma once

#include <wx/dialog.h>
#include <wx/object.h>

class wxButton;
class wxCalendarEvent;
class wxCommandEvent;
class wxGenericCalendarCtrl;
class wxStaticText;

class ChoixDateDTX : public wxObject {
public:
    wxString dateText; // the result; a valid "YYYY-MM-DD" given on entry is shown selected
    wxString caption;  // shown above the calendar
    // The days offered, "YYYY-MM-DD" (the open year's); the calendar's month and year controls
    // stay between them. Empty: no bounds.
    wxString firstDay, lastDay;

private:
    wxDECLARE_DYNAMIC_CLASS(ChoixDateDTX);
};

class ChoixDate : public wxDialog {
public:
    enum { ID_DIALOG = 10135, ID_CALENDAR = 10136 };

    explicit ChoixDate(wxWindow* parent, const wxString& title = wxString(),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300));

    ChoixDateDTX& Data() { return m_data; }
    wxGenericCalendarCtrl* Calendar() const { return m_calendar; }
    wxStaticText* Caption() const { return m_caption; }
    wxButton* OkButton() const { return m_ok; }

    bool TransferDataToWindow() override;

private:
    void CreateControls();
    void OnDoubleClick(wxCalendarEvent& event);
    void OnSelectionChanged(wxCalendarEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void TakeDateAndEnd();

    ChoixDateDTX m_data;
    wxStaticText* m_caption = nullptr;
    wxGenericCalendarCtrl* m_calendar = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

    wxDECLARE_CLASS(ChoixDate);
    wxDECLARE_EVENT_TABLE();
};
