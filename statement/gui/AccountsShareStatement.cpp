// The statement of a share account in the main window: its operations instead of cash rows, with
// the associated current account in the header.
#include "mainframe/gui/Accounts.h"
#include "statement/gui/HeaderLayout.h"

#include "accounts/AccountStore.h"
#include "accounts/gui/Compte.h"
#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"
#include "mainframe/FrameIds.h"
#include "statement/ShareStatementRows.h"
#include "statement/StatementHeader.h"
#include "statement/gui/HeaderLabels.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

wxString AssociatedAccountOf(wxSQLite3Database& yearDb, const wxString& account) {
    StoredShareAccount stored;
    return LoadShareAccount(yearDb, account, stored) ? stored.compteAssocie : wxString();
}

// What a share statement's cells follow: the separator and the date order.
StatementDisplaySettings ShareDisplaySettings(const UserPreferences& preferences) {
    StatementDisplaySettings display;
    display.comma = preferences.separatorComma;
    display.dateOrder = preferences.dateOrder;
    return display;
}

} // namespace

wxString Accounts::DisplaySharesAccount(const wxString& account) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return wxString();
    try {
        EnableMenuItem(frameid::UpdateLoanLimit, false);
        AccountLineFourthText->SetLabel(wxString());
        ToComeHeading->SetLabel(_("To come"));
        ProjectedHeading->SetLabel(_("Projected"));

        wxString associated = AssociatedAccountOf(*YearDatabase, account);
        if (associated.empty()) {
            wxMessageBox(_("Before using this account, an associated current account must be defined\n\n "),
                         "Message", wxOK, this);
            NewTransactionButton->Hide();
            CompteDTX data = AccountDialogData(account);
            Compte dialog(this, _("Account"));
            dialog.GetData().CopyFrom(data);
            // The account is shown only once it has its current account: read it again after the
            // dialog rather than go on with an empty one.
            if (dialog.ShowModal() == wxID_OK) associated = AssociatedAccountOf(*YearDatabase, account);
            if (associated.empty()) {
                NewTransactionButton->Show();
                wxMessageBox(_("Before using this account, an associated current account must be defined\n "),
                             "Message", wxOK, this);
                return wxString();
            }
            NewTransactionButton->Show();
        }

        AssociatedCashAccount = associated;
        DisplayedAccount = account;
        m_header->ApplyFont(ApplicationFont);
        AccountNameText->SetLabel(account);
        AccountLineSecondText->SetLabel(wxGetTranslation("Stocks"));
        if (ListFont.IsOk()) {
            StatementList->SetFont(ListFont);
            UnderHeaderText->SetFont(ListFont);
        }
        AccountActive = true;
        BalancesBoxSizer->GetStaticBox()->Show();
        BalancesBoxSizer->ShowItems(true);
        BalanceToDateText->SetLabel(wxString());
        ToComeText->SetLabel(wxString());
        ProjectedText->SetLabel(wxString());
        ReconciledText->SetLabel(wxString());
        // The hint under the balances explains a cash account's first balance: a share statement
        // keeps only what the right click does.
        SetLabelIfChanged(BalancesHintText, RightClickHintText());
        BuildAccountHeader(account, "Stocks");

        // The share layout's own "Category" and "Rec", which the right click goes by.
        SetupSharesListColumns(StatementList, false, &CategoryColumnLeft, &CategoryColumnRight, &RecColumnLeft,
                               &RecColumnRight);
        // The lines are the model's, like a cash statement's: the right click, the marks and the
        // row actions work on its typed rows.
        m_statement.SetDisplaySettings(ShareDisplaySettings(General.preferences));
        m_statement.FillShares(*YearDatabase, kShareStatementOrderTail);
        ShowStatementLines();
        if (AccountActive) {
            NewTransactionButton->Enable();
        } else {
            AccountNameText->SetLabel(account + _(" (Inactive)"));
            NewTransactionButton->Disable();
        }
        m_statement.SetOrder(kShareStatementOrderTail, m_statement.SortColumn());
        EnableMainControls();
        if (m_statement.LineCount() == 0) {
            ReorderButton->Disable();
            if (!FirstStart)
                wxMessageBox(_("No transactions recorded for the period\n\n "), "Message", wxOK, this);
        }
        // An inactive account's rows keep their marks: the button stays off there.
        const bool validate = m_statement.Commands().validateRecon;
        ValidateReconButton->Enable(validate);
        ValidateReconButton->SetBackgroundColour(RowColours[validate ? 3 : 6]);
        SharesStatementShown = true;
        CashStatementShown = false;
        DisplayedAccountType = "Stocks";
        Layout();
        Refresh();
        Update();
        QueryButton->Disable();
        return DisplayedAccountType;
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
        return wxString();
    }
}

void Accounts::FillShareRows(const wxString& orderTail) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    try {
        if (m_statement.Kind() != StatementKind::Shares) return;
        m_statement.SetDisplaySettings(ShareDisplaySettings(General.preferences));
        if (!m_statement.FillShares(*YearDatabase, orderTail)) return;
        m_statement.SetOrder(orderTail, m_statement.SortColumn());
        SetupSharesListColumns(StatementList, false, &CategoryColumnLeft, &CategoryColumnRight, &RecColumnLeft,
                               &RecColumnRight);
        ShowStatementLines();
    } catch (const wxSQLite3Exception& e) {
        ReportDatabaseError(e);
    }
}
