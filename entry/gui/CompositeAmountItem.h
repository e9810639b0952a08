// The editor of one item of a composite amount: its date, designation (completed as it is typed),
// amount, nature, instrument of the composite's direction, category, member-card and general-ledger
// numbers, and the split of the item between two persons. OK writes the item into the composite's
// items: a new item is added at the end, an edited one keeps its row and identity.
#pragma once

#include "common/Dates.h"

#include "entry/CompositeItems.h"
#include "entry/ThirdPartyCompletion.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxButton;
class wxCalendarEvent;
class wxGenericCalendarCtrl;
class wxKeyEvent;
class wxListBox;
class wxSQLite3Database;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class CompositeAmountItemDTX : public wxObject {
public:
    void CopyFrom(const CompositeAmountItemDTX& other);

    wxSQLite3Database* Database = nullptr;
    CompositeItems* Items = nullptr; // the composite dialog's items, written on OK and by a split
    wxFont Font;
    wxArrayString* ThirdParties = nullptr; // sorted; a new designation is added
    bool Changed = false;                  // out: the nature field changed (or was filled)
    wxString Nature;
    wxString* NewThirdPartyName = nullptr;
    wxString LedgerNumber;
    wxString Amount; // in: as shown in the grid; out: digits of cents
    wxString CardNumber;
    wxArrayString* CardNumbers = nullptr; // ascending; grows
    wxString Reference;
    bool DecimalComma = true;
    wxString Title;
    int Row = -1; // the item's row in the composite; -1 for a new item
    wxArrayString* TranslatedTerms = nullptr;
    wxString Category;
    bool CardNumbering = false;
    int FirstYear = 0; // the open fiscal year's first calendar year: the year of a member's card
    // The transaction's year, offered by the item's calendar, and its date, where a new item's calendar
    // opens; no bounds when the opener gives none.
    YearCalendar TransactionYear;
    bool Credit = false;
    wxString ItemDate; // "DD-MM-YYYY"
    wxArrayString* CategoryPaths = nullptr;
    wxString Designation;
    wxArrayString* UsedLedgerNumbers = nullptr; // grows
    wxString Instrument;                        // translated label
    wxArrayString* InstrumentLabels = nullptr;
    wxArrayString* EnglishTerms = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(CompositeAmountItemDTX);
};

class CompositeAmountItem : public wxDialog {
public:
    enum {
        ID_DIALOG = 10147,
        ID_DATE = 10148,
        ID_CALENDAR = 10149,
        ID_DESIGNATION = 10150,
        ID_DESIGNATIONS = 10151,
        ID_AMOUNT = 10152,
        ID_NATURE = 10153,
        ID_INSTRUMENT = 10154,
        ID_INSTRUMENTS = 10155,
        ID_LETTER = 10156,
        ID_CATEGORY = 10157,
        ID_TREE = 10158,
        ID_OK = 10159,
        ID_ABANDON = 10160,
        ID_DELETE = 10161,
        ID_CARD = 10162,
        ID_LEDGER = 10163,
        ID_SPLIT = 10164,
    };

    CompositeAmountItem(wxWindow* parent, const wxString& title, const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    // One key typed in the designation field (its character code, its key code), as the field's
    // key handler passes it on.
    void TypeInDesignation(int charCode, int keyCode);
    // What OK does before the editor ends: writes the item into the composite's items. False when
    // the user refused to reuse a general-ledger number: the editor then stays open.
    bool CommitItem();

    CompositeAmountItemDTX Data;
    wxTextCtrl* DateText = nullptr;
    wxGenericCalendarCtrl* Calendar = nullptr;
    wxTextCtrl* DesignationText = nullptr;
    wxListBox* DesignationList = nullptr;
    wxTextCtrl* AmountText = nullptr;
    wxTextCtrl* NatureText = nullptr;
    wxTextCtrl* InstrumentText = nullptr;
    wxListBox* InstrumentList = nullptr;
    wxBitmapButton* LetterButton = nullptr;
    wxTextCtrl* CategoryText = nullptr;
    wxTreeCtrl* CategoryTree = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* AbandonButton = nullptr;
    wxButton* DeleteButton = nullptr;
    wxTextCtrl* CardText = nullptr;
    wxTextCtrl* LedgerText = nullptr;
    wxButton* SplitButton = nullptr;

private:
    void CreateControls();
    void UpdateOkState();
    CompositeItem ItemFromFields() const;
    // The member card number a new item shows in the grid: a fee's only, and only with card numbering.
    wxString OfferedCardNumber(const CompositeItem& item);
    void RefuseLastCharacter(wxTextCtrl* field, const wxString& kept);

    // The calendar's day, taken when the user chooses it (not as its cursor moves).
    void TakeCalendarDay();
    void OnPageChanged(wxCalendarEvent& event);
    void OnDesignationChar(wxKeyEvent& event);
    void OnDesignationSelected(wxCommandEvent& event);
    void OnAmountText(wxCommandEvent& event);
    void OnNatureText(wxCommandEvent& event);
    void OnInstrumentSelected(wxCommandEvent& event);
    void OnCategoryLetter(wxCommandEvent& event);
    void ChooseCategoryItem(const wxTreeItemId& item);
    void OnNumberText(wxCommandEvent& event);
    void OnSplitAmount(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxSQLite3Database* m_db = nullptr;
    wxTreeItemId m_root;
    std::unique_ptr<ThirdPartyCompletion> m_completion;
    bool m_ledgerAccepted = true;
};

// The digits-only check of a number field: an empty text or a whole number passes; anything else
// shows "Digits only", leaves the text without its last character (sent again as typed, so the
// check runs once more) and returns false.
bool CheckTextDigitsOnly(wxTextCtrl* field);
