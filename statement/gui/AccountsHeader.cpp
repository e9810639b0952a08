// The header above the statement (captions by account type, fonts) and the choice of the
// displayed account (the Accounts button and the click on the account title).
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"
#include "mainframe/ManagementCommands.h"

#include "common/Dates.h"
#include "common/gui/ChoixCompte.h"
#include "common/gui/FontHelpers.h"
#include "datastore/CompanionWatch.h"
#include "datastore/gui/CompanionWatchTimer.h"
#include "mainframe/FrameIds.h"
#include "platform/Drives.h"
#include "statement/CashAccount.h"
#include "statement/StatementHeader.h"
#include "statement/StatementRows.h"
#include "statement/gui/HeaderLabels.h"
#include "statement/gui/HeaderLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr size_t kHeaderTopMenus = 5;

} // namespace

void Accounts::BuildAccountHeader(const wxString& account, const wxString& type) {
    // Everything of the layout shows; today's date. The bank-statement box keeps its state: a
    // cash statement shows it once it has named its period in it.
    const bool bankStatementBoxShown = BankStatementCheck->IsShown();
    GetSizer()->ShowItems(true);
    BankStatementCheck->Show(bankStatementBoxShown);
    ShowTodayInHeader();
    LoadInstrumentsForAccountType(type);
    SearchExplanationText->SetLabel(SearchExplanation(type));

    if (type != "Stocks") {
        BankStatementCheck->Enable();
        AccountTitleText->SetLabel(wxString());
        const CashHeaderCaptions captions =
            ComputeCashHeaderCaptions(account, DisplayedAccountType, RealOpeningBalance, AccountActive);
        BalancesBoxSizer->GetStaticBox()->SetLabel(captions.boxTitle);
        ReconciledText->SetLabel(captions.fourthValue);
        BalancesHeading->SetLabel(captions.firstHeading);
        AccountNameText->SetLabel(captions.accountName);
    } else {
        // A share account: its associated current account and that account's balance.
        BalancesBoxSizer->ShowItems(false);
        BalancesBoxSizer->GetStaticBox()->Hide();
        AccountLineFirstText->SetLabel(YearLabel);
        AccountNameText->SetLabel(account);
        BankStatementCheck->Hide();
        DisplayedAccount = account;

        const wxString& associated = AssociatedCashAccount;
        MovePendingAcrossCutoff(associated, PendingCutoffDate);
        // The cut-off moves loaded the current account's settings: whether the share account takes
        // new operations is its own flag.
        AccountActive = IsShareAccountActive(*YearDatabase, account);
        ShowBalances(DisplayedAccountType, StatementOpeningBalance, StatementOpeningBalance,
                     StatementOpeningBalance);
        m_statement.ShowShareAccount(
            account, ComputeWholeAccountTotals(*YearDatabase, associated, StatementOpeningBalance, TodayIso));
        m_statement.SetAccountActive(AccountActive);
        ShowStatementLines();
        AccountTitleText->SetFont(HeaderFont);
        m_header->ShowAssociatedAccount(associated, m_statement.ProjectedBalance(),
                                        ReadAccountCurrency(*YearDatabase, associated),
                                        General.preferences.separatorComma);
    }

    for (size_t i = 0; i < kHeaderTopMenus && i < MenuBar->GetMenuCount(); ++i)
        MenuBar->EnableTop(i, true);
    m_header->FitToTexts();
}

void Accounts::ShowTodayInHeader() {
    DateText->SetLabel(IsoToDisplayDate(TodayIso, General.preferences.dateOrder));
    DateBoxSizer->Layout();
}

void Accounts::ShowAssociatedAccountTitle() {
    // Every share operation has its cash side in the current account: the title's balance follows.
    const wxString& associated = AssociatedCashAccount;
    const int64_t opening = ReadCashAccountSettings(*YearDatabase, associated).openingBalance;
    const TransactionFillTotals totals =
        ComputeWholeAccountTotals(*YearDatabase, associated, opening, TodayIso);
    m_header->ShowAssociatedAccount(associated, totals.projectedBalance,
                                    ReadAccountCurrency(*YearDatabase, associated),
                                    General.preferences.separatorComma);
}

void Accounts::OnAccountsButton(wxCommandEvent&) {
    // Reconciled rows not yet validated.
    if (m_statement.TickedCount() > 0) {
        const int answer =
            wxMessageBox(_("This account has reconciled transactions which have not been validated.\n\n"
                           "Should they be validated now?"),
                         wxString(), wxYES_NO | wxCANCEL, this);
        if (answer == wxCANCEL) return;
        if (answer == wxYES) ValidateReconciliation(true);
    }
    // Rows appended since the last sort reach their table before another account is shown.
    if (m_statement.AppendedSinceSort()) RefillStatement(m_statement.Account(), wxString(), false);

    CloseFloatingWindows();
    ChoixCompte picker(this, _("Select account"), wxDefaultPosition, wxSize(400, 300), ApplicationFont);
    ChoixCompteDTX data;
    data.database = YearDatabase.get();
    // The title names the open year under its own label (last year's when the user went back to
    // it; a year from September to August is not the calendar year it starts or ends in).
    data.titleDetail = YearLabel;
    data.dialogFont = ApplicationFont;
    data.secondFont = HeaderFont;
    data.accounts = &SharedLists.accountNames;
    data.chosenAccount = DisplayedAccount;
    data.excludedAccount = DisplayedAccount;
    picker.Data().CopyFrom(data);
    if (picker.ShowModal() != wxID_OK) return;
    data.CopyFrom(picker.Data());
    if (data.chosenAccount.empty() || data.chosenAccount == DisplayedAccount) return;

    ShowChosenAccount(data.chosenAccount);
}

void Accounts::OnAccountTitleClick(wxMouseEvent& event) {
    event.Skip();
    // The title names the associated current account of a share account; the name kept with it is
    // used, not the caption, which a name holding " -" would cut short.
    if (AccountTitleText->GetLabel().empty() || AssociatedCashAccount.empty()) return;
    ShowChosenAccount(AssociatedCashAccount);
}

bool Accounts::ShowChosenAccount(const wxString& account) {
    const wxString previousType = DisplayedAccountType;
    try {
        const wxString type = ReadAccountType(*YearDatabase, account);
        const AccountDisplay display = DisplayForAccountType(type);
        if (display == AccountDisplay::Shares) return !DisplaySharesAccount(account).empty();

        m_display->search.Reset();
        if (display == AccountDisplay::Consolidated) {
            DisplayConsolidatedStatement(account);
            if (DisplayedAccount != account) {
                DisplayedAccountType = previousType;
                return false;
            }
            UpdateCompanionWatch();
            return true;
        }
        SharesStatementShown = false;
        CashStatementShown = true;
        DisplayedAccountType = type;
        if (display == AccountDisplay::SavingsLoan) {
            ShowCashStatement(account, true);
        } else {
            DisplayedAccountType = ShowCashStatement(account, false);
        }
        if (DisplayedAccount != account) {
            DisplayedAccountType = previousType;
            return false;
        }
        // A savings or loan statement loaded them for its type already.
        if (display != AccountDisplay::SavingsLoan) LoadInstrumentsForAccountType(DisplayedAccountType);
        UpdateCompanionWatch();
        return true;
    } catch (const wxSQLite3Exception& e) {
        DisplayedAccountType = previousType;
        ReportDatabaseError(e);
        return false;
    }
}

void Accounts::UpdateCompanionWatch() {
    if (!CompanionWatch) return;
    const char dataDrive = platform::DriveOfPath(DataFolder);
    const bool companionInstalled =
        CompanionFolderExists('D') || (dataDrive && CompanionFolderExists(dataDrive));
    if (DisplayedAccountType != "Checking Pro" || !companionInstalled) {
        CompanionWatch->Stop();
        return;
    }
    CompanionWatch->SetChangeHandler([this](const wxString& watched) {
        // The companion wrote to the books: the watched account, when still shown, is shown again.
        if (watched == DisplayedAccount) DisplayCheckingStatement(watched);
    });
    CompanionWatch->Start(DisplayedAccount);
}
