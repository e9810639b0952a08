/*
 * Turns transaction rows into report matrices in two stages: SQLite sums them by label, calendar
 * month and direction, then the builders place each sum in a row and month column. BuildReportData
 * sets the period length and month order first, because the period column 0 is summed from the
 * month columns in that order. Category and budget reports share one path; third parties have
 * their own. The detail functions rebuild the same row conditions, so a list behind a cell selects
 * what the cell added up. SQL text and bound values are built side by side and must stay in the
 * same order.
 */
#include "reports/ReportEngine.h"

#include "common/TransactionLines.h"

#include <algorithm>
#include <unordered_map>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

// IFNULL matters here: a NULL Nature or Instrument would make its comparison NULL, and the row
// would drop out of the sums. The OR is enclosed in parentheses, so callers can join the result to
// other conditions with AND.
wxString ReportCountedRows(const wxString& table) {
    return "(IFNULL(Nature, '') NOT IN ('Global', 'Split') OR " + LoneGroupHeadCondition(table) +
           ") AND IFNULL(Instrument, '') != 'Update value'";
}

// The caller binds exactly excludedCount values, in order, where this text stands in the
// statement. Two exclusions give "(Categorie NOT IN (?,?) OR ...)", with the lone group row as the
// alternative that no exclusion can remove.
wxString CategoryNotExcludedCondition(size_t excludedCount, const wxString& table) {
    if (excludedCount == 0) return wxString();
    wxString marks;
    for (size_t i = 0; i < excludedCount; ++i)
        marks += i ? ",?" : "?";
    // The group words are the program's own constants, never input.
    const wxString loneGroupRow =
        wxString::Format("(Categorie IN ('%s', '%s') AND (IFNULL(Nature, '') != 'Global' OR ", kGroupedDebits,
                         kGroupedCredits) +
        LoneGroupHeadCondition(table) + "))";
    return "(Categorie NOT IN (" + marks + ") OR " + loneGroupRow + ")";
}

namespace {

struct WxStringHash {
    size_t operator()(const wxString& s) const { return std::hash<std::wstring>()(s.ToStdWstring()); }
};
using LabelIndex = std::unordered_map<wxString, size_t, WxStringHash>;

// A WHERE fragment with its values, bound in order.
struct Clause {
    // The number and order of the placeholders in sql must match values. Whoever adds a part with
    // a "?" through And has to append its value right after.
    wxString sql;
    std::vector<wxString> values;

    // An empty part is skipped, so no stray AND appears. A part with an OR at its top level must
    // bring its own parentheses, or AND would bind tighter.
    void And(const wxString& part) {
        if (!part.empty()) sql += sql.empty() ? part : " AND " + part;
    }
    // An empty list adds no condition and so means no restriction, not "no rows". Three accounts
    // give "Compte IN (?,?,?)" and three values.
    void In(const wxString& column, const std::vector<wxString>& list, bool negated = false) {
        if (list.empty()) return;
        wxString marks;
        for (size_t i = 0; i < list.size(); ++i)
            marks += i ? ",?" : "?";
        And(column + (negated ? " NOT IN (" : " IN (") + marks + ")");
        values.insert(values.end(), list.begin(), list.end());
    }
    void ExcludeCategories(const std::vector<wxString>& excluded, const wxString& table) {
        And(CategoryNotExcludedCondition(excluded.size(), table));
        values.insert(values.end(), excluded.begin(), excluded.end());
    }
};

// SQLite numbers its parameters from 1, so the value at index 0 goes to placeholder `first`.
void BindAll(wxSQLite3Statement& statement, const std::vector<wxString>& values, int first = 1) {
    for (size_t i = 0; i < values.size(); ++i)
        statement.Bind(first + static_cast<int>(i), values[i]);
}

// Dates are compared as text, so days "00" and "32" enclose every real day of a month without
// knowing its length: February 2024 runs from "2024-02-00" to "2024-02-32".
wxString MonthBound(int year, int month, bool end) {
    return wxString::Format("%04d-%02d-%s", year, month, end ? "32" : "00");
}

wxString MainPart(const wxString& category) {
    return category.BeforeFirst(':');
}
bool IsSubCategory(const wxString& category) {
    return category.Find(':') != wxNOT_FOUND;
}

// Rows of a category or budget report: each main category followed by its own sub-categories,
// whatever characters sort between "Main" and "Main:" ("Main-X" would otherwise split them).
// With `addMissingMains` a sub-category brings its main row even when the main has no entry.
void BuildCategoryRows(std::vector<wxString> categories, bool addMissingMains, ReportData& data) {
    // This order carries over to each group's sub-categories, which are appended as they are met.
    std::sort(categories.begin(), categories.end());
    struct RowGroup {
        wxString main;
        bool hasMainRow = false;
        std::vector<wxString> subs;
    };
    std::vector<RowGroup> groups;
    LabelIndex groupOf;
    LabelIndex seen;
    for (const wxString& c : categories) {
        if (!seen.emplace(c, 0).second) continue;
        const wxString main = MainPart(c);
        auto found = groupOf.find(main);
        if (found == groupOf.end()) {
            // The map keeps an index rather than a pointer, because groups may move its elements
            // when it grows.
            found = groupOf.emplace(main, groups.size()).first;
            groups.push_back(RowGroup{main, false, {}});
        }
        RowGroup& group = groups[found->second];
        // Without addMissingMains, a main row appears only if the main category itself is in the
        // list.
        if (!IsSubCategory(c) || addMissingMains) group.hasMainRow = true;
        if (IsSubCategory(c)) group.subs.push_back(c);
    }
    // Groups stand in the order of their first member, which can differ from the order of their
    // mains: "Auto-X" sorts before "Auto:Fuel", yet the main "Auto" belongs before "Auto-X".
    std::sort(groups.begin(), groups.end(),
              [](const RowGroup& a, const RowGroup& b) { return a.main < b.main; });
    for (const RowGroup& group : groups) {
        if (group.hasMainRow) {
            // The index is taken before the push, so it is the position the main row is about to
            // get.
            data.mainRowIndex.push_back(data.rows.size());
            data.mainRows.push_back(group.main);
            data.rows.push_back(group.main);
        }
        data.rows.insert(data.rows.end(), group.subs.begin(), group.subs.end());
    }
}

// The columns start out empty, so this has to run before any cell is addressed; it also sets every
// cell to zero.
void SizeMatrix(ReportMatrix& matrix, size_t rows) {
    for (auto& column : matrix)
        column.assign(rows, 0);
}

// The grouped sums of one table: label x calendar month x direction. Rows outside the period or
// left out of reports sum to 0 but still name their label, as the category list has always done.
struct Group {
    wxString label;
    // Text that is no number casts to 0 in SQLite, so a malformed date can give a month outside
    // 1-12. The code that fills the matrices skips those.
    int month;
    // IS yields 0 for a NULL DebitCredit, so whatever is not 'D' counts as a credit.
    bool debit;
    int64_t cents;
};

// Reads one table's sums. The request's category choice is not applied here; BuildCategories
// filters the returned labels itself.
std::vector<Group> ReadGroups(wxSQLite3Database& db, const wxString& table, const wxString& labelColumn,
                              const ReportRequest& request, bool labelsOutsidePeriod) {
    Clause where;
    where.In("Compte", request.accounts);
    if (request.kind == ReportKind::ByThirdParties) where.In("Tier", request.thirdParties);
    where.ExcludeCategories(request.excludedCategories, table);
    const wxString kept = "DateOperation BETWEEN ? AND ? AND " + ReportCountedRows(table);
    const std::vector<wxString> period = {MonthBound(request.startYear, request.startMonth, false),
                                          MonthBound(request.endYear, request.endMonth, true)};
    wxString sql;
    std::vector<wxString> values;
    // The period sits either in the SELECT list or in WHERE. With labelsOutsidePeriod it moves
    // into the CASE, so rows outside it still produce a group with a sum of 0. Its two
    // placeholders then precede those of WHERE, which is why values starts with the period.
    if (labelsOutsidePeriod) {
        sql = "SELECT " + labelColumn +
              ", CAST(substr(DateOperation, 6, 2) AS INTEGER), DebitCredit IS 'D', " + "SUM(CASE WHEN " +
              kept + " THEN Montant ELSE 0 END) FROM " + table;
        values = period;
    } else {
        sql = "SELECT IFNULL(" + labelColumn + ", ''), CAST(substr(DateOperation, 6, 2) AS INTEGER), " +
              "DebitCredit IS 'D', SUM(Montant) FROM " + table;
        // The period and counting conditions come first in the text, so their two dates must also
        // come before the values of the other filters.
        Clause inPeriod;
        inPeriod.And(kept);
        inPeriod.values = period;
        inPeriod.And(where.sql);
        inPeriod.values.insert(inPeriod.values.end(), where.values.begin(), where.values.end());
        where = inPeriod;
    }
    if (!where.sql.empty()) sql += " WHERE " + where.sql;
    values.insert(values.end(), where.values.begin(), where.values.end());
    // The positions stand for label, month and direction, so the expressions of the SELECT list
    // need not be repeated.
    sql += " GROUP BY 1, 2, 3";

    wxSQLite3Statement statement = db.PrepareStatement(sql);
    BindAll(statement, values);
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    std::vector<Group> groups;
    while (rows.NextRow())
        groups.push_back(
            Group{rows.GetAsString(0), rows.GetInt(1), rows.GetInt(2) != 0, rows.GetInt64(3).GetValue()});
    return groups;
}

// Adds the grouped sums into the category matrices: a sub-category counts in its own row and in
// its main category's row; a label outside the rows adds nothing.
void AccumulateCategoryGroups(const std::vector<Group>& groups, const LabelIndex& rowOf,
                              const LabelIndex& mainOf, ReportData& data) {
    for (const Group& g : groups) {
        // A zero sum changes no cell; such groups only served to name their label.
        if (g.month < 1 || g.month > 12 || g.cents == 0) continue;
        // Debits become negative: 1250 cents debited to "Auto:Fuel" in March put -1250 into column
        // 3 of both "Auto" and "Auto:Fuel".
        const int64_t amount = g.debit ? -g.cents : g.cents;
        const wxString main = MainPart(g.label);
        if (auto row = rowOf.find(main); row != rowOf.end())
            data.categoryAmounts[g.month][row->second] += amount;
        if (auto m = mainOf.find(main); m != mainOf.end())
            data.mainCategoryAmounts[g.month][m->second] += amount;
        // Only a real sub-category gets this second addition. For a plain "Auto", the label equals
        // its main part and would be counted twice in the same row.
        if (IsSubCategory(g.label))
            if (auto row = rowOf.find(g.label); row != rowOf.end())
                data.categoryAmounts[g.month][row->second] += amount;
    }
}

// Overwrites column 0 and therefore runs after all months are filled. With a start in July and
// three period months it adds columns 7, 8 and 9.
void SumPeriodColumn(ReportMatrix& matrix, const ReportData& data) {
    for (size_t r = 0; r < matrix[0].size(); ++r) {
        int64_t sum = 0;
        for (int k = 1; k <= data.periodMonths; ++k)
            sum += matrix[data.monthOrder[k]][r];
        matrix[0][r] = sum;
    }
}

void BuildThirdParties(wxSQLite3Database& db, const ReportRequest& request, ReportData& data) {
    const std::vector<Group> groups = ReadGroups(db, "Mouvements", "Tier", request, false);
    data.hasData = !groups.empty();
    LabelIndex rowOf;
    // The map serves only to drop repeated labels at this point; the row numbers follow once the
    // names are sorted.
    for (const Group& g : groups)
        if (rowOf.emplace(g.label, 0).second) data.thirdPartyRows.push_back(g.label);
    std::sort(data.thirdPartyRows.begin(), data.thirdPartyRows.end());
    data.thirdPartyRows.push_back(request.totalsLabel);
    // The last row, the totals label, is left out of the map, so no transaction is ever booked on
    // it. Its matrix cells stay 0 and the totals are kept in debitTotals and creditTotals.
    for (size_t i = 0; i + 1 < data.thirdPartyRows.size(); ++i)
        rowOf[data.thirdPartyRows[i]] = i;
    SizeMatrix(data.thirdPartyDebits, data.thirdPartyRows.size());
    SizeMatrix(data.thirdPartyCredits, data.thirdPartyRows.size());
    for (const Group& g : groups) {
        if (g.month < 1 || g.month > 12) continue;
        ReportMatrix& matrix = g.debit ? data.thirdPartyDebits : data.thirdPartyCredits;
        matrix[g.month][rowOf[g.label]] += g.cents;
    }
    SumPeriodColumn(data.thirdPartyDebits, data);
    SumPeriodColumn(data.thirdPartyCredits, data);
    // Column 0 is included, so the period columns must have been summed before this.
    for (int c = 0; c < kReportColumns; ++c)
        for (size_t r = 0; r < data.thirdPartyRows.size(); ++r) {
            data.debitTotals[c] += data.thirdPartyDebits[c][r];
            data.creditTotals[c] += data.thirdPartyCredits[c][r];
        }
}

struct BudgetLine {
    // Whole currency units, unlike the cents of the transaction sums.
    int64_t amount = 0;
    wxString debitCredit;
};

void BuildCategories(wxSQLite3Database& db, const ReportRequest& request, ReportData& data) {
    const bool budget = request.kind == ReportKind::BudgetComparison;
    // A budget report takes its rows from the budget lines, so labels without rows in the period
    // are asked for only in the category report.
    std::vector<Group> groups = ReadGroups(db, "Mouvements", "Categorie", request, !budget);
    std::unordered_map<wxString, BudgetLine, WxStringHash> budgetLines;
    std::vector<wxString> labels;
    if (budget) {
        wxSQLite3Statement lines = db.PrepareStatement(
            "SELECT Categorie, Montant, DebitCredit FROM Budget WHERE Compte = ? ORDER BY Categorie");
        lines.Bind(1, request.budgetAccount);
        wxSQLite3ResultSet rows = lines.ExecuteQuery();
        while (rows.NextRow()) {
            const wxString category = rows.GetAsString(0);
            // emplace leaves an existing entry alone: several lines of one category add up their
            // amounts but keep the direction of the first.
            auto [line, added] = budgetLines.emplace(category, BudgetLine{0, rows.GetAsString(2)});
            line->second.amount += rows.GetInt64(1).GetValue();
            if (added) labels.push_back(category);
        }
        // Pending rows are added to the posted ones only for the budget comparison, as
        // FillReportDetail does with includePending.
        const std::vector<Group> pending = ReadGroups(db, "MouvementsEnAttente", "Categorie", request, false);
        groups.insert(groups.end(), pending.begin(), pending.end());
    } else {
        // A chosen sub-category brings its main row, which then carries only what was chosen.
        LabelIndex seen;
        std::vector<Group> chosenGroups;
        for (const Group& g : groups) {
            bool chosen = request.categories.empty();
            for (const CategoryChoice& choice : request.categories)
                chosen = chosen || CategoryMatches(choice, g.label);
            if (!chosen) continue;
            chosenGroups.push_back(g);
            if (seen.emplace(g.label, 0).second) labels.push_back(g.label);
        }
        // Dropping the groups that were not chosen keeps them out of the main row too, since
        // AccumulateCategoryGroups adds every sub-category it is given to its main.
        groups.swap(chosenGroups);
    }
    // The row layout must be final before the maps below are built, because they store row
    // positions.
    BuildCategoryRows(labels, !budget, data);

    LabelIndex rowOf, mainOf;
    for (size_t i = 0; i < data.rows.size(); ++i)
        rowOf[data.rows[i]] = i;
    for (size_t i = 0; i < data.mainRows.size(); ++i)
        mainOf[data.mainRows[i]] = i;
    SizeMatrix(data.categoryAmounts, data.rows.size());
    SizeMatrix(data.mainCategoryAmounts, data.mainRows.size());
    AccumulateCategoryGroups(groups, rowOf, mainOf, data);
    SumPeriodColumn(data.categoryAmounts, data);
    SumPeriodColumn(data.mainCategoryAmounts, data);
    // Main rows already contain their sub-categories, so adding the other rows as well would count
    // those amounts twice.
    for (size_t main : data.mainRowIndex)
        for (int c = 0; c < kReportColumns; ++c)
            data.categoryTotals[c] += data.categoryAmounts[c][main];

    if (!budget) return;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        // Each row of a budget report comes from a budget line, so this look-up finds an existing
        // entry.
        const BudgetLine& line = budgetLines[data.rows[i]];
        // For example, -12599 cents become -125. Against a budget amount of -130, the margin is 5.
        const int64_t actual = data.categoryAmounts[0][i] / 100; // truncated towards zero
        data.budgetAmounts.push_back(line.amount);
        data.budgetMargins.push_back(actual - line.amount);
        // The totals below use main rows only, whose actual amounts include the sub-categories.
        if (IsSubCategory(data.rows[i])) continue;
        // The expenditure total has its sign turned: a debit line of -130 raises it by 130, while
        // a "C" line is added as it stands.
        if (line.amount != 0) {
            if (line.debitCredit == "C")
                data.budgetReceiptTotal += line.amount;
            else
                data.budgetExpenditureTotal -= line.amount;
        }
        data.budgetMarginTotal += actual - line.amount;
    }
}

wxString DetailBound(int year, int month, bool end) {
    return MonthBound(year, month, end);
}

} // namespace

CategoryChoice ParseCategoryChoice(const wxString& text) {
    if (text.EndsWith("%")) return CategoryChoice{text.Left(text.length() - 1), true};
    return CategoryChoice{text, false};
}

// The added ":" keeps "Auto" from matching "Autoroute" while "Auto:Fuel" still matches.
bool CategoryMatches(const CategoryChoice& choice, const wxString& category) {
    if (category == choice.name) return true;
    return choice.withSubCategories && category.StartsWith(choice.name + ":");
}

// Names are compared exactly, so both the translated and the stored spelling are listed. Where a
// translation equals its source the name appears twice, which NOT IN tolerates.
std::vector<wxString> DefaultExcludedCategories() {
    return {_("Totals"),          _("Account to account transfer"),
            _("Update value"),    "Update value",
            _("Year-end value"),  "Year-end value",
            _("Loan management"), "Grouped debits",
            "Grouped credits"};
}

// Index 0 stands for the period column, so the k-th month of the exercise is at index k. A start
// in July gives 0, 7, 8, ... 12, 1, ... 6.
std::vector<int> ReportMonthOrderFor(int startMonth) {
    std::vector<int> order{0};
    for (int k = 0; k < 12; ++k)
        order.push_back((startMonth - 1 + k) % 12 + 1);
    return order;
}

ReportData BuildReportData(wxSQLite3Database& db, const ReportRequest& request) {
    ReportData data;
    data.kind = request.kind;
    data.calendarExercise = request.startMonth == 1 && request.endMonth == 12;
    // July 2023 to June 2024 gives 12 + 6 - 7 + 1 = 12. The clamp keeps SumPeriodColumn within the
    // 13 entries of monthOrder, whatever years the request holds.
    data.periodMonths =
        (request.endYear - request.startYear) * 12 + request.endMonth - request.startMonth + 1;
    data.periodMonths = std::clamp(data.periodMonths, 1, 12);
    data.monthOrder = ReportMonthOrderFor(request.startMonth);
    if (request.kind == ReportKind::ByThirdParties)
        BuildThirdParties(db, request, data);
    else
        BuildCategories(db, request, data);
    return data;
}

// The request must be the one the report was built from, since its accounts, exclusions and period
// are copied to make the selection match the clicked sum.
ReportDetailCriteria FillReportDetail(const ReportRequest& request, int month, const wxString& rowText) {
    ReportDetailCriteria criteria;
    criteria.accounts = request.accounts;
    criteria.excludedCategories = request.excludedCategories;
    criteria.includePending = request.kind == ReportKind::BudgetComparison;
    criteria.elementName = rowText;
    criteria.month = month;
    if (request.kind == ReportKind::ByThirdParties) {
        criteria.byThirdParty = true;
        criteria.thirdParty = rowText;
    } else {
        // A main row also sums its sub-categories, so its detail has to include them; a
        // sub-category row stands for itself alone.
        criteria.category = CategoryChoice{rowText, !IsSubCategory(rowText)};
    }
    if (month == 0) {
        criteria.fromDate = DetailBound(request.startYear, request.startMonth, false);
        criteria.toDate = DetailBound(request.endYear, request.endMonth, true);
    } else {
        // The exercise's own calendar year of that month, also when an older year is open.
        const int year = month > request.endMonth ? request.startYear : request.endYear;
        // In an exercise from July 2023 to June 2024, September comes after the end month 6 and
        // falls in 2023, while March falls in 2024. With an end month of 12 the end year applies
        // to all months.
        criteria.yearText = wxString::Format("%d", year);
        criteria.fromDate = DetailBound(year, month, false);
        criteria.toDate = DetailBound(year, month, true);
    }
    return criteria;
}

// In English, the element "Auto", the period "March" and the accounts A and B give "Transaction
// details for 'Auto' during March for account 'A, B'".
wxString ReportDetailHeading(const ReportDetailCriteria& criteria, const wxString& periodName) {
    // The row as the report shows it: the pattern that also selects a main category's
    // sub-categories is the query's business, not the reader's.
    const wxString element = criteria.byThirdParty ? criteria.thirdParty : criteria.elementName;
    wxString accounts;
    if (criteria.accounts.empty()) {
        accounts = _("for all accounts");
    } else {
        wxString names;
        for (const wxString& a : criteria.accounts)
            names += (names.empty() ? "" : ", ") + a;
        accounts = _("for account '*'");
        // The false argument replaces only the first "*", the one in the translated pattern.
        accounts.Replace("*", names, false);
    }
    // One pass, so that a name holding "$" or "?" stays as it is.
    const wxString pattern = _("Transaction details for '*' during $ ?");
    wxString heading;
    for (wxUniChar c : pattern) {
        if (c == '*')
            heading += element;
        else if (c == '$')
            heading += periodName;
        else if (c == '?')
            heading += accounts;
        else
            heading += c;
    }
    return heading;
}

// `columns` becomes part of the SQL text for both tables, so its names must exist in each and it
// may hold no placeholder, as values has no entry for it.
ReportDetailStatement ReportDetailSelect(const ReportDetailCriteria& criteria, const wxString& columns) {
    // Built once per table, because the counting and exclusion conditions refer to the table by
    // name.
    const auto whereIn = [&criteria](const wxString& table) {
        Clause where;
        where.And(ReportCountedRows(table));
        if (!criteria.fromDate.empty()) {
            where.And("DateOperation >= ?");
            where.values.push_back(criteria.fromDate);
        }
        if (!criteria.toDate.empty()) {
            where.And("DateOperation <= ?");
            where.values.push_back(criteria.toDate);
        }
        where.In("Compte", criteria.accounts);
        where.ExcludeCategories(criteria.excludedCategories, table);
        // The third-party and category filters exclude each other; a row of the report belongs to
        // one or the other.
        if (criteria.byThirdParty) {
            // The report puts the rows without a third party on the row of the empty name.
            where.And("IFNULL(Tier, '') = ?");
            where.values.push_back(criteria.thirdParty);
        } else if (criteria.category.withSubCategories) {
            // "Main" itself or "Main:..." (":" + 1 is ";"), compared as stored: case kept, no wildcard.
            where.And("(Categorie = ? OR (Categorie >= ? AND Categorie < ?))");
            where.values.push_back(criteria.category.name);
            where.values.push_back(criteria.category.name + ":");
            where.values.push_back(criteria.category.name + ";");
        } else {
            where.And("Categorie = ?");
            where.values.push_back(criteria.category.name);
        }
        if (!criteria.direction.empty()) {
            where.And("DebitCredit = ?");
            where.values.push_back(criteria.direction);
        }
        return where;
    };
    ReportDetailStatement statement;
    const Clause posted = whereIn("Mouvements");
    statement.sql = "SELECT " + columns + " FROM Mouvements WHERE " + posted.sql;
    statement.values = posted.values;
    // UNION ALL keeps rows that look alike, which a plain UNION would merge and so lose from the
    // list. The pending values follow the posted ones, as their placeholders do.
    if (criteria.includePending) {
        const Clause pending = whereIn("MouvementsEnAttente");
        statement.sql += " UNION ALL SELECT " + columns + " FROM MouvementsEnAttente WHERE " + pending.sql;
        statement.values.insert(statement.values.end(), pending.values.begin(), pending.values.end());
    }
    return statement;
}

std::vector<long long> ReadReportDetailOrdinals(wxSQLite3Database& db, const ReportDetailCriteria& criteria) {
    const ReportDetailStatement select = ReportDetailSelect(criteria, "Ordinal, DateOperation, Montant");
    // Positions 2, 3 and 1 are date, amount and ordinal. The sort covers the whole union, and the
    // ordinal settles the order of rows with equal date and amount.
    wxSQLite3Statement statement = db.PrepareStatement(select.sql + " ORDER BY 2, 3, 1");
    BindAll(statement, select.values);
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    std::vector<long long> ordinals;
    while (rows.NextRow())
        ordinals.push_back(rows.GetInt64(0).GetValue());
    return ordinals;
}
