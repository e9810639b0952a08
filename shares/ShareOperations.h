// Recording, changing, deleting and moving the operations of share accounts, with their cash twins
// in the associated current account and the quantity held and weighted average cost of the share
// in the general database.
//
// One operation is one transaction over both files: the general file is attached to the yearly
// connection for the time of the operation, so the share row, its cash twin and the Titres row
// change together or not at all, transaction numbers included. The general connection must hold no
// transaction meanwhile.
#pragma once

#include "common/MovementInsert.h"
#include "common/ShareOperationValues.h"

#include <optional>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

class wxSQLite3Database;

// The weighted average cost rule applied to the share's Titres row for a quantity, cost and fees
// (cents; negated to take a purchase out): the new average is
// (NombrePamp * PAMP * 100 + cost + fees) / ((NombrePamp + quantity) * 100), or 0 when the quantity
// held (Nombre + quantity) or the cumulated quantity (NombrePamp + quantity) becomes 0. Writes
// NombrePamp and PAMP and returns the new average. Throws wxSQLite3Exception on a database error
// or when the share has no row.
double RecomputeSharePamp(wxSQLite3Database& generalDb, const wxString& share, long long quantity,
                          long long costCents, long long feeCents);
// The same from texts; a text that is not a whole number throws std::invalid_argument and writes
// nothing.
double UpdateSharePamp(wxSQLite3Database& generalDb, const wxString& share, const wxString& quantity,
                       const wxString& cost, const wxString& fees);

// The row with that number, every column as text; nothing when there is none.
std::optional<ShareOperationRow> ReadShareOperation(wxSQLite3Database& yearDb, const wxString& ordinal);


// True when the account already holds a row equal to `row` in every value the user gives (account,
// date, operation, share, signed quantity, cost, fees, price, category, note and dividend).
bool HasIdenticalShareOperation(wxSQLite3Database& yearDb, const ShareOperationRow& row);

// The cash twin as written for a share row: the associated current account, "Transfer sent" / 'D'
// for a purchase, "Transfer received" / 'C' for a sale or a dividend, the share account as third
// party, the translated category.
MovementRow CashTwinOf(const ShareOperationRow& row, const wxString& cashAccount);

struct ShareRecordOutcome {
    ShareOperationRow row; // as stored, with its number
    bool twinWritten = false;
    MovementRow twin;
};
// Records a new operation (`row` without number, amounts as FillShareAmounts gives them) with its
// twin and the Titres changes. Throws wxSQLite3Exception (nothing written), OrdinalUnavailable
// when the counter gives no number, std::invalid_argument for an operation that is not one of the
// five or a share that Titres does not hold.
ShareRecordOutcome RecordShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const ShareOperationRow& row, const wxString& cashAccount);

struct ShareModifyOutcome {
    ShareOperationRow row; // as stored now
    bool twinChanged = false;
};
// Rewrites the row numbered `changed.ordinal` with the date, category, note and amounts of
// `changed`. The operation and the share stay the stored ones; a no-cost operation keeps its value,
// fees and price. The twin, found by its stored values, is changed as one row; the average cost
// takes the differences of a purchase or addition; Nombre of Titres the difference of the signed
// quantities. Throws like RecordShareOperation; std::invalid_argument when the row is gone.
ShareModifyOutcome ModifyShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const ShareOperationRow& changed, const wxString& cashAccount);

enum class ShareDeleteStatus {
    Deleted,
    ShareRowMissing, // "Delete of stocks transaction failed."
    CashRowMissing,  // "Delete of corresponding cash transaction failed."
};
struct ShareDeleteOutcome {
    ShareDeleteStatus status = ShareDeleteStatus::Deleted;
    ShareOperationRow row;
    // The accounts in which a corresponding row was deleted as well, in the order of deletion.
    std::vector<wxString> alsoDeletedIn;
};
// Deletes the operation numbered `ordinal` with its cash side and puts Titres back as it was
// before the operation: a purchase or no-cost addition leaves the average cost and the quantity
// held, a sale or a withdrawal gives its quantity back. One side of a share transfer takes its
// other side (and the fee row in either cash account) with it. When the share row or its cash side
// cannot be found, nothing is deleted. Database errors throw wxSQLite3Exception; nothing changes.
ShareDeleteOutcome DeleteShareOperation(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                        const wxString& ordinal, const wxString& cashAccount);

// Moves the operation to another share account under the same number; its cash side stays. False
// when the row is gone or the target is no share account of the year.
bool MoveShareOperation(wxSQLite3Database& yearDb, const wxString& ordinal, const wxString& targetAccount);

// One side of a transfer of shares between two share accounts: "Transfer sent" or "Transfer
// received" with the category "Account to account transfer" (stored or translated). Its note names
// the other share account.
bool IsShareTransfer(const ShareOperationRow& row);

// What `account` holds of `share`, summed over yearFiles (shares are not carried into a new year).
// Database errors throw wxSQLite3Exception.
long long SharesHeldOverYears(const wxArrayString& yearFiles, const wxString& account, const wxString& share,
                              const wxString& dataFolderName);

// Shares given by one share account to another of the same household.
struct ShareTransfer {
    wxString fromAccount;
    wxString toAccount;
    wxString date; // "YYYY-MM-DD"
    wxString share;
    long long quantity = 0; // above 0
};
enum class ShareTransferStatus {
    Recorded,
    MoreThanHeld, // the sending account holds fewer shares than given: nothing written
};
struct ShareTransferOutcome {
    ShareTransferStatus status = ShareTransferStatus::Recorded;
    long long held = 0;               // shares of the sending account before the transfer
    ShareOperationRow sent, received; // as stored, with their numbers
};
// Records the transfer as two rows of MouvementsTitres: "Transfer sent" in the sending account with
// the negative quantity, "Transfer received" in the receiving one with the positive quantity, both
// of the same date, share and cost (the shares at the share's average cost, with its unit price),
// fees 0, the category "Account to account transfer", each note naming the other account. No cash
// moves, and Titres is left alone: the household holds as many shares at the same average cost.
// Throws std::invalid_argument for a quantity not above 0, the same account on both sides, an
// account that is no share account of the year or a share Titres does not hold;
// wxSQLite3Exception or OrdinalUnavailable with nothing written. The shares held are summed over
// yearFiles (every database file of the folder; the general one, named dataFolderName, is passed over).
ShareTransferOutcome RecordShareTransfer(wxSQLite3Database& yearDb, wxSQLite3Database& generalDb,
                                         const ShareTransfer& transfer, const wxArrayString& yearFiles,
                                         const wxString& dataFolderName);
