// The rows of a cash statement: one prepared query over Mouvements, read in one pass into the
// lines the list control shows, with the three balances and the reconciliation counts.
#pragma once

#include "common/TransactionLines.h"

#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// The first twelve columns of Mouvements in table order, as the statement's lines read them (two
// names for one list).
extern const char* const kLineColumns;
extern const char* const kStatementLineColumns;

// The rows a statement lists, as a WHERE condition: simple rows and the head rows of composite
// groups. A row without a nature (older files, other writers) is a simple row.
extern const char* const kStatementListedRows;

// The order a display starts with.
extern const char* const kDefaultStatementOrderTail; // " DateOperation ASC, Montant ASC"

// The tail with its directions turned round: when it holds no "ASC" every "DESC" becomes "ASC",
// otherwise every "ASC" becomes "DESC".
wxString ReverseOrderTail(const wxString& orderTail);

struct StatementRequest {
    // The account, or the members of a consolidated account; each one is a bound value.
    std::vector<wxString> accounts;
    wxString latestDate; // "YYYY-MM-DD": rows dated after it are not listed
    // The ORDER BY tail, made by the statement's own code from the column names it knows (never
    // from typed text). A blank tail orders by date and amount.
    wxString orderTail;
    int64_t openingBalance = 0; // cents: the three balances start from it
    TransactionFillSettings fill;
};

struct StatementContents {
    std::vector<TransactionLine> lines;
    // Balances (from the opening balance), counts and accounting dates of the listed rows.
    TransactionFillTotals totals;
    int32_t listedCount = 0; // what BuildTransactionLines returns
    bool HasRows() const { return totals.transactionLines > 0; }
};

// The SQL text of the statement query for that many accounts, with its placeholders: the accounts,
// then the latest date.
wxString StatementSql(size_t accountCount, const wxString& orderTail);

// Lists the simple rows and the head rows of composite groups of the accounts dated up to the
// latest date, in the order asked. Errors throw wxSQLite3Exception.
StatementContents LoadStatementContents(wxSQLite3Database& yearDb, const StatementRequest& request);

// Balances and counts of every row of one account, whatever its date (the associated current
// account of a share account). No cells are written.
TransactionFillTotals ComputeWholeAccountTotals(wxSQLite3Database& yearDb, const wxString& account,
                                                int64_t openingBalance, const wxString& todayIso);
