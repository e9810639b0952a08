/*
 * Shows a year's accounts in their order and lets the user move, add, modify and delete them, or
 * open the groups of a consolidated one. m_order holds the names and the selection; the handlers
 * change it and call ShowOrder, which refills the list box and sets the buttons. The lists reached
 * through m_data belong to the opener and are shared with the dialogs opened from here. Deletions
 * are stored at once and Abandon does not undo them, while moves wait in m_order until Apply. The
 * opener fills m_data before showing the dialog and finds the deleted and renamed accounts there
 * afterwards.
 */
#include "accounts/gui/RevizizIrodazu.h"

#include "accounts/GroupStore.h"
#include "accounts/gui/Composites.h"
#include "accounts/gui/Compte.h"
#include "common/gui/FontHelpers.h"
#include "common/gui/Images.h"
#include "common/gui/NameList.h"
#include "common/gui/UnchosenList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

// clang-format off
wxBEGIN_EVENT_TABLE(RevizizIrodazu, wxDialog)
    EVT_LISTBOX(RevizizIrodazu::ID_LIST, RevizizIrodazu::OnSelectAccount)
    EVT_LISTBOX_DCLICK(RevizizIrodazu::ID_LIST, RevizizIrodazu::OnDoubleClickAccount)
    EVT_BUTTON(RevizizIrodazu::ID_UP, RevizizIrodazu::OnMoveUp)
    EVT_BUTTON(RevizizIrodazu::ID_DOWN, RevizizIrodazu::OnMoveDown)
    EVT_BUTTON(RevizizIrodazu::ID_ADD, RevizizIrodazu::OnAddAccount)
    EVT_BUTTON(RevizizIrodazu::ID_MODIFY, RevizizIrodazu::OnModifyAccount)
    EVT_BUTTON(RevizizIrodazu::ID_DELETE, RevizizIrodazu::OnDeleteAccount)
    EVT_BUTTON(wxID_OK, RevizizIrodazu::OnApply)
wxEND_EVENT_TABLE();
// clang-format on

void RevizizIrodazuDTX::CopyFrom(const RevizizIrodazuDTX& other) {
    // YearDb and the account lists are pointers, so a copy works on the same database and lists.
    // DeletedAccount and RenamedAccounts are values: whoever holds another copy sees them only
    // after copying back.
    if (&other == this) return;
    YearDb = other.YearDb;
    HeaderFont = other.HeaderFont;
    GroupKindWords = other.GroupKindWords;
    CashAccountList = other.CashAccountList;
    ConsolidatedEntries = other.ConsolidatedEntries;
    ShareAccountList = other.ShareAccountList;
    CurrencyCodes = other.CurrencyCodes;
    DeletedAccount = other.DeletedAccount;
    RenamedAccounts = other.RenamedAccounts;
    EnglishTerms = other.EnglishTerms;
    ApplicationFont = other.ApplicationFont;
    GeneralDb = other.GeneralDb;
    AccountNameList = other.AccountNameList;
    TranslatedTerms = other.TranslatedTerms;
    AccountTypeList = other.AccountTypeList;
    CommaSeparator = other.CommaSeparator;
}

RevizizIrodazu::RevizizIrodazu(wxWindow* parent, const wxString& title, const wxFont& font)
    : wxDialog(parent, ID_DIALOG, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL) {
    // Created in the font they are shown in, the controls are measured in it: a font applied once
    // the dialog is up reaches the toolkit only at its next frame, after the dialog took its size.
    m_font.Adopt(this, font);
    CreateControls();
    SetIcon(CompiledIcon("ecb32.xpm"));
    Centre();
}

void RevizizIrodazu::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxSize(200, 400), 0, nullptr, wxLB_SINGLE);
    KeepUnchosenUntilPicked(m_list);
    top->Add(m_list, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap up = CompiledBitmap("up.xpm"), down = CompiledBitmap("down.xpm");
    m_up = new wxBitmapButton(this, ID_UP, up);
    m_up->SetBitmapDisabled(up.ConvertToDisabled());
    m_down = new wxBitmapButton(this, ID_DOWN, down);
    m_down->SetBitmapDisabled(down.ConvertToDisabled());
    // Nothing is selected yet; from the first ShowOrder on, UpdateButtons decides the state of
    // these two and of Modify and Delete.
    m_up->Disable();
    m_down->Disable();
    arrows->Add(m_up);
    arrows->AddSpacer(5);
    arrows->Add(m_down);
    top->Add(arrows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    top->Add(new wxStaticText(this, wxID_STATIC, _("The first account will be displayed at startup")), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(new wxButton(this, ID_ADD, _("Add")), 0, wxALL, 5);
    m_modify = new wxButton(this, ID_MODIFY, _("Modify"));
    m_delete = new wxButton(this, ID_DELETE, _("Delete"));
    m_modify->Disable();
    m_delete->Disable();
    actions->Add(m_modify, 0, wxALL, 5);
    actions->Add(m_delete, 0, wxALL, 5);
    top->Add(actions, 0, wxALIGN_CENTER_HORIZONTAL);

    auto* buttons = new wxStdDialogButtonSizer();
    // With wxID_OK the event table sends the button to OnApply instead of the toolkit's own OK
    // handling. Abandon has no entry there, so wxDialog itself ends the dialog with wxID_CANCEL.
    auto* apply = new wxButton(this, wxID_OK, _("Apply"));
    apply->SetDefault();
    buttons->AddButton(apply);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Abandon")));
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
}

bool RevizizIrodazu::TransferDataToWindow() {
    // Comes before ShowOrder, which fits the list to the font.
    if (m_data.ApplicationFont.IsOk()) m_font.Follow(this, m_data.ApplicationFont);
    // Both results start empty, so they tell the opener only what happened during this showing.
    m_data.DeletedAccount.clear();
    m_data.RenamedAccounts.clear();
    // A missing name list counts as an empty one.
    m_order = AccountOrder(m_data.AccountNameList ? *m_data.AccountNameList : wxArrayString());
    ShowOrder();
    Layout();
    Fit();
    Centre();
    return true;
}

// Brings the box into line with m_order and never the other way round, so a handler must finish
// its changes to m_order and to m_consolidatedSelected before calling it.
void RevizizIrodazu::ShowOrder() {
    m_list->Set(m_order.Names());
    // A longer name or a new account widens the list, and the dialog with it once it is shown.
    if (FitNameListToFont(m_list) && IsShown()) Fit();
    // Set has dropped the box's selection, so it is put back from m_order. Selecting from code
    // sends no list event, so OnSelectAccount does not run and a consolidated account is not
    // opened again.
    if (m_order.Selection() >= 0) m_list->SetSelection(m_order.Selection());
    UpdateButtons();
}

// A consolidated account can be deleted here but not modified: its groups have their own dialog,
// which selecting it opens.
void RevizizIrodazu::UpdateButtons() {
    const bool selected = m_order.Selection() >= 0;
    m_up->Enable(m_order.CanMoveUp());
    m_down->Enable(m_order.CanMoveDown());
    m_modify->Enable(selected && !m_consolidatedSelected);
    m_delete->Enable(selected);
}

// An empty text stands for no selection, and the handlers test for it before they go on.
wxString RevizizIrodazu::SelectedName() const {
    const int i = m_order.Selection();
    return i >= 0 ? m_order.Names()[i] : wxString();
}

void RevizizIrodazu::ShowMessage(const wxString& text) {
    wxMessageBox(text, "Message", wxOK, this);
}

// Hands on the opener's own list pointers, so what RemoveAccountFromLists and ApplyOrderToLists
// change is seen by the opener too.
AccountLists RevizizIrodazu::SharedAccountLists() const {
    return AccountLists{m_data.AccountNameList, m_data.AccountTypeList, m_data.CashAccountList,
                        m_data.ShareAccountList};
}

// For use after a dialog that may have added or removed accounts in the shared name list. It
// clears the consolidated mark, so a caller that wants such an account to stay selected has to set
// both again, as OpenConsolidated does.
void RevizizIrodazu::FollowAccountNameList() {
    if (m_data.AccountNameList) m_order.SyncWith(*m_data.AccountNameList);
    m_consolidatedSelected = false;
    ShowOrder();
}

void RevizizIrodazu::OnSelectAccount(wxCommandEvent&) {
    // The one place where the selection goes from the box to m_order; the other handlers read it
    // from m_order.
    m_order.Select(m_list->GetSelection());
    const wxString name = SelectedName();
    if (name.empty() || !m_data.YearDb) {
        UpdateButtons();
        return;
    }
    // Stays empty when the lookup fails, so after the message the account is treated as not
    // consolidated.
    wxString type;
    try {
        type = LookUpAccountType(*m_data.YearDb, name);
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(_("Database Error") + "\n\n" + e.GetMessage());
    }
    m_consolidatedSelected = type == "Consolidation";
    // The buttons are set before the groups open, because OpenConsolidated is modal and sets them
    // again itself if the account list changes.
    UpdateButtons();
    if (m_consolidatedSelected) OpenConsolidated(name);
}

void RevizizIrodazu::OnDoubleClickAccount(wxCommandEvent&) {
    // The selection event came first: a consolidated account's groups are open already.
    if (!m_consolidatedSelected && m_order.Selection() >= 0) {
        // Return on a line comes here too, and the toolkit presses the default button once this
        // returns: Apply stays grey until then, so that leaving Modify comes back to the list.
        wxWindow* apply = FindWindow(wxID_OK);
        // Remembered so that a button already grey for another reason is not enabled at the end.
        const bool applyEnabled = apply && apply->IsEnabled();
        if (applyEnabled) apply->Disable();
        wxCommandEvent modify;
        OnModifyAccount(modify);
        // Queued only after Modify has returned: queued earlier, it would run inside that dialog's
        // own event loop and Apply would be enabled too soon.
        if (applyEnabled) CallAfter([apply] { apply->Enable(); });
    }
}

void RevizizIrodazu::OpenConsolidated(const wxString& account) {
    wxArrayString rows;
    try {
        // Read before the dialog is built: if it fails, nothing is opened and the account stays
        // selected.
        rows = ConsolidatedAccountRows(*m_data.YearDb, account);
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(_("Database Error") + "\n\n" + e.GetMessage());
        return;
    }
    CompositesDTX data;
    data.YearDb = m_data.YearDb;
    data.ApplicationFont = m_data.ApplicationFont;
    data.GroupName = account;
    data.KindWord = _("Consolidated accounts");
    data.SourceCaption = _("Checking accounts");
    data.GroupCaption = _("Consolidated account");
    data.GroupNameLabel = _("Consolidated account name");
    data.GroupKindWords = m_data.GroupKindWords;
    // Points to the local rows, which live until this method returns and so outlast the dialog.
    // They are not copied back; the shared entries are read again from the database below.
    data.GroupEntries = &rows;
    data.CurrencyCodes = m_data.CurrencyCodes;
    data.AccountNameList = m_data.AccountNameList;
    data.AccountTypeList = m_data.AccountTypeList;
    Composites dialog(this, _("Composites"));
    dialog.GetData().CopyFrom(data);
    dialog.ShowModal();
    // Done however the dialog was closed, as its return code is not looked at. If the reading
    // throws, the assignment is not reached and the entries stay as they were.
    try {
        if (m_data.ConsolidatedEntries)
            *m_data.ConsolidatedEntries = ReadGroupRows(*m_data.YearDb, GroupKind::Consolidated);
    } catch (const wxSQLite3Exception& e) {
        ShowMessage(_("Database Error") + "\n\n" + e.GetMessage());
    }
    // The account itself may have been deleted there: the main window must not show it again.
    if (m_data.AccountNameList && m_data.AccountNameList->Index(account, true) == wxNOT_FOUND)
        m_data.DeletedAccount = account;
    FollowAccountNameList();
    // Still there: it stays selected, for Delete.
    const int i = m_order.Names().Index(account, true);
    // Looked up again by name, since accounts may have come or gone and the old index may belong
    // to another one.
    if (i != wxNOT_FOUND) {
        m_order.Select(i);
        m_consolidatedSelected = true;
        ShowOrder();
    }
}

// Moves change m_order alone. The database learns of them in OnApply, and Abandon drops them.
void RevizizIrodazu::OnMoveUp(wxCommandEvent&) {
    m_order.MoveUp();
    ShowOrder();
}

void RevizizIrodazu::OnMoveDown(wxCommandEvent&) {
    m_order.MoveDown();
    ShowOrder();
}

// The part of the data that adding and modifying share. The caller sets IsExisting, and the
// account name or the group entries as its case needs.
CompteDTX RevizizIrodazu::AccountDialogData() const {
    CompteDTX data;
    data.YearDb = m_data.YearDb;
    data.GeneralDb = m_data.GeneralDb;
    data.ApplicationFont = m_data.ApplicationFont;
    data.HeaderFont = m_data.HeaderFont;
    data.AccountNameList = m_data.AccountNameList;
    data.AccountTypeList = m_data.AccountTypeList;
    data.CashAccountList = m_data.CashAccountList;
    data.ShareAccountList = m_data.ShareAccountList;
    data.EnglishTerms = m_data.EnglishTerms;
    data.TranslatedTerms = m_data.TranslatedTerms;
    data.CommaSeparator = m_data.CommaSeparator;
    return data;
}

void RevizizIrodazu::OnAddAccount(wxCommandEvent&) {
    // Cleared in m_order and in the box, since deselecting from code sends no event that would
    // carry it over.
    m_order.Select(-1);
    m_list->SetSelection(wxNOT_FOUND);
    CompteDTX data = AccountDialogData();
    data.IsExisting = false;
    // A new account may be a consolidated one, made through the groups dialog.
    data.ConsolidatedEntries = m_data.ConsolidatedEntries;
    data.GroupKindWords = m_data.GroupKindWords;
    Compte dialog(this, _("Account"));
    dialog.GetData().CopyFrom(data);
    // The return code is not needed: a new account is found by comparing with the shared name list
    // in the next call.
    dialog.ShowModal();
    FollowAccountNameList();
}

void RevizizIrodazu::OnModifyAccount(wxCommandEvent&) {
    // Index and name are taken before the dialog opens; the name is needed afterwards to tell a
    // rename and to find the entry to change.
    const int index = m_order.Selection();
    const wxString name = SelectedName();
    // Repeats the rule of the grey button, because a double click calls this method directly.
    if (name.empty() || m_consolidatedSelected) return;
    CompteDTX data = AccountDialogData();
    data.AccountName = name;
    data.IsExisting = true;
    Compte dialog(this, _("Account"));
    dialog.GetData().CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK) return;
    // Brings back the name as the dialog left it. Renames are listed one after another: A to B and
    // later B to C gives two pairs, which have to be followed in that order.
    data.CopyFrom(dialog.GetData());
    // The main window shows the account it showed under its new name.
    if (!data.AccountName.empty() && data.AccountName != name)
        m_data.RenamedAccounts.push_back({name, data.AccountName});
    m_order.Rename(name, data.AccountName);
    m_order.Select(index);
    ShowOrder();
}

// Asks first, then deletes in the database, and touches the lists only after that has succeeded.
void RevizizIrodazu::OnDeleteAccount(wxCommandEvent&) {
    const wxString name = SelectedName();
    if (name.empty() || !m_data.YearDb) return;
    wxString question = _("Confirm the suppression of account '%'");
    // The name goes in after the translation, because the catalogue is searched for the text with
    // the % still in it.
    question.Replace("%", name);
    if (wxMessageBox(question, wxString(), wxYES_NO, this) != wxYES) return;

    const DeleteAccountResult r = DeleteAccount(*m_data.YearDb, name);
    // Both refusals return before a list is changed, so the account stays visible and selected.
    switch (r.outcome) {
    case DeleteOutcome::HasTransactions:
        ShowMessage(wxGetTranslation(kAccountHasTransactionsMessage));
        return;
    case DeleteOutcome::Failed:
        ShowMessage(_("Database Error\n\nThe account was not deleted") + "\n\n" + r.error);
        return;
    case DeleteOutcome::Deleted:
        break;
    }
    // Only now that the deletion is committed do the lists follow.
    AccountLists lists = SharedAccountLists();
    RemoveAccountFromLists(name, lists);
    if (m_data.ConsolidatedEntries) {
        for (const wxString& row : r.removedGroupRows) {
            const int i = m_data.ConsolidatedEntries->Index(row, true);
            if (i != wxNOT_FOUND) m_data.ConsolidatedEntries->RemoveAt(i);
        }
    }
    // Built from this dialog's own names rather than the shared list, which may be missing and
    // does not know the moves that are not applied yet.
    wxArrayString rest = m_order.Names();
    rest.Remove(name);
    m_order.SyncWith(rest);
    m_consolidatedSelected = false;
    m_data.DeletedAccount = name;
    ShowOrder();
    // The type comes from the result of the deletion, as the account can no longer be looked up.
    if (r.type == "Consolidation") {
        wxString text = wxGetTranslation(kConsolidatedDeletedMessage);
        text.Replace("%", name);
        ShowMessage(text);
    }
}

void RevizizIrodazu::OnApply(wxCommandEvent&) {
    // An unchanged order writes nothing and simply closes the dialog.
    if (m_order.Changed() && m_data.YearDb) {
        wxString error;
        if (!ApplyAccountOrder(*m_data.YearDb, m_order.Names(), error)) {
            ShowMessage(_("Database Error\n\nThe new order was not stored") + "\n\n" + error);
            // The dialog stays open with the new order in place, so the user can press Apply again
            // or abandon it.
            return;
        }
        // The shared lists are reordered only once the database has taken the order, so the two do
        // not part after a failure.
        AccountLists lists = SharedAccountLists();
        ApplyOrderToLists(m_order.Names(), lists);
    }
    // EndDialog closes a dialog shown either modally or not, but uses its argument only for the
    // modal case; setting the code first covers both.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
