// The dialog that asks for the principal currency when none is set, and its opener.
#pragma once

#include "accounts/gui/CurrencyChoice.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxComboBox;
class wxStaticText;
class wxSQLite3Database;
class wxTextCtrl;
class wxUpdateUIEvent;

class PrincipalCurrencyDTX : public wxObject {
public:
    wxArrayString* CurrencyCodes = nullptr; // the main window's list; read, never changed
    wxFont ApplicationFont;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxString ChosenCurrency;

    void CopyFrom(const PrincipalCurrencyDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(PrincipalCurrencyDTX);
};

class PrincipalCurrency : public wxDialog {
public:
    PrincipalCurrency(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

    void CreateControls();
    bool TransferDataToWindow() override;
    // What "Finished" does before the dialog ends: stores the chosen code. False (with a message)
    // when it could not be stored.
    bool StoreChoice();

    void OnPrincipalCurrencyUpdateUI(wxUpdateUIEvent& event);
    void OnCurrencyTyped(wxCommandEvent& event);
    void OnFinished(wxCommandEvent& event);

    PrincipalCurrencyDTX Data;
    wxTextCtrl* ChosenText = nullptr;     // 10430
    wxComboBox* CurrencyCombo = nullptr;  // 10431
    wxButton* FinishedButton = nullptr;   // 10432

private:
    wxSQLite3Database* m_generalDb = nullptr;
    CurrencyChoice m_currencies;
    wxStaticText* m_explanation = nullptr;
    wxString m_explanationText;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PrincipalCurrency);
    wxDECLARE_EVENT_TABLE();
    PrincipalCurrency() = default;
};

// Shows the dialog over the parent; gives the currency it stored, or an empty text when it was
// closed without one.
wxString AskPrincipalCurrency(wxWindow* parent, wxSQLite3Database& generalDb, const wxFont& applicationFont,
                              wxArrayString* currencyCodes);
