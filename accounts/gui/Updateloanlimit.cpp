/*
 * Lets the user choose one loan account and type its limit, then writes that limit to the year
 * database. EditLoanLimit creates the controls, copies the caller's data in and shows the dialog
 * modally; showing it runs TransferDataToWindow, which fills the account list. Picking an account
 * and typing both end in UpdateOk, which decides whether OK can be pressed. OK goes through
 * StoreLimit, and the caller's object is changed after a successful store alone.
 */
#include "accounts/gui/Updateloanlimit.h"

#include "accounts/LoanLimit.h"
#include "common/Amounts.h"
#include "common/gui/UnchosenList.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

namespace {
constexpr int kDialogId = 10517;
constexpr int kAccountListId = 10518;
constexpr int kLimitId = 10519;
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(UpdateLoanLimitDTX, wxObject);

void UpdateLoanLimitDTX::CopyFrom(const UpdateLoanLimitDTX& other) {
    YearDatabase = other.YearDatabase;
    ApplicationFont = other.ApplicationFont;
    LimitCentsText = other.LimitCentsText;
    ChosenAccount = other.ChosenAccount;
}

wxIMPLEMENT_DYNAMIC_CLASS(Updateloanlimit, wxDialog);

wxBEGIN_EVENT_TABLE(Updateloanlimit, wxDialog) EVT_LISTBOX(kAccountListId, Updateloanlimit::OnAccountSelected)
    EVT_TEXT(kLimitId, Updateloanlimit::OnLimitText) EVT_BUTTON(wxID_OK, Updateloanlimit::OnOk)
        wxEND_EVENT_TABLE()

            Updateloanlimit::Updateloanlimit(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {}

void Updateloanlimit::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Select account to activate limit zone")), 0, wxALL, 5);
    AccountList = new wxListBox(this, kAccountListId, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_SINGLE | wxLB_SORT);
    KeepUnchosenUntilPicked(AccountList);
    top->Add(AccountList, 1, wxEXPAND | wxALL, 5);
    auto* limitLine = new wxBoxSizer(wxHORIZONTAL);
    limitLine->Add(new wxStaticText(this, wxID_STATIC, _("Limit")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    LimitText = new wxTextCtrl(this, kLimitId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_CENTRE);
    // Disabled until an account is picked, so the user has to choose the account before typing a
    // limit.
    LimitText->Disable();
    limitLine->Add(LimitText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(limitLine, 0, wxEXPAND | wxALL, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    OkButton = new wxButton(this, wxID_OK, _("&OK"));
    OkButton->SetDefault();
    OkButton->Disable();
    CancelButton = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(OkButton, 0, wxALL, 5);
    buttons->Add(CancelButton, 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(top);
}

bool Updateloanlimit::TransferDataToWindow() {
    // With no database the list stays empty, no account can be picked and OK stays disabled.
    m_yearDb = Data.YearDatabase;
    AccountList->Clear();
    if (m_yearDb) {
        try {
            const wxArrayString loans = ReadLoanAccounts(*m_yearDb);
            if (!loans.empty()) AccountList->Append(loans);
        } catch (const wxSQLite3Exception& e) {
            // A failed read does not close the dialog: it opens with an empty list, and Cancel is
            // what remains.
            wxMessageBox(_("The loan accounts could not be read.") + "\n\n" + e.GetMessage(), "Message",
                         wxOK | wxICON_ERROR, this);
        }
    }
    Layout();
    return wxDialog::TransferDataToWindow();
}

void Updateloanlimit::UpdateOk() {
    int64_t cents = 0;
    // Three conditions together: an account is selected, the limit text was edited, and the text
    // reads as an amount. The cents read here are dropped; StoreLimit reads the text again.
    OkButton->Enable(AccountList->GetSelection() != wxNOT_FOUND && m_limitChanged &&
                     LoanLimitCents(LimitText->GetValue(), cents));
}

// The typed text and m_limitChanged survive a change of selection, so a limit already typed
// applies to whichever account is selected when OK is pressed.
void Updateloanlimit::OnAccountSelected(wxCommandEvent&) {
    LimitText->Enable();
    UpdateOk();
}

void Updateloanlimit::OnLimitText(wxCommandEvent&) {
    // The text stays as typed; OK waits until the amount reader accepts it.
    m_limitChanged = true;
    UpdateOk();
}

bool Updateloanlimit::StoreLimit() {
    const int selection = AccountList->GetSelection();
    int64_t cents = 0;
    // The conditions are tested again because this method is public and can be called whatever the
    // state of the OK button. This early return shows no message.
    if (!m_yearDb || selection == wxNOT_FOUND || !LoanLimitCents(LimitText->GetValue(), cents)) return false;
    const wxString account = AccountList->GetString(selection);
    wxString failure;
    try {
        // A false result and an exception both end up in failure, so one message box serves the
        // two cases.
        if (!StoreLoanLimit(*m_yearDb, account, cents))
            failure = _("This loan account is no longer in the base.");
    } catch (const wxSQLite3Exception& e) {
        failure = e.GetMessage();
    }
    if (!failure.empty()) {
        wxMessageBox(_("The loan limit was not updated.") + "\n\n" + failure, "Message", wxOK | wxICON_ERROR,
                     this);
        return false;
    }
    // Reached after a successful store, so a failure leaves Data as it was. A limit of -200 cents
    // becomes the text "-200", without separator or currency.
    Data.LimitCentsText = wxString::Format("%lld", static_cast<long long>(cents));
    Data.ChosenAccount = account;
    return true;
}

// When the store fails the dialog stays open with the text intact, so the user can correct it or
// cancel.
void Updateloanlimit::OnOk(wxCommandEvent&) {
    if (StoreLimit()) EndModal(wxID_OK);
}

bool EditLoanLimit(wxWindow* parent, UpdateLoanLimitDTX& data) {
    Updateloanlimit dialog(parent, kDialogId, _("Update loan limit"), wxDefaultPosition, wxDefaultSize,
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    dialog.SetName("dialog");
    // The controls must exist before ShowModal, because TransferDataToWindow uses AccountList
    // without testing it. Data must be filled by then too, since the database pointer is taken
    // from it.
    dialog.CreateControls();
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.Centre();
    dialog.Data.CopyFrom(data);
    if (dialog.ShowModal() != wxID_OK) return false;
    data.CopyFrom(dialog.Data);
    return true;
}
