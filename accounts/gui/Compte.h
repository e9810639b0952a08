// The account dialog: creates an account of any type or modifies an existing one.
#pragma once

#include "accounts/AccountFieldRules.h"
#include "accounts/AccountStore.h"

#include <map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSQLite3Database;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

// What an opener hands to the account dialog and reads back after OK. The lists are the frame's
// shared lists, edited in place; a list the opener leaves null is treated as absent.
class CompteDTX : public wxObject {
public:
    wxSQLite3Database* YearDb = nullptr;
    wxFont HeaderFont;
    wxArrayString* GroupKindWords = nullptr;
    wxArrayString* ConsolidatedEntries = nullptr;
    wxArrayString* AccountNameList = nullptr; // every account, in rank order
    wxArrayString* EnglishTerms = nullptr;
    wxString TypeName; // stored form of the account's type (out)
    wxFont ApplicationFont;
    bool IsExisting = false;
    wxString AccountName; // in: the account to modify; out: its name once stored
    wxArrayString* CashAccountList = nullptr;
    bool CommaSeparator = false;
    wxArrayString* ShareAccountList = nullptr;
    wxArrayString* TranslatedTerms = nullptr; // parallel to EnglishTerms
    wxSQLite3Database* GeneralDb = nullptr;
    wxArrayString* AccountTypeList = nullptr; // parallel to AccountNameList

    void CopyFrom(const CompteDTX& other);
};

class Compte : public wxDialog {
public:
    Compte(wxWindow* parent, const wxString& title);

    CompteDTX& GetData() { return m_data; }

    bool TransferDataToWindow() override;
    // The stored type of an account, "" when it is not listed.
    wxString LookUpAccountType(const wxString& name);
    // Enables "&OK" while the entries are complete.
    void UpdateOkState();
    bool CheckSortRanks();

private:
    void CreateControls();
    void SizeFieldsToFont();
    void ShowRow(AccountRow row, bool show);
    void ApplyRows(const RowChanges& changes);
    void Relayout();
    void FillCurrencies();
    wxString TermTranslation(const wxString& stored) const;
    void OpenExisting();
    AccountFormState FormState() const;
    AccountEntry Entry() const;
    void ShowRuleMessage(const RuleMessage& message);
    void ShowMessage(const wxString& text);
    // The groups dialog for a new consolidated account; ends this dialog with its answer.
    void OpenConsolidation();

    void OnTypeChosen(wxCommandEvent& event);
    // "Consolidation" is the type chosen in the list of a new account.
    bool ConsolidationChosen() const;
    void OnTypeListClosed(wxCommandEvent& event);
    // Return in the type list acts on "Consolidation", which the arrows only reach.
    void OnCharHook(wxKeyEvent& event);
    void OnNameText(wxCommandEvent& event);
    void OnAmountText(wxCommandEvent& event);
    // Reads the balance and the limit as typed; false, with a message and the field selected,
    // when one is not an amount.
    bool CheckAmounts();
    // Fits the dialog to its controls, the optional elements under the required ones when side
    // by side they would be wider than the work area.
    void FitWithinWorkArea();
    void OnCardCutoffText(wxCommandEvent& event);
    void OnCardDebitText(wxCommandEvent& event);
    void OnStatementDayText(wxCommandEvent& event);
    void OnDebitMonthEnd(wxCommandEvent& event);
    void OnStatementMonthEnd(wxCommandEvent& event);
    void OnRankText(wxCommandEvent& event);
    void OnMonthStartText(wxCommandEvent& event);
    void OnMonthEndText(wxCommandEvent& event);
    void OnCurrencyText(wxCommandEvent& event);
    void OnOkRuleEvent(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CompteDTX m_data;
    wxArrayString m_typeNames; // stored names of the offered types, in combo order
    int m_typeIndex = wxNOT_FOUND;
    bool m_monthStartValid = true;
    bool m_monthEndValid = true;
    bool m_firstLetterArmed = false;
    bool m_openedOnAccount = false; // an existing account was read and can be stored
    bool m_refillingCurrencies = false;
    bool m_ready = false; // controls built: change events may now run their rules
    StoredCashAccount m_storedCash;
    StoredShareAccount m_storedShare;

    struct RowParts {
        std::vector<wxWindow*> windows;
        std::vector<wxSizer*> sizers;
    };
    std::map<AccountRow, RowParts> m_rows;

    wxStaticBox* m_requiredBox = nullptr;
    wxStaticBox* m_optionalBox = nullptr;
    wxStaticBoxSizer* m_optionalSizer = nullptr;
    wxSizer* m_buttonsSizer = nullptr;
    bool m_optionalBeside = true; // the optional elements right of the required ones
    wxComboBox* m_type = nullptr;
    wxStaticText* m_typeText = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxComboBox* m_associated = nullptr;
    wxComboBox* m_currency = nullptr;
    wxCheckBox* m_ledger = nullptr;
    wxCheckBox* m_memberCards = nullptr;
    wxTextCtrl* m_monthStart = nullptr;
    wxTextCtrl* m_monthEnd = nullptr;
    wxTextCtrl* m_balance = nullptr;
    wxTextCtrl* m_limit = nullptr;
    wxTextCtrl* m_cardCutoff = nullptr;
    wxTextCtrl* m_cardDebit = nullptr;
    wxCheckBox* m_debitMonthEnd = nullptr;
    wxTextCtrl* m_statementDay = nullptr;
    wxCheckBox* m_statementMonthEnd = nullptr;
    wxTextCtrl* m_rankInstrument = nullptr;
    wxTextCtrl* m_rankDate = nullptr;
    wxTextCtrl* m_rankAmount = nullptr;
    wxTextCtrl* m_bank = nullptr;
    wxRadioButton* m_activeYes = nullptr;
    wxRadioButton* m_activeNo = nullptr;
    wxTextCtrl* m_accountNumber = nullptr;
    wxButton* m_ok = nullptr;

    wxDECLARE_EVENT_TABLE();
};
