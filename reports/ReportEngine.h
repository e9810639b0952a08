// The year-by-month reports of an open yearly database: by category, by third party and against
// the budget. The engine groups the rows inside SQLite (label x month x direction) and places the
// few groups it gets back with hash look-ups, so its cost does not grow with per-row work here.
// Every value of the request reaches SQLite bound.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

enum class ReportKind { ByCategories, ByThirdParties, BudgetComparison };

// The rows of `table` (Mouvements or MouvementsEnAttente, read under its own name) that a report
// adds up, as a WHERE condition: simple rows and the items of composite groups (a split item counts,
// its two halves do not), never a group's head row that has items nor an "Update value" row. A row
// without a nature (older files, other writers) is a simple row, and a head whose items are gone
// counts as itself (LoneGroupHeadCondition). Every sum of a report, the budget and the list behind a
// cell use this condition.
wxString ReportCountedRows(const wxString& table);

// The WHERE condition on rows of `table` that leaves the rows of `excluded` categories out, with one
// placeholder per category ("" when the list is empty), but for a lone group row: a composite group's
// row with none of its items stored beside it, the category of a group ("Grouped debits", "Grouped
// credits") on a row that is not a 'Global' head, or on a head whose items are gone. Files of an
// earlier format kept the items of an expense note in a table of their own, which the upgrade could
// not carry over; such a row is the only trace of its amount, so it counts as itself wherever a
// group's items would be counted, although its category is among those left out.
wxString CategoryNotExcludedCondition(size_t excludedCount, const wxString& table);

// One entry of a category choice: a category itself, or a main category with its own
// "Main:" sub-categories.
struct CategoryChoice {
    wxString name;
    bool withSubCategories = false;
};

// "Auto%" is a main category with its sub-categories; any other text is the category itself.
CategoryChoice ParseCategoryChoice(const wxString& text);

struct ReportRequest {
    ReportKind kind = ReportKind::ByCategories;
    std::vector<wxString> accounts; // empty: every account
    // Budget lines are kept per account: the budget of one account, or "__AllAccounts__".
    wxString budgetAccount = "__AllAccounts__";
    std::vector<CategoryChoice> categories; // empty: every category
    std::vector<wxString> thirdParties;     // empty: every third party
    int startMonth = 1, endMonth = 12;
    int startYear = 0, endYear = 0;
    std::vector<wxString> excludedCategories; // stored and translated names left out of reports
    wxString totalsLabel = "Totals";          // label of the last row of a report by third parties
};

// The translated and stored names of the categories that are no income or expense.
std::vector<wxString> DefaultExcludedCategories();

constexpr int kReportColumns = 13;                                     // 0: the period, 1-12: calendar months
using ReportMatrix = std::array<std::vector<int64_t>, kReportColumns>; // [column][row], cents
using ReportTotals = std::array<int64_t, kReportColumns>;

struct ReportData {
    ReportKind kind = ReportKind::ByCategories;
    bool calendarExercise = true;
    int periodMonths = 12;
    std::vector<int> monthOrder; // 0, then the calendar months in the order of the exercise
    bool hasData = false;        // a report by third parties found rows

    // Category and budget reports.
    std::vector<wxString> rows;       // mains, each followed by its sub-categories
    std::vector<wxString> mainRows;   // mains only
    std::vector<size_t> mainRowIndex; // position in `rows` of each main row
    ReportMatrix categoryAmounts;     // credits positive; a main row holds its subs too
    ReportMatrix mainCategoryAmounts; // indexed by the position in mainRows
    ReportTotals categoryTotals{};    // over main rows

    // Budget comparison, whole currency units, parallel to `rows`.
    std::vector<int64_t> budgetAmounts;
    std::vector<int64_t> budgetMargins;
    int64_t budgetExpenditureTotal = 0;
    int64_t budgetReceiptTotal = 0;
    int64_t budgetMarginTotal = 0;

    // Report by third parties: rows sorted by character code, then the totals label.
    std::vector<wxString> thirdPartyRows;
    ReportMatrix thirdPartyDebits; // positive
    ReportMatrix thirdPartyCredits;
    ReportTotals debitTotals{};
    ReportTotals creditTotals{};

    size_t RowCount(bool showSubCategories) const {
        if (kind == ReportKind::ByThirdParties) return thirdPartyRows.size();
        return showSubCategories ? rows.size() : mainRows.size();
    }
};

// 0, then the months of the exercise from its first, wrapping from 12 to 1.
std::vector<int> ReportMonthOrderFor(int startMonth);

// Builds the report. Database errors throw wxSQLite3Exception and leave nothing half built for
// the caller (the result is only returned whole).
ReportData BuildReportData(wxSQLite3Database& db, const ReportRequest& request);

// Whether a stored category belongs to a category choice (case kept, "_" and "%" literal).
bool CategoryMatches(const CategoryChoice& choice, const wxString& category);

// The rows a cell or a row of a report sums, as values for the detail list.
struct ReportDetailCriteria {
    std::vector<wxString> accounts; // empty: every account
    bool byThirdParty = false;
    wxString thirdParty;
    CategoryChoice category;
    wxString fromDate, toDate; // inclusive ISO bounds; empty: no bound
    bool includePending = false;
    std::vector<wxString> excludedCategories;
    wxString direction;   // "D" or "C": only debits or only credits; empty: both
    wxString elementName; // the clicked row's text
    int month = 0;        // 0 for the whole exercise
    wxString yearText;    // calendar year of the month (empty for the whole exercise)
};

// The criteria behind a row (month 0) or a cell (month 1-12) of a report built from `request`.
ReportDetailCriteria FillReportDetail(const ReportRequest& request, int month, const wxString& rowText);

// The heading the detail list shows: "Transaction details for '*' during $ ?" with the element,
// the period name and the accounts put in.
wxString ReportDetailHeading(const ReportDetailCriteria& criteria, const wxString& periodName);

// The statement that selects `columns` of exactly the rows a cell or row of the report sums: the
// posted rows, and the pending ones after a UNION ALL when asked. No ORDER BY: the caller adds
// its own, by column names or positions. Values in placeholder order.
struct ReportDetailStatement {
    wxString sql;
    std::vector<wxString> values;
};
ReportDetailStatement ReportDetailSelect(const ReportDetailCriteria& criteria, const wxString& columns);

// Ordinals of the rows the criteria select (posted rows, then pending ones when asked), by date
// then amount: the rows the detail list of the cell shows.
std::vector<long long> ReadReportDetailOrdinals(wxSQLite3Database& db, const ReportDetailCriteria& criteria);
