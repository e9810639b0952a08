// What a user does to one row of a cash statement: read its stored row, delete it with the rows
// that belong to it (the other side of a transfer, the items of a composite amount), move it to
// another cash account, and put back the last deletion exactly as it was. Each write is one
// WriteTransaction on the yearly file; a failure rolls back and throws wxSQLite3Exception.
// Also the plain rules of the row's right click and of the selection total.
#pragma once

#include "common/TransactionLineSource.h"
#include "entry/StoredTransaction.h"
#include "statement/StatementModel.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

namespace RowActions {

// The stored row behind a transaction line of the statement, read by its number; nothing for a
// summary line or a row no longer in the file.
std::optional<MovementRow> StoredRowOf(wxSQLite3Database& yearDb, const StatementModel& model, long line);

// True when the row's third party is a share account: the row is the cash side of one of its
// operations, which only the share account may change.
bool IsShareCashSide(wxSQLite3Database& yearDb, const MovementRow& row);

// The rows of a composite amount's group row are its items; any other row stands alone.
bool IsCompositeHead(const MovementRow& row);

// Every row one deletion removed, whole and with the table it was in, in the order to write back.
struct DeletedRows {
    std::vector<LocatedMovement> rows;
    wxString account; // the account of the clicked row
    bool empty() const { return rows.empty(); }
};

struct DeletionOutcome {
    DeletedRows deleted;
    wxString twinAccount;      // the account whose corresponding transaction went too, or empty
    bool refillNeeded = false; // a value row: the statement's recorded values depend on it
};

// Deletes the row with what belongs to it: a composite group row with its own items (same account
// and note, group natures), any other row with its corresponding transaction when it is one side
// of a transfer. Refuses (nothing written, empty outcome) the cash side of a share operation and a
// row no longer stored. Throws wxSQLite3Exception, with the file unchanged, when a write fails.
DeletionOutcome Delete(wxSQLite3Database& yearDb, const MovementRow& row);

// Moves the row (a composite group row with its items) to another cash account; only Compte
// changes. Returns the number of rows moved: 0 when refused (the same account, a target that is no
// cash account, the cash side of a share operation, a row no longer stored). Throws
// wxSQLite3Exception, with the file unchanged, when a write fails.
int Move(wxSQLite3Database& yearDb, const MovementRow& row, const wxString& targetAccount);

// Writes every deleted row back as it was, in one transaction. Throws wxSQLite3Exception, with
// nothing written, when one cannot be (its number was taken again meanwhile).
void Restore(wxSQLite3Database& yearDb, const DeletedRows& deleted);

// ---- The right click

// Where a right click on the statement falls, and so what it does.
enum class ClickZone {
    Nothing,
    TotalsToDateMenu, // the one-item menu that takes the "Totals to-date" line away
    SelectionTotal,
    NotModifiable, // an inactive account refuses the row's actions
    ToggleMark,    // in "Rec": the mark toggles, the selection goes, no menu opens
    RowMenu,       // Modify/Repeat, Delete/Move (after the share-operation check of a cash row)
    ShowComposite, // right of "Category" on a composite group row: its items, read-only
};

struct ClickContext {
    int x = 0; // list coordinates
    int categoryRight = 0, recLeft = 0, recRight = 0;
    int selectedCount = 0;
    LineKind kind = LineKind::Transaction;
    bool totalsToDateLine = false;
    bool groupedRow = false;
    bool accountActive = true;
    StatementKind statement = StatementKind::Cash;
};

ClickZone ZoneOfClick(const ClickContext& click);

// ---- The selection total

struct SelectionTotals {
    int64_t debits = 0, credits = 0; // cents
    bool unreadable = false;         // a text was no amount (it then counts for nothing)
};
// Adds the debit text of each selected line, or its credit text when the debit is empty, read with
// the separator setting.
SelectionTotals AddSelection(const std::vector<std::pair<wxString, wxString>>& debitCreditTexts, bool comma);
// The message the selection total shows, from the translated pattern with its three "%s": each
// figure a total, with the separator setting ("0,00" for none).
wxString SelectionTotalMessage(const SelectionTotals& totals, const wxString& pattern, bool comma);

} // namespace RowActions
