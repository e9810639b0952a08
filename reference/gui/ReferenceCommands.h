// What the main window's reference-list commands share.
#pragma once

class Accounts;

// Shows the displayed account again after a change of names it may show.
void RedisplayShownAccount(Accounts& frame);
// Both connections are open: the reference lists have a year to work on.
bool YearOpen(const Accounts& frame);
