// The dialog of the user's settings, and its opener.
#pragma once

#include "accounts/PreferencesStore.h"
#include "accounts/gui/CurrencyChoice.h"

#include <cstdint>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class PreferencesDTX : public wxObject {
public:
    wxString DaysInAdvanceText; // "-1": up to the end of the current month
    bool ShowAntiVirusPanel = true;
    bool ShowPageSetupDialog = false;
    bool ShowTotalsToDate = false; // set by the dialog
    wxFont ApplicationFont;
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxString PrincipalCurrencyText; // set by the dialog from the stored row
    int32_t PrinterFontSize = 8;    // set by the dialog from the stored row
    bool CommaSeparator = true;
    wxString CardPaymentSystemText;
    int32_t DateOrder = 1; // 0 ISO, 1 DD-MM-YYYY, 2 MM-DD-YYYY

    void CopyFrom(const PreferencesDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(PreferencesDTX);
};

class Preferences : public wxDialog {
public:
    Preferences(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);

    void CreateControls();
    bool TransferDataToWindow() override;
    // What OK does before the dialog ends: stores the settings in one update and copies them into
    // Data. False, with a message and Data as it was, when they could not be stored.
    bool StoreSettings();

    void OnDaysInAdvanceText(wxCommandEvent& event);
    void OnEndOfMonthClicked(wxCommandEvent& event);
    void OnPrintFontSizeDown(wxCommandEvent& event);
    void OnPrintFontSizeUp(wxCommandEvent& event);
    void OnFutureWarningClicked(wxCommandEvent& event);
    void OnCurrencyTyped(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    PreferencesDTX Data;
    wxRadioButton* CommaRadio = nullptr;           // 10407
    wxRadioButton* PointRadio = nullptr;           // 10408
    wxRadioButton* IsoDateRadio = nullptr;         // 10409
    wxRadioButton* DayFirstRadio = nullptr;        // 10410
    wxRadioButton* MonthFirstRadio = nullptr;      // 10411
    wxTextCtrl* DaysText = nullptr;                // 10412
    wxCheckBox* EndOfMonthCheck = nullptr;         // 10413
    wxCheckBox* PageSetupCheck = nullptr;          // 10414
    wxBitmapButton* PrintFontDownButton = nullptr; // 10415
    wxStaticText* PrintFontSizeText = nullptr;
    wxBitmapButton* PrintFontUpButton = nullptr;  // 10416
    wxCheckBox* AntiVirusCheck = nullptr;         // 10421, hidden
    wxCheckBox* FutureWarningCheck = nullptr;     // 10422
    wxCheckBox* TotalsToDateCheck = nullptr;      // 10423
    wxTextCtrl* PrincipalCurrencyField = nullptr; // 10424
    wxComboBox* CurrencyCombo = nullptr;          // 10425
    wxTextCtrl* CardSystemText = nullptr;         // 10426
    wxButton* OkButton = nullptr;                 // 5100
    wxButton* AbandonButton = nullptr;            // 5101

private:
    void ShowPrintFontSize();
    void UpdateOk();

    wxSQLite3Database* m_generalDb = nullptr;
    bool m_rowRead = false;
    PreferencesForm m_form{UserPreferences(), wxString()};
    CurrencyChoice m_currencies;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(Preferences);
    wxDECLARE_EVENT_TABLE();
    Preferences() = default;
};

// Shows the dialog over the parent on the data object; true, with the object holding what was
// stored, after OK.
bool EditPreferences(wxWindow* parent, PreferencesDTX& data);
