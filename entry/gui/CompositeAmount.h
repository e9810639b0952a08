// The composite amount dialog: the items of one composite amount, seen, built or changed one at a
// time through the item editor, with their total. It writes no transaction row: on OK it writes the
// added and changed items into the opener's item grid and names, in its data object, the opener's
// rows that hold them and the stored items deleted; the opener writes the rows.
#pragma once

#include "common/Dates.h"

#include "entry/CompositeItems.h"
#include "entry/gui/CompositeAmountItem.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxGrid;
class wxGridEvent;
class wxMouseEvent;
class wxRadioButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;

class CompositeAmountDTX : public wxObject {
public:
    void CopyFrom(const CompositeAmountDTX& other);

    wxSQLite3Database* Database = nullptr;   // the year database
    std::vector<int>* NewItemRows = nullptr; // out (OK): opener rows appended for new items
    wxFont Font;
    wxString* NewThirdPartyName = nullptr;     // receives a designation that is no third party yet
    wxGrid* ItemGrid = nullptr;                // the opener's item grid; may be null
    wxArrayString* InstrumentLabels = nullptr; // translated instruments of the account's type
    bool Changed = false;                      // out
    wxArrayString* TranslatedTerms = nullptr;
    wxArrayString* CardNumbers = nullptr;        // member-card numbers in use, ascending; grows
    std::vector<int>* ChangedItemRows = nullptr; // out (OK): opener rows of the changed stored items
    wxString Total; // in ("Modify", "DisplayOnly"), out (shown separator); "0.00": delete the group
    std::vector<wxString>* DeletedOrdinals = nullptr; // out: numbers of the stored items deleted
    std::vector<int>* DeletedItemRows = nullptr;      // out (may be null): opener rows of deleted items
    wxArrayString* EnglishTerms = nullptr;            // parallel to TranslatedTerms
    wxString DebitCredit;                             // "C" or "D" preselects the direction
    bool DecimalComma = true;
    wxString Table = "Mouvements";         // where the group's rows are read when no item grid is given
    wxString Account;                      // the group's account, for that read
    wxArrayString* ThirdParties = nullptr; // sorted; may grow
    wxString Mode;                         // "New", "Modify" or "DisplayOnly"
    wxString Category;                     // the group row's category, translated
    wxArrayString* CategoryPaths = nullptr;
    bool CardNumbering = false;
    int FirstYear = 0; // the open fiscal year's first calendar year: the year of a member's card
    // The transaction's year, offered by the item's calendar, and its date, where a new item's calendar
    // opens; no bounds when the opener gives none.
    YearCalendar TransactionYear;
    bool Credit = false;                        // out
    wxString Reference;                         // in, out
    wxArrayString* UsedLedgerNumbers = nullptr; // grows

private:
    wxDECLARE_DYNAMIC_CLASS(CompositeAmountDTX);
};

constexpr int kCompositeDeleteResult = 5038; // the item editor's Delete

class CompositeAmount : public wxDialog {
public:
    enum {
        ID_DIALOG = 10137,
        ID_REFERENCE = 10138,
        ID_CREDIT = 10139,
        ID_DEBIT = 10140,
        ID_TOTAL = 10141,
        ID_ADD = 10142,
        ID_GRID = 10143,
        ID_OK = 10144,
        ID_CANCEL = 10145,
        ID_DECOMPOSE = 10146,
    };

    CompositeAmount(wxWindow* parent, const wxString& title);

    bool TransferDataToWindow() override;

    // The items as the dialog holds them (what the grid shows).
    const CompositeItems& Items() const { return m_items; }

    // What the user does on the grid, for the handlers and the tests.
    void ClickCell(int row, int column);
    void RightClickCell(int row, int column);
    // OK's work without the ending: the checks of "New", then the items handed back to the opener.
    // False when a check refused (its message shown). Tests script the dialog through it.
    bool CommitOk();

    CompositeAmountDTX Data;
    wxTextCtrl* ReferenceText = nullptr;
    wxStaticText* ReferenceLabel = nullptr;
    wxRadioButton* CreditButton = nullptr;
    wxRadioButton* DebitButton = nullptr;
    wxTextCtrl* TotalText = nullptr;
    wxButton* AddButton = nullptr;
    wxGrid* Grid = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    wxButton* DecomposeButton = nullptr;

private:
    void CreateControls();
    void FillItems();
    void ShowItems();
    void ApplyAddRule();
    wxString CurrentReference() const;
    bool ReferenceTaken();
    void ShowDatabaseError(const wxString& detail);
    void Finish();
    void HandBack();
    // The digits-only check of a card or ledger number cell: a refused text loses its last
    // character ("Digits only" is shown) and the item keeps what the cell then holds.
    bool CheckNumberCell(int row, int column);
    void KeepNumberOfCell(int row, int column);
    MovementTable GroupTable() const;
    CompositeAmountItemDTX ItemData();

    void OnReferenceText(wxCommandEvent& event);
    void OnReferenceLeave(wxMouseEvent& event);
    void OnCreditDebit(wxCommandEvent& event);
    void OnAddAmount(wxCommandEvent& event);
    void OnCellLeftClick(wxGridEvent& event);
    void OnCellRightClick(wxGridEvent& event);
    void OnCellChanged(wxGridEvent& event);
    void OnOk(wxCommandEvent& event);

    wxSQLite3Database* m_db = nullptr;
    CompositeItems m_items;
    int m_openerRowCount = 0;
    bool m_referenceTyped = false;
};

// Shows a stored composite amount read-only (the statement's view of a group row): its items are
// read from `table` for `account` and `reference`, the figures shown with the separator `comma` gives.
// Returns the dialog's result.
int ShowCompositeAmountReadOnly(wxWindow* parent, wxSQLite3Database& yearDb, const wxString& table,
                                const wxString& account, const wxString& reference, const wxString& total,
                                const wxString& category, const wxFont& font, wxArrayString* translatedTerms,
                                wxArrayString* englishTerms, bool comma);
