// The main window's statement list: made ahead of the opening, and the keys that stand for the
// mouse on its rows. The keys send the right click the mouse would make, so that the frame's one
// right-click handler decides what a row does, whichever way the user came.
#pragma once

#include "statement/RowActions.h"

class Accounts;
class TransactionListCtrl;
class wxListEvent;
class wxWindow;

// Makes the list, hidden and outside the layout, while the start-up timer runs: building it needs
// no data, and the opening then only sizes and shows it. Nothing once the list exists.
void PrepareStatementList(Accounts& frame);

// The list made ahead of the opening, or a new one made now; hidden until the opening shows it.
TransactionListCtrl* TakeStatementList(wxWindow& frame);

// Binds the keys of the frame's statement list: the Menu key and Shift+F10 right-click the current
// row (its menu, or the selection total), Return chooses Modify of that menu, Space clicks its
// "Rec"; while no row is chosen, the first arrow, Space or Home chooses the first row.
void BindStatementKeys(Accounts& frame);

// After a row's dialog: the row a right click opened is no longer chosen, the next arrow going on
// from it; the row a key opened stays chosen and current, found again by its transaction number
// (when given) after a refill.
void LeaveRowAfterDialog(Accounts& frame, long line, long ordinal = 0);
// The line becomes the list's one chosen and current line; nothing for a line below 0.
void ChooseOnlyLine(TransactionListCtrl* list, long row);

// The command of the row menu that a key chose ahead (Modify by Return), carried by the right
// click it sent; wxID_NONE for a click of the mouse, which offers the menu.
int CommandChosenAhead(const wxListEvent& click);

// What a click at `x` (the list's client coordinates) on the line of the shown statement meets.
RowActions::ClickContext StatementClickAt(const Accounts& frame, long line, int x);
