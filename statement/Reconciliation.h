// Reconciliation of the shown statement against the bank: ticking one row ("r"), validating every
// ticked row ("R") or clearing them. The file changes first, in one write transaction; the model
// follows only once the commit went through, so a failure leaves screen and file as they were.
#pragma once

#include <vector>
#include <wx/string.h>

class StatementModel;
class wxSQLite3Database;

namespace Reconciliation {

// The date a validation records: the first day of the bank statement's month for a statement on
// the last day (99), the same day a month earlier for a fixed day, today for an account without
// a statement day (0). Without a bank-statement date shown (a savings account), the statement
// is the last one the account's statement day ended, as for a checking account. Dates are
// "YYYY-MM-DD". Given the open year's first and last day, the date is one the year holds: a
// validated row of a year never carries a date of another.
wxString ValidationDate(const wxString& bankStatementDate, int statementDay, const wxString& today,
                        const wxString& yearFirstDay = wxString(), const wxString& yearLastDay = wxString());

// Gives one line of a cash or share statement its new mark ("r" when it had none, none
// otherwise) in the file, then in the model; a statement whose marks cannot change (see
// StatementModel::MarksChangeable) keeps them. A grouped row's mark reaches its own group only: the
// row and the items of the same account and note. Returns the new mark. Throws
// wxSQLite3Exception, with the file and the model unchanged, when the write fails.
wxString Toggle(wxSQLite3Database& yearDb, StatementModel& model, long line);

struct ValidationOutcome {
    std::vector<long> changedLines; // the lines whose "r" became "R" (or none)
    bool matched = false;           // the account's Matched flag as written
};

// Validates (or, with validate false, clears) every "r" line of the statement with the given
// date, and records the account's Matched flag, in one transaction; then updates the model.
// Refused (returns nothing changed, writes nothing) on a consolidated statement or an inactive
// account. Throws wxSQLite3Exception, with file and model unchanged, when a write fails.
ValidationOutcome Validate(wxSQLite3Database& yearDb, StatementModel& model, bool validate,
                           const wxString& validationDate);

// The accounts whose rows are reconciled against a bank: every account but share and consolidated
// ones, in the order the year lists them.
std::vector<wxString> ReconciledAccountNames(wxSQLite3Database& yearDb);

// The first of the accounts with a row in the file's Mouvements not validated (its mark is not
// "R", no mark included); empty when every row is validated. The accounts' Matched flags are not
// read: they say only how each account's last validation ended.
wxString FirstUnvalidatedAccount(wxSQLite3Database& rowsDb, const std::vector<wxString>& accounts);

// True when no row of the year's reconciled accounts is left unvalidated.
bool AllAccountsReconciled(wxSQLite3Database& yearDb);

} // namespace Reconciliation
