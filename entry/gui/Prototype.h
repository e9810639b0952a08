// The editor of a third party's prototype: the instrument, category and client-check bank that its
// next transaction is offered. OK writes the change itself.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxButton;
class wxChoice;
class wxComboBox;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
struct SharedLists;

class PrototypeDTX : public wxObject {
public:
    void CopyFrom(const PrototypeDTX& other);
    // The lists an opener leaves unset take those of the shared lists: the instrument labels and
    // names, the offered instruments and the categories. Banks stay absent.
    void UseSharedListsWhereUnset(SharedLists& lists);

    wxSQLite3Database* Database = nullptr;
    wxArrayString* Banks = nullptr; // null: no banks
    wxString Bank;                  // out
    wxString ThirdParty;
    wxArrayString* InstrumentLabels = nullptr; // translated, parallel to InstrumentNames
    wxString Category;                         // in and out
    wxArrayString* Categories = nullptr;
    bool ShowBank = false;
    wxArrayString* InstrumentNames = nullptr;
    wxFont Font;
    wxString Instrument; // stored name; in and out
    wxArrayString* OfferedInstruments = nullptr;
    bool KeepTreeUnselected = false; // the category no longer exists

private:
    wxDECLARE_DYNAMIC_CLASS(PrototypeDTX);
};

class Prototype : public wxDialog {
public:
    enum {
        ID_DIALOG = 10433,
        ID_THIRD_PARTY = 10434,
        ID_INSTRUMENT = 10435,
        ID_INSTRUMENT_CHOICE = 10436,
        ID_CATEGORY = 10437,
        ID_TREE = 10438,
        ID_BANK = 10439,
        ID_BANK_COMBO = 10440,
    };

    Prototype(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    PrototypeDTX Data;
    wxTextCtrl* ThirdPartyText = nullptr;
    wxTextCtrl* InstrumentText = nullptr;
    wxChoice* InstrumentChoice = nullptr;
    wxTextCtrl* CategoryText = nullptr;
    wxTreeCtrl* CategoryTree = nullptr;
    wxStaticText* BankLabel = nullptr;
    wxTextCtrl* BankText = nullptr;
    wxComboBox* BankCombo = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* AbandonButton = nullptr;

private:
    void CreateControls();
    void OnInstrumentSelected(wxCommandEvent& event);
    void OnCategorySelected(wxTreeEvent& event);
    void OnBankSelected(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxSQLite3Database* m_db = nullptr;
    wxTreeItemId m_root;
    wxString m_storedBank;
    bool m_instrumentChosen = false;
    bool m_bankChosen = false;
    bool m_filling = false;
};
