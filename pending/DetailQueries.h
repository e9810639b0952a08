// The detail list of transactions: which set of rows a view lists (the pending transactions, the
// rows behind a report cell, an account's rows up to a date), turned into one statement whose every
// value is bound, the order of a header click, and the lines the list shows, kept compact by the
// statement's model and made into text only for the lines in view.
#pragma once

#include "common/TransactionLineSource.h"
#include "reports/ReportEngine.h"
#include "statement/StatementModel.h"

#include <array>
#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

// First entry of an account list that stands for every account.
extern const char* const kAllAccountsMarker; // "__AllAccounts__"

// True when the list names no account, or starts with the marker.
bool CoversAllAccounts(const std::vector<wxString>& accounts);

// A statement and its values in placeholder order.
struct BoundQuery {
    wxString sql;
    std::vector<wxString> values;
};

// The order of a list: the column of the last header click (0 for the view's own order) and its
// direction.
struct DetailOrder {
    int column = 0;
    bool descending = false;
};

// The ORDER BY keys of a header of the cash layout, every key in the direction asked; empty for
// the zero-width columns and any other position.
wxString DetailSortKeys(int column, bool descending);
// A header click: a click on the sorted column turns its direction round, another sortable
// column sorts ascending. False (nothing changed) for a column that does not sort.
bool ClickDetailHeader(DetailOrder& order, int column);

// The pending transactions of the open year: simple rows, group rows and their "Multi" items (the
// "Detail" items are reached through their group); by date then third party unless sorted.
BoundQuery PendingListQuery(const DetailOrder& order);
// The rows behind a report cell, row or column: exactly those the report sums there (the items of
// composite groups in; group rows, the halves of split items and "Update value" rows out), with
// the pending ones when asked; by date then amount unless sorted.
BoundQuery ReportCellQuery(const ReportDetailCriteria& criteria, const DetailOrder& order);
// An account's rows up to and including a date, in date order: simple rows and group rows, without
// the items of groups and the recorded-value rows.
BoundQuery AccountStatementQuery(const wxString& account, const wxString& lastDate);

// The lines of a detail list: the rows of one query with the "Totals" and "Net" lines, and for an
// account statement its opening and closing balance lines.
class DetailLines : public TransactionLineSource {
public:
    void SetDisplaySettings(const StatementDisplaySettings& settings) {
        m_model.SetDisplaySettings(settings);
    }

    // Lists the rows of the query; false when it lists none (the lines are then empty). Errors
    // throw wxSQLite3Exception and leave the lines as they were.
    bool Fill(wxSQLite3Database& yearDb, const BoundQuery& query);
    // Lists an account's rows up to a date, then, when at least two rows are listed, a "Start of
    // year:" line with the opening balance, and always a "Balance: " line in blue with the opening
    // balance plus the credits less the debits listed.
    bool FillAccountStatement(wxSQLite3Database& yearDb, const wxString& account, const wxString& lastDate,
                              int64_t openingBalance);
    void Clear();

    long LineCount() const override;
    LineKind KindOf(long line) const override;
    wxString CellText(long line, int column) const override;
    LineColours ColoursOf(long line) const override;

    // The transaction number a line shows; 0 for a summary line or a line out of range.
    int64_t OrdinalAt(long line) const;
    long TransactionCount() const { return m_model.TransactionLineCount(); }
    int64_t DebitTotal() const { return m_model.DebitTotal(); }
    int64_t CreditTotal() const { return m_model.CreditTotal(); }

private:
    struct ExtraLine {
        std::array<wxString, kLineCellCount> cells;
        bool blue = false;
    };
    bool FillFrom(wxSQLite3Database& yearDb, const BoundQuery& query, int64_t openingBalance);

    StatementModel m_model;
    std::vector<ExtraLine> m_extra; // after the model's lines
};
