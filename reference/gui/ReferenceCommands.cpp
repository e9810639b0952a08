#include "reference/gui/ReferenceCommands.h"

#include "mainframe/gui/Accounts.h"

void RedisplayShownAccount(Accounts& frame) {
    if (frame.DisplayedAccount.empty() || frame.DisplayedAccountType == "Stocks") return;
    const wxString& type = frame.DisplayedAccountType;
    if (type == "Loan" || type == "Savings" || type == "Life Insurance") {
        frame.DisplaySavingsLoanStatement(frame.DisplayedAccount);
    } else {
        const wxString shown = frame.DisplayCheckingStatement(frame.DisplayedAccount);
        if (!shown.empty()) frame.DisplayedAccountType = shown;
    }
}

bool YearOpen(const Accounts& frame) {
    return frame.YearDatabase && frame.YearDatabase->IsOpen() && frame.GeneralDatabase &&
           frame.GeneralDatabase->IsOpen();
}
