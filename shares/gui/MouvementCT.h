// The dialog in which the user enters a new operation of a share account, or changes one already
// recorded. On OK it records or modifies the operation with its cash twin (shares/ShareOperations)
// and ends with wxID_OK; the opener then finds the stored values in the data object.
#pragma once

#include "common/ShareOperationValues.h"

#include <functional>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/treebase.h>

class wxBitmapButton;
class wxButton;
class wxCalendarEvent;
class wxGenericCalendarCtrl;
class wxListBox;
class wxRadioButton;
class wxSQLite3Database;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class MouvementCTDTX : public wxObject {
public:
    void CopyFrom(const MouvementCTDTX& other);

    // What the opener gives.
    bool NewOperation = true;
    wxSQLite3Database* YearDb = nullptr;
    wxSQLite3Database* GeneralDb = nullptr;
    wxString ShareAccount; // the displayed account; the dialog's title
    wxString CashAccount;  // its associated current account
    wxFont DialogFont;
    bool CommaSeparator = true;
    int DateOrder = 0;
    int ExerciseStartMonth = 1, ExerciseEndMonth = 12, ExerciseFirstYear = 0, ExerciseLastYear = 0;
    wxString CurrentYearText;
    wxString Today; // "YYYY-MM-DD": the main window's clock; the computer's when empty
    int DisplayWidth = 0;
    int AnchorY = 0; // the row the user worked on: the dialog stands below it when it fits
    int LineHeight = 0;
    const wxArrayString* ShareNames = nullptr;      // every share of Titres
    const wxArrayString* OperationLabels = nullptr; // translated; the five operations when null
    const wxArrayString* TermsTranslated = nullptr;
    const wxArrayString* TermsEnglish = nullptr;
    wxArrayString* Categories = nullptr;
    const wxArrayString* ShareAccounts = nullptr;
    wxString DataFolder;
    wxArrayString YearFiles; // every database file of the folder: shares held are summed over them
    wxString DataFolderName; // names the general database among YearFiles
    // Opens the category manager as a picker and gives the category chosen ("" when none); the
    // manager button is hidden while no opener provides it.
    std::function<wxString(wxWindow* parent, wxArrayString* categories)> ChooseCategory;

    // The operation: on input the row's values for a modification (quantity without sign, amounts
    // as display texts); after OK the values as stored (signed quantity, digits of cents).
    wxString Ordinal;
    wxString Date;      // "YYYY-MM-DD"
    wxString Operation; // English
    wxString Share;
    wxString Quantity;
    wxString Cost, Fees, Dividend;
    wxString Price;
    wxString Category;
    wxString Note;
    wxString Mark;

private:
    wxDECLARE_DYNAMIC_CLASS(MouvementCTDTX);
};

class MouvementCT : public wxDialog {
public:
    enum {
        ID_DIALOG = 10369,
        ID_DATE = 10370,
        ID_CALENDAR = 10371,
        ID_ACCOUNT_TO_ACCOUNT = 10372,
        ID_SHARE_LETTER = 10373,
        ID_SHARE = 10374,
        ID_SHARE_LIST = 10375,
        ID_OPERATION = 10376,
        ID_OPERATION_LIST = 10377,
        ID_CATEGORY_LETTER = 10378,
        ID_CATEGORY = 10379,
        ID_CATEGORY_MANAGER = 10380,
        ID_CATEGORY_TREE = 10381,
        ID_QUANTITY = 10382,
        ID_COST = 10383,
        ID_FEES = 10384,
        ID_NOTE = 10388,
    };

    MouvementCT(wxWindow* parent, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300));

    bool TransferDataToWindow() override;

    MouvementCTDTX Data;

    // Controls, reachable for the tests.
    wxTextCtrl* DateText = nullptr;
    wxGenericCalendarCtrl* Calendar = nullptr;
    wxButton* AccountToAccountButton = nullptr;
    wxTextCtrl* ShareText = nullptr;
    wxListBox* ShareList = nullptr;
    wxTextCtrl* OperationText = nullptr;
    wxListBox* OperationList = nullptr;
    wxBitmapButton* CategoryLetterButton = nullptr;
    wxTextCtrl* CategoryText = nullptr;
    wxBitmapButton* CategoryManagerButton = nullptr;
    wxTreeCtrl* CategoryTree = nullptr;
    wxStaticText* QuantityLabel = nullptr;
    wxTextCtrl* QuantityText = nullptr;
    wxStaticText* CostLabel = nullptr;
    wxTextCtrl* CostText = nullptr;
    wxStaticText* FeesLabel = nullptr;
    wxTextCtrl* FeesText = nullptr;
    wxRadioButton* NotReconciledRadio = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* CancelButton = nullptr;
    wxTextCtrl* NoteText = nullptr;

    // Takes the date as the calendar's selection does ("YYYY-MM-DD").
    void TakeDate(const wxString& iso);
    // The operation shown under that label, as a selection in the list would.
    void ChooseOperation(const wxString& label);
    // The work of OK: records or modifies the operation and gives the result the dialog ends with,
    // or wxID_NONE when it stays open (OK not allowed yet, or a text that is no number).
    int Commit();

private:
    void CreateControls();
    void UpdateOk();
    void ShowOperationFields(ShareOperationKind kind);
    void OnCalendarMonth(wxCalendarEvent& event);
    void OnShareSelected(wxCommandEvent& event);
    void OnShareLetter(wxCommandEvent& event);
    void OnOperationSelected(wxCommandEvent& event);
    // A category chosen in the tree: by a click, or by Return or Space on the item the arrows reached.
    void ChooseCategoryItem(const wxTreeItemId& item);
    void OnCategoryRightClick(wxTreeEvent& event);
    void OnCategoryLetter(wxCommandEvent& event);
    void OnCategoryManager(wxCommandEvent& event);
    void OnQuantityText(wxCommandEvent& event);
    void OnAmountText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnAccountToAccount(wxCommandEvent& event);
    void UpdateAccountToAccount();
    void ShowTransferState(bool transfer);
    void LeaveTransfer();
    void ShowStoredTransfer();
    int RecordNew();
    int RecordTransfer();
    int ModifyRecorded();
    wxString LetterFromPicker();
    wxString StoredOperationOf(const wxString& label) const;

    ShareOperationKind m_kind = ShareOperationKind::None;
    wxString m_date;           // "YYYY-MM-DD", empty while none is taken
    wxString m_quantity;       // the last valid quantity text
    wxString m_transferTarget; // the receiving share account while a share transfer is prepared
    bool m_storedTransfer = false; // a recorded share transfer: shown, never modified
    wxTreeItemId m_treeRoot;
    wxArrayString m_defaultLabels;
};
