// The month choice of the print command and of the month export: "All" (the whole statement) or
// one of the exercise's months up to the latest transaction, in the exercise's order. The Page
// Setup button runs the page setup and leaves the list open.
#pragma once

#include <functional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxListBox;
class wxStaticText;

class SelectMonthToPrintDTX : public wxObject {
public:
    bool PageSetupAllowed = false; // the Page Setup button is enabled
    bool ExportMode = false;       // hides the Page Setup button and its note
    wxFont Font;

    void CopyFrom(const SelectMonthToPrintDTX& other);
    wxDECLARE_DYNAMIC_CLASS(SelectMonthToPrintDTX);
};

class SelectMonthToPrint : public wxDialog {
public:
    enum { ID_DIALOG = 10501, ID_LIST = 10502, ID_PAGE_SETUP = 10503, ID_NOTE = 5105 };

    SelectMonthToPrint(wxWindow* parent, const wxString& title);

    bool TransferDataToWindow() override;

    // Set by the opener before ShowModal.
    SelectMonthToPrintDTX Data;
    std::vector<int> Months;                   // calendar months offered after "All", in order
    const wxArrayString* MonthNames = nullptr; // "All", then "January" to "December"
    std::function<void()> RunPageSetup;        // what the Page Setup button does

    // After OK: 0 for the whole statement, else the calendar month chosen.
    int ChosenMonth() const;

    wxListBox* MonthList = nullptr;
    wxButton* PageSetupButton = nullptr;
    wxStaticText* PageSetupNote = nullptr;
    wxButton* OkButton = nullptr;

private:
    void CreateControls();
    void OnMonthSelected(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);

    int m_chosenIndex = -1;

    wxDECLARE_CLASS(SelectMonthToPrint);
    wxDECLARE_EVENT_TABLE();
};
