// The transaction dialog of a cash account: one transaction entered or modified. The dialog holds
// one database transaction on the yearly connection (its EntrySession, through which it writes)
// from its filling to its ending, so that what its
// handlers write (a new category, a composite group, a removal from the most-used list) and the
// transaction itself are kept or undone together. OK records or modifies the transaction and
// commits; Abandon, the close box and Escape commit what the handlers wrote; a database error rolls
// everything back and ends with Abandon's result.
#pragma once

#include "entry/TransactionRecorder.h"
#include "entry/TransferRules.h"
#include "entry/gui/MouvementCCDTX.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <wx/dialog.h>
#include <wx/treebase.h>

class EntrySession;
class ThirdPartyCompletion;
class wxSQLite3Exception;
class wxBitmapButton;
class wxButton;
class wxCalendarEvent;
class wxGenericCalendarCtrl;
class wxGrid;
class wxKeyEvent;
class wxListBox;
class wxMouseEvent;
class wxRadioButton;
class wxStaticText;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

// Opens the transaction dialog for the statement's New and Modify commands: the opener fills
// `data`, which receives the dialog's data object back after every ending. Returns 5100 (OK, the
// transaction stored), 5101 (Abandon or a failure) or the composite endings 5038 and 5123.
int RunTransactionDialog(wxWindow* parent, MouvementCCDTX& data);

class MouvementCC : public wxDialog {
public:
    enum {
        ID_DIALOG = 10343,
        ID_DATE = 10344,
        ID_CALENDAR = 10345,
        ID_TRANSFER = 10346,
        ID_COMPOSITE = 10347,
        ID_NO_RECONCILIATION = 10349,
        ID_BANK_STATEMENT = 10350,
        ID_NOTE = 10351,
        ID_REPETITION = 10352,
        ID_LEDGER = 10353,
        ID_CARD = 10354,
        ID_THIRD_PARTY_LETTER = 10355,
        ID_THIRD_PARTY = 10356,
        ID_THIRD_PARTIES = 10357,
        ID_AMOUNT = 10358,
        ID_INSTRUMENT = 10359,
        ID_CATEGORY_LETTER = 10360,
        ID_CATEGORY = 10361,
        ID_CATEGORIES = 10362,
        ID_TREE = 10363,
        ID_BANK = 10364,
        ID_BANKS = 10365,
        ID_INSTRUMENTS = 10366,
        ID_ITEM_GRID = 10367,
    };
    static constexpr int kResultOk = 5100;
    static constexpr int kResultAbandon = 5101;
    // The composite endings: a stored group lost its last item and was deleted; a stored
    // transaction was replaced by the items of a composite amount (their count in ComponentCount).
    static constexpr int kResultGroupDeleted = 5038;
    static constexpr int kResultReplaced = 5123;

    // `font`: the font the opener will give the dialog (its data's Font), in which the controls are
    // made and measured once; without it they are made in the toolkit's and given the data's font
    // when the dialog is filled.
    MouvementCC(wxWindow* parent, const wxString& title, const wxFont& font = wxNullFont);
    ~MouvementCC() override;

    bool TransferDataToWindow() override;
    // Fills the dialog before showing it: a filling that fails (another program holding the yearly
    // file) ends the dialog before its modal loop starts, as nothing could end that loop later.
    // The filling sets up what the dialog shows (its lists, the tree, the names in view); the rest
    // of a book's names, which may run to the ten thousand, joins the third-party list once the
    // dialog is drawn, or as soon as a key or the letter button needs them.
    int ShowModal() override;
    // The whole set-up at once, every name listed: for the tests that drive the dialog without
    // waiting for its first drawing.
    void CompleteSetUp();
    // True once the set-up is complete: every name is in the third-party list.
    bool SetUpDone() const { return m_setUpDone && m_everyNameListed; }
    // True while the dialog's database transaction is open.
    bool TransactionOpen() const;
    int FirstFullListRow() const { return m_firstFullListRow; }
    // A key typed into the third party field, as the key handler passes it on.
    void TypeInThirdParty(int charCode, int keyCode);

    MouvementCCDTX Data;
    wxTextCtrl* DateText = nullptr;
    wxStaticText* DateCaption = nullptr;
    wxGenericCalendarCtrl* Calendar = nullptr;
    wxButton* TransferButton = nullptr;
    wxBitmapButton* ThirdPartyLetter = nullptr;
    wxTextCtrl* ThirdPartyText = nullptr;
    wxListBox* ThirdPartyList = nullptr;
    wxTextCtrl* AmountText = nullptr;
    wxButton* CompositeButton = nullptr;
    wxRadioButton* NoReconciliation = nullptr;
    wxRadioButton* BankStatement = nullptr;
    wxTextCtrl* NoteText = nullptr;
    wxButton* RepetitionButton = nullptr;
    wxTextCtrl* InstrumentText = nullptr;
    wxListBox* InstrumentList = nullptr;
    wxBitmapButton* CategoryLetter = nullptr;
    wxTextCtrl* CategoryText = nullptr;
    wxBitmapButton* CategoriesButton = nullptr;
    wxTreeCtrl* CategoryTree = nullptr;
    wxStaticText* BankLabel = nullptr;
    wxTextCtrl* BankText = nullptr;
    wxListBox* BankList = nullptr;
    wxStaticBoxSizer* AssociationBox = nullptr;
    wxStaticText* LedgerLabel = nullptr;
    wxTextCtrl* LedgerText = nullptr;
    wxStaticText* CardLabel = nullptr;
    wxTextCtrl* CardText = nullptr;
    wxGrid* CompositeItemGrid = nullptr;
    wxButton* OkButton = nullptr;
    wxButton* AbandonButton = nullptr;

private:
    // On a screen narrower than the dialog, the lists and their fields give up width evenly.
    void FitToWorkArea();
    void CreateControls();
    // Runs a handler's work; a database error ends the dialog with everything undone.
    void Safely(const std::function<void()>& work);
    // The one way the dialog ends, once: its transaction kept (what the handlers wrote; undone
    // with a message should the commit fail) or undone, the modal loop ended with `result`, then
    // `message` shown when there is one.
    void End(int result, bool keep, const wxString& message = wxString(), long messageStyle = wxOK);
    // A filling stopped by the database: the dialog ends unshown, with the user told why.
    void FailFilling(const wxSQLite3Exception& e);
    EntryContext Context() const;
    void UpdateButtonStates();
    void SetBookingDate();
    void ApplyPrototype(const wxString& thirdParty);
    // With the card field open (a fee's category was picked), the card follows the third party: the
    // member's own card of the year, or the next number for a new member.
    void ProposeMemberCard();
    void ShowCategory(const wxString& category);
    void PutCategory(const wxString& category);
    void StartTransfer(TransferStart start);
    void EditCompositeAmount();
    // The group fields the dialog shows for a composite: direction, grouped category, first item's
    // instrument, total and reference; the amount and the note then come from the items.
    void ShowGroupFields(const CompositeAnswer& answer);
    void FillItemGrid(const std::vector<CompositeItem>& items);

    // What the dialog shows once drawn, set up as it is filled: the lists and tree, the most used
    // names and the first names of the full list, as many as the list shows.
    void SetUp();
    // The rest of the names after those the list shows first; the list then holds every name.
    void ListEveryName();
    // The calendar's day, taken when the user chooses it (not as its cursor moves).
    void TakeCalendarDay();
    void OnCalendarPage(wxCalendarEvent& event);
    void OnThirdPartyChar(wxKeyEvent& event);
    void OnThirdPartySelected(wxCommandEvent& event);
    void OnThirdPartyRightUp(wxMouseEvent& event);
    void OnThirdPartyLetter(wxCommandEvent& event);
    void OnAmountText(wxCommandEvent& event);
    // An amount beyond the largest the program holds only turns the field red while it is typed (a
    // message then would take the keys typed after it): the field says why when the keys leave it
    // for another control of the dialog, and at Return, OK's key. Returns whether it said so.
    bool SayAmountBeyondLargest();
    void OnAmountLeft(wxFocusEvent& event);
    void OnAmountKey(wxKeyEvent& event);
    void OnInstrumentSelected(wxCommandEvent& event);
    // The keys of the category tree: the arrows (and the other keys that move the selection) only
    // reach an item; Return or Space choose it, as a click does at once.
    void ChooseCategoryItem(const wxTreeItemId& item);
    void OnCategoryRightClick(wxTreeEvent& event);
    void OnCategoryLetter(wxCommandEvent& event);
    void OnCategories(wxCommandEvent& event);
    void OnReconciliation(wxCommandEvent& event);
    void OnNoteText(wxCommandEvent& event);
    void OnLedgerText(wxCommandEvent& event);
    void OnCardText(wxCommandEvent& event);
    void OnBankText(wxCommandEvent& event);
    void OnBankSelected(wxCommandEvent& event);
    void OnTransfer(wxCommandEvent& event);
    void OnCompositeAmount(wxCommandEvent& event);
    void OnRepetition(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnAbandon(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void Ok();

    wxSQLite3Database* m_yearDb = nullptr;
    wxSQLite3Database* m_generalDb = nullptr;
    // The dialog's transaction on the yearly file: every write of the dialog to that file goes
    // through it; m_yearDb above is for reading.
    std::unique_ptr<EntrySession> m_session;
    std::unique_ptr<ThirdPartyCompletion> m_completion;
    bool m_filled = false;
    wxFont m_madeInFont; // the font the controls were made in, when the opener gave one
    bool m_setUpDone = false;
    bool m_everyNameListed = false;
    bool m_drawn = false;
    // How many names of the full list (Data.ThirdParties, from its first) the list holds below the
    // most used ones.
    size_t m_namesListed = 0;
    bool m_modify = false;
    bool m_groupHead = false;
    wxString m_savedGroupNote;
    wxString m_today;
    bool m_warnFuture = false;
    wxArrayString m_otherAccounts;
    wxArrayString m_offeredNames, m_offeredDirections;
    int m_firstFullListRow = 0;
    wxTreeItemId m_root;
    wxString m_openingMark;
    std::optional<MovementRow> m_opening; // the stored row being modified
    std::optional<TransferPlan> m_transfer;
    ChangeFlags m_changes;
    bool m_thirdPartyFromList = false;
    bool m_ledgerAccepted = true;
    bool m_amountAccepted = true;
    bool m_filling = false; // fields are being filled: their events change nothing
    bool m_ended = false;
    wxString m_lastRefusal;
    // The third parties the composite dialog offers: the shared list learns the names it added
    // only once the dialog's transaction is committed.
    wxArrayString m_itemThirdParties;
    bool m_itemThirdPartiesCopied = false;
};
