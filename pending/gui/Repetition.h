// The dialog that writes pending copies of the transaction being edited, monthly or quarterly, a
// number of times or up to the end of the year. OK ends with 4 and "Abandon" with 16; the
// transaction dialog reads nothing back.
#pragma once

#include "pending/RecurringCopies.h"

#include <memory>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSQLite3Database;
class wxTextCtrl;

class RepetitionDTX : public wxObject {
public:
    void CopyFrom(const RepetitionDTX& other);

    wxSQLite3Database* YearDatabase = nullptr;     // the transaction dialog's yearly connection
    wxSQLite3Database* GeneralDatabase = nullptr;  // for transaction numbers only
    wxSQLite3Database* NextYearDatabase = nullptr; // carried; the copies stay in the open year
    wxString Compte;
    wxFont Font;
    wxString DateOperation; // "YYYY-MM-DD"
    wxString DateComptabilisation;
    wxString Instrument; // stored or translated
    wxString Tier;       // for a transfer, the receiving account
    wxString AmountText; // display text
    wxString DebitCredit;
    wxString Categorie;
    wxString Note;
    wxString CreditedAccount;       // the account a transfer credits, "" otherwise
    wxString CorrespondingCategory; // the corresponding transaction's own category, "" for Categorie
    const wxArrayString* TranslatedTerms = nullptr;
    const wxArrayString* EnglishTerms = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(RepetitionDTX);
};

class Repetition : public wxDialog {
public:
    enum {
        ID_DIALOG = 10459,
        ID_DATE = 10460,
        ID_THIRD_PARTY,
        ID_INSTRUMENT,
        ID_AMOUNT,
        ID_DIRECTION,
        ID_CATEGORY,
        ID_NOTE,
        ID_COMPLETE = 10467,
        ID_NUMBER = 10468,
        ID_MONTHLY = 10469,
        ID_QUARTERLY = 10470,
    };
    static constexpr int kResultOk = 4;
    static constexpr int kResultAbandon = 16;

    Repetition(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300));
    ~Repetition() override;

    bool TransferDataToWindow() override;
    // Today as "YYYY-MM-DD"; set from the clock when the controls are filled.
    void SetToday(const wxString& todayIso) { m_today = todayIso; }

    RepetitionDTX Data;
    wxTextCtrl* DateText = nullptr;
    wxTextCtrl* ThirdPartyText = nullptr;
    wxTextCtrl* InstrumentText = nullptr;
    wxTextCtrl* AmountText = nullptr;
    wxTextCtrl* DirectionText = nullptr;
    wxTextCtrl* CategoryText = nullptr;
    wxTextCtrl* NoteText = nullptr;
    wxCheckBox* CompleteBox = nullptr;
    wxTextCtrl* NumberText = nullptr;
    wxRadioButton* MonthlyButton = nullptr;
    wxRadioButton* QuarterlyButton = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* AbandonButton = nullptr;

private:
    void CreateControls();
    void OnCompleteToYearEnd(wxCommandEvent& event);
    void OnNumberChanged(wxCommandEvent& event);
    void OnFrequency(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnAbandon(wxCommandEvent& event);
    void ShowMessage(const wxString& text);

    std::unique_ptr<RecurrencePlanner> m_planner;
    wxString m_today;
};
