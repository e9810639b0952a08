// A read-only view of one statement row before it is moved to another account or deleted. The
// view writes nothing: it ends with Move (5202, TargetAccount set), Delete (5038) or Abandon (5101).
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class MoveOrDeleteMovementDTX : public wxObject {
public:
    void CopyFrom(const MoveOrDeleteMovementDTX& other);

    wxSQLite3Database* YearConnection = nullptr;
    wxString AmountText; // cash row: digits of cents; dividend: display text
    wxString AmountLabel;
    wxString InstrumentLabel;
    wxString PartyLabel;
    int RowHeight = 0;
    const wxArrayString* OfferedAccounts = nullptr;
    wxString NoteText;
    wxString QuantityText;
    bool CommaSeparator = true;
    wxString ShareNameText;
    wxString PartyText;
    wxString CategoryText;
    wxString AccountTypeText; // "Stocks" selects the share layout
    int AnchorX = 0;
    int AnchorY = 0;
    wxString SourceAccount; // "" when no other account exists
    wxString DateText;
    wxString TargetAccount; // out
    wxFont DialogFont;
    wxString OperationText; // cash row: the instrument shown; share row: the operation

private:
    wxDECLARE_DYNAMIC_CLASS(MoveOrDeleteMovementDTX);
};

class MoveOrDeleteMovement : public wxDialog {
public:
    enum {
        ID_DIALOG = 10391,
        ID_DATE = 10392,
        ID_INSTRUMENT,
        ID_PARTY,
        ID_AMOUNT,
        ID_CATEGORY,
        ID_NOTE,
        ID_MOVE = 10398,
        ID_DELETE = 10399,
        ID_ABANDON = 10400,
    };

    MoveOrDeleteMovement(wxWindow* parent, const wxString& title);

    bool TransferDataToWindow() override;
    // The accounts Move offers, worked out when the view was filled.
    const wxArrayString& Targets() const { return m_targets; }

    MoveOrDeleteMovementDTX Data;
    wxStaticText* Labels[6] = {};
    wxTextCtrl* Texts[6] = {};
    wxButton* MoveButton = nullptr;
    wxButton* DeleteButton = nullptr;
    wxButton* AbandonButton = nullptr;

private:
    void CreateControls();
    void ShowRow(int row, bool shown);
    void OnMove(wxCommandEvent& event);

    wxArrayString m_targets;
};
