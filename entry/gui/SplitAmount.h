// The choice of the two persons who share an item of a composite amount: the user ticks exactly two
// of the candidate third parties.
#pragma once

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxCheckListBox;
class wxGrid;

class SplitAmountDTX : public wxObject {
public:
    void CopyFrom(const SplitAmountDTX& other);

    wxGrid* ItemGrid = nullptr;     // the item editor's grid; carried, not used here
    wxArrayString* Names = nullptr; // in: the candidates in display order; out (OK): the two ticked

private:
    wxDECLARE_DYNAMIC_CLASS(SplitAmountDTX);
};

class SplitAmount : public wxDialog {
public:
    enum { ID_DIALOG = 10538, ID_LIST = 10539, ID_HINT = 5105 };

    SplitAmount(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    SplitAmountDTX Data;
    wxCheckListBox* NameList = nullptr; // 10539
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;

private:
    void CreateControls();
    void OnCheck(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<int> m_ticked;
};
