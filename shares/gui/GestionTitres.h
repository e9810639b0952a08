// The share list (Management / Shares): adds a share once its quote page is found, changes and
// deletes shares, and adds currencies and exchanges. Its opener reloads the main window's share
// lists when it ends with Finished.
#pragma once

#include "shares/ShareList.h"
#include "common/gui/LongWork.h"

#include <array>
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxComboBox;
class wxGauge;
class wxGrid;
class wxGridEvent;
class wxKeyEvent;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class GestionTitresDTX : public wxObject {
public:
    wxSQLite3Database* GeneralDatabase = nullptr;
    wxSQLite3Database* YearDatabase = nullptr; // carried, not used
    wxArrayString* Currencies = nullptr;       // the main window's list, refreshed when one is added
    const wxArrayString* DatabaseFileList = nullptr;
    wxString DataFolderName; // tells the general database among the files
    wxFont ApplicationFont;
    wxColour FirstRowColour;  // odd rows
    wxColour SixthRowColour;  // even rows
    bool DecimalComma = true; // carried, not used

    void CopyFrom(const GestionTitresDTX& other);

private:
    wxDECLARE_DYNAMIC_CLASS(GestionTitresDTX);
};

class GestionTitres : public wxDialog {
public:
    GestionTitres(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~GestionTitres() override;

    void CreateControls();
    bool TransferDataToWindow() override;
    void FillShareGrid();
    void UpdateButtons();

    void OnCellClick(wxGridEvent& event);
    void OnGridKey(wxKeyEvent& event);
    void OnFieldText(wxCommandEvent& event);
    void OnExchangeText(wxCommandEvent& event);
    void OnExchangeEnter(wxCommandEvent& event);
    void OnCurrencyText(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnModify(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnFinished(wxCommandEvent& event);
    void OnQuoteTimer(wxTimerEvent& event);

    // True while a quote page is being looked for after Add.
    bool LookupRunning() const { return m_lookupRunning; }

    GestionTitresDTX Data;
    wxGrid* ShareGrid = nullptr;         // 10239
    wxTextCtrl* NameText = nullptr;      // 10240
    wxComboBox* ExchangeCombo = nullptr; // 10241
    wxTextCtrl* IsinText = nullptr;      // 10242
    wxTextCtrl* CodeText = nullptr;      // 10243
    wxComboBox* CurrencyCombo = nullptr; // 10244
    wxGauge* WaitGauge = nullptr;        // 10245
    wxButton* AddButton = nullptr;       // 10246
    wxButton* ModifyButton = nullptr;    // 10247
    wxButton* DeleteButton = nullptr;    // 10248
    wxButton* FinishedButton = nullptr;  // 10249

private:
    ShareEntry TypedEntry() const;
    // Shows the share of the row in the fields and offers to change or delete it.
    void LoadRow(int row);
    void ShowIdentificationFields(bool euronext);
    void ClearFields();
    void ColourRows(int fromRow);
    void FitToGrid();
    void RefillCurrencies();
    void RefillExchanges();
    void EndLookup();
    void RecordFoundShare();

    wxStaticText* m_isinLabel = nullptr;
    wxStaticText* m_codeLabel = nullptr;
    std::vector<ShareRow> m_rows;
    int m_selectedRow = -1;
    long long m_selectedRowid = 0;
    bool m_modifyMode = false;
    bool m_filling = false;

    // What the quote reader is given after Add.
    wxArrayString m_lookupNames, m_lookupExchanges, m_lookupIsins, m_lookupCodes, m_lookupQuotes;
    ShareEntry m_lookupEntry;
    bool m_lookupDone = false;
    wxString m_lookupMessage;
    bool m_lookupRunning = false;
    ProgramTimer m_waitTimer;
    int m_tries = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(GestionTitres);
    wxDECLARE_EVENT_TABLE();
    GestionTitres() = default;
};
