// The choice of an earlier bank statement by its starting date: the twelve last starting dates
// in a list, OK once one is selected. The dates come from BankStatementViews.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/object.h>

class wxButton;
class wxCommandEvent;
class wxListBox;

class SelectBankStatementDTX : public wxObject {
public:
    wxString referenceDate; // in: the latest bank statement's date, "YYYY-MM-DD"
    wxFont font;            // in: the font of the lists
    int statementDay = 0;   // in: the account's statement day (99: the month's last day)
    wxString chosenDate;    // out: the starting date picked

    void CopyFrom(const SelectBankStatementDTX& other) { *this = other; }

private:
    wxDECLARE_DYNAMIC_CLASS(SelectBankStatementDTX);
};

class SelectBankStatement : public wxDialog {
public:
    enum { ID_DIALOG = 10497, ID_LIST = 10498 };

    SelectBankStatement(wxWindow* parent, const wxString& title);

    SelectBankStatementDTX& Data() { return m_data; }
    wxListBox* DateList() const { return m_list; }
    wxButton* OkButton() const { return m_ok; }

    bool TransferDataToWindow() override;

private:
    void OnListBoxSelected(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    SelectBankStatementDTX m_data;
    wxListBox* m_list = nullptr;
    wxButton* m_ok = nullptr;

    wxDECLARE_CLASS(SelectBankStatement);
    wxDECLARE_EVENT_TABLE();
};
