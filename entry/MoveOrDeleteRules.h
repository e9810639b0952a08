// The rules of the view shown before a statement row is moved or deleted.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// Results the view ends with.
constexpr int kMoveOrDeleteMove = 5202;
constexpr int kMoveOrDeleteDelete = 5038;
constexpr int kMoveOrDeleteAbandon = 5101;

// The top of the view of height `viewHeight` beside the clicked row at screen height `anchorY`:
// four rows below the row when there is no room above it, otherwise with its bottom two rows
// below the row's top.
int MoveOrDeleteViewY(int anchorY, int rowHeight, int viewHeight);

// The accounts a row of `sourceAccount` (type `accountType`) may move to: those of `offered` of the
// same kind, in list order, the source left out. A share operation ("Stocks") goes only to another
// share account, a cash row only to another cash account. Types are read on the connection.
wxArrayString MoveTargets(wxSQLite3Database& yearDb, const wxString& sourceAccount,
                          const wxString& accountType, const wxArrayString& offered);
