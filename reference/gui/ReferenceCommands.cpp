#include "reference/gui/ReferenceCommands.h"

#include "mainframe/gui/Accounts.h"

void RedisplayShownAccount(Accounts& frame) {
    // Through the display of its type, as the Accounts button shows it, which also reloads the
    // instruments offered for that type.
    if (frame.DisplayedAccount.empty()) return;
    frame.ShowChosenAccount(frame.DisplayedAccount);
}

bool YearOpen(const Accounts& frame) {
    return frame.YearDatabase && frame.YearDatabase->IsOpen() && frame.GeneralDatabase &&
           frame.GeneralDatabase->IsOpen();
}
