// Budgets: the lines of table Budget, one per category and account, in signed whole currency units
// (negative for an expenditure). A main category's line stands for its whole group and follows the
// signed sum of its sub lines. Every write here is one transaction; a failure leaves the table as it
// was and reaches the caller as wxSQLite3Exception.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

class wxSQLite3Database;

struct BudgetLine {
    wxString category;  // "Main" or "Main:Sub"
    int64_t amount = 0; // signed whole units
    wxString direction; // "D" or "C" (an older line may hold anything else: it counts as a receipt)
};

// The categories that are no income or expense: transfers, value updates, loan management and the
// totals of composite groups.
std::vector<wxString> BudgetExcludedCategories();

// The budget's lines of one account, by category.
std::vector<BudgetLine> ReadBudgetLines(wxSQLite3Database& db, const wxString& account);
// The distinct accounts that own lines, an empty one included; empty when there is no table.
std::vector<wxString> ReadBudgetAccounts(wxSQLite3Database& db);
bool HasBudgetLines(wxSQLite3Database& db);
// The accounts a budget is made for: the "Checking" accounts and the association's "Checking Pro"
// ones, by name.
std::vector<wxString> ReadBudgetableAccounts(wxSQLite3Database& db);

// The questions the creation commands ask before they touch an account's budget.
class BudgetQuestions {
public:
    virtual ~BudgetQuestions() = default;
    // "Generate the budget for *?" (no line yet) or "A budget for * already exists. Replace it?".
    virtual bool ConfirmNewBudget(const wxString& account, bool replacing) = 0;
};

// An empty budget for the account after the question: the table is created when missing, the
// account's lines are deleted. False (nothing changed, no transaction left open) when the user
// declined.
bool CreateEmptyBudget(wxSQLite3Database& db, const wxString& account, BudgetQuestions& questions);

enum class BudgetDerivation { Created, Declined, Failed };
// Replaces the account's budget with one line per category of last year's transactions of that
// account (transfers and such left out): a main category's line holds its group's total, "C" when
// above zero, "D" otherwise; a sub line takes its main category's direction and its own magnitude.
// Cents are dropped. The previous year's file is opened read-only and never created; a missing or
// damaged file, or one without Mouvements, gives Failed with the budget as it was.
BudgetDerivation DeriveBudgetFromLastYear(wxSQLite3Database& db, const wxString& previousYearFile,
                                          const wxString& account, BudgetQuestions& questions,
                                          wxString* error = nullptr);

// One row of the budget editor's grid: each main line followed by its own sub lines; a sub line
// whose main line is missing stands at the main level with its whole path.
struct BudgetGridRow {
    wxString category;    // the stored category
    wxString text;        // what column 0 shows
    bool subLine = false; // shown indented under its main line
    int64_t magnitude = 0;
    wxString direction;
    bool expenditure() const { return direction == "D"; }
};
struct BudgetGrid {
    std::vector<BudgetGridRow> rows;
    int64_t expenditureTotal = 0; // over the rows at the main level
    int64_t receiptTotal = 0;
};
BudgetGrid BuildBudgetGrid(const std::vector<BudgetLine>& lines, const wxString& indent);

enum class BudgetAddResult { Added, AlreadyPresent };
// Adds a line for the category. A sub-category brings its main line when the budget has none;
// otherwise the main line becomes the signed sum of its sub lines.
BudgetAddResult AddBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category,
                              int64_t amount, const wxString& direction);
// Sets a line's amount and direction; a sub line moves its main line by the signed difference.
void ChangeBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category,
                      int64_t amount, const wxString& direction);
// Deletes a main line with its whole group, or a sub line, moving its main line by its amount.
void DeleteBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category);

// The budget line editor's amount: digits only, not empty, at most 2147483647.
bool ParseBudgetAmount(const wxString& text, int64_t& value);
