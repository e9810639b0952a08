// The consolidated statement in the main window: the members' rows together, read-only.
#include "mainframe/gui/Accounts.h"

#include "common/gui/TransactionList.h"
#include "common/gui/TransactionListColumns.h"
#include "mainframe/FrameIds.h"
#include "statement/ConsolidatedStatement.h"
#include "statement/StatementHeader.h"
#include "statement/StatementOrder.h"
#include "statement/gui/HeaderLabels.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr size_t kStatementTopMenus = 5;

} // namespace

void Accounts::DisplayConsolidatedStatement(const wxString& account) {
    if (!StatementList || !YearDatabase || !YearDatabase->IsOpen()) return;
    // Shown and valued as a checking statement, under its own type.
    AccountLineSecondText->SetLabel("Consolidation");
    EnableMenuItem(frameid::UpdateLoanLimit, false);
    SharesStatementShown = false;
    CashStatementShown = true;
    DisplayedAccountType = "Checking";
    AccountTitleText->SetLabel(wxString());
    AccountLineFourthText->SetLabel(wxString());
    ToComeHeading->SetLabel(_("To come"));
    ProjectedHeading->SetLabel(_("Projected"));
    BalancesBoxSizer->GetStaticBox()->Show();
    BalancesBoxSizer->ShowItems(true);
    SetupConsolidatedListColumns(StatementList, &DateColumnLeft, &DateColumnRight, &CategoryColumnLeft,
                                 &CategoryColumnRight, &RecColumnLeft, &RecColumnRight, &ThirdPartyColumnLeft,
                                 &ThirdPartyColumnRight);
    AccountNameText->SetLabel(account);
    // A share statement before this one reworded the search explanation.
    SetLabelIfChanged(SearchExplanationText, SearchExplanation(DisplayedAccountType));

    for (size_t i = 0; i < kStatementTopMenus && i < MenuBar->GetMenuCount(); ++i)
        MenuBar->EnableTop(i, false);
    BankStatementCheck->SetValue(false);
    BankStatementCheck->Hide();
    m_bankStatementDate.clear();
    AccountLineFirstText->SetLabel(YearLabel);
    Update();

    // Each member's rows to their side of the cut-off; the settings left are the last member's.
    const ConsolidatedMembers members = ReadConsolidatedMembers(*YearDatabase, account);
    for (const wxString& member : members.members)
        MovePendingAcrossCutoff(member, PendingCutoffDate);
    // Until the statement is listed, the header shows the last member's opening balance.
    if (!members.members.empty())
        ShowBalances(DisplayedAccountType, StatementOpeningBalance, StatementOpeningBalance,
                     StatementOpeningBalance);
    StatementOpeningBalance = members.openingBalance;

    BalancesBoxSizer->GetStaticBox()->SetLabel(BalancesBoxTitle(RealOpeningBalance));
    ReconciledText->SetLabel(RealOpeningBalance ? wxString() : wxString(kProvisionalBalancePlaceholder));
    BalancesHeading->SetLabel(_("Engaged*"));

    // The one member with a statement day lends it (the box is not offered anyway).
    int withDay = 0, day = 0;
    for (int memberDay : members.statementDays)
        if (memberDay != 0) {
            ++withDay;
            day = memberDay;
        }
    StatementDay = withDay == 1 ? day : 0;

    m_statement.ShowConsolidated(account, members.members, members.openingBalance);
    const bool listed = FillStatement(false, StatementListLimit(wxString()));

    if (listed) {
        for (size_t i = 0; i < kStatementTopMenus && i < MenuBar->GetMenuCount(); ++i)
            MenuBar->EnableTop(i, true);
        Layout();
        Update();
    } else {
        // Members without rows, or no member at all.
        EnableMainControls();
        ShowStatementBalances();
        MeasuresPending = true;
        Refresh();
        wxMessageBox(_("No transactions recorded for the period\n\n "), "Message", wxOK, this);
    }
    ApplyStatementCommands();
    DisplayedAccount = account;
    Layout();
}
