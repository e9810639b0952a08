// The Update loan limit command of the main window: the dialog stores the limit, and the header of
// the displayed loan shows it with what is available.
#include "mainframe/gui/Accounts.h"

#include "accounts/gui/Updateloanlimit.h"
#include "mainframe/ManagementCommands.h"

void Accounts::OnUpdateLoanLimit(wxCommandEvent&) {
    if (!YearDatabase || !YearDatabase->IsOpen()) return;
    UpdateLoanLimitDTX data;
    data.YearDatabase = YearDatabase.get();
    data.ApplicationFont = ApplicationFont;
    if (!EditLoanLimit(this, data)) return;
    // Another loan's limit does not belong in the header of the account shown.
    const std::optional<int64_t> projected =
        LoanProjectedAfterLimit(data.ChosenAccount, DisplayedAccount, DisplayedAccountType, data.LimitCentsText,
                                Statement().BalanceToDate());
    if (!projected) return;
    AccountLimit = *projected - Statement().BalanceToDate();
    m_statement.SetAvailableLimit(AccountLimit);
    ShowStatementBalances();
    Layout();
}
