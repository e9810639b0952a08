/*
 * Keeps yearly budgets in the Budget table, one line per account and category, and arranges them
 * for display. A budget starts empty or is derived from last year's transactions; single lines are
 * then added, changed or deleted, each edit inside one WriteTransaction that also adjusts the main
 * category's line. Amounts are signed, and a main line's direction is derived from its sign. Names
 * of the form "Main:Sub" link a sub-category to its main line; no other link is stored.
 * BuildBudgetGrid only reads the lines it is given.
 */
#include "reports/Budget.h"
#include "common/DatabaseOpening.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"
#include "reports/ReportEngine.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// The largest signed 32-bit value; ParseBudgetAmount refuses anything above it.
constexpr int64_t kMaxBudgetAmount = 2147483647;

// A sub-category has a ":" after at least one character; ":X" names a main category.
bool IsSubCategory(const wxString& category) {
    const int colon = category.Find(':');
    return colon != wxNOT_FOUND && colon > 0;
}
// Cuts at the first colon: "Car:Fuel:Diesel" belongs to "Car", while "Car" and ":X" are returned
// unchanged.
wxString MainOf(const wxString& category) {
    return IsSubCategory(category) ? category.BeforeFirst(':') : category;
}

// Zero counts as "D", so a main line whose sub-lines cancel out becomes an expenditure of 0.
wxString GroupDirection(int64_t amount) {
    return amount > 0 ? "C" : "D";
}

void EnsureBudgetTable(wxSQLite3Database& db) {
    if (!TableExists(db, "Budget"))
        db.ExecuteUpdate(
            "CREATE TABLE Budget (Categorie TEXT, Montant INT, DebitCredit TEXT, Compte TEXT DEFAULT '')");
}

// Returns false and leaves the line untouched when the account has no such category.
bool ReadLine(wxSQLite3Database& db, const wxString& account, const wxString& category, BudgetLine& line) {
    wxSQLite3Statement st = db.PrepareStatement(
        "SELECT Categorie, Montant, DebitCredit FROM Budget WHERE Categorie = ? AND Compte = ?");
    st.Bind(1, category);
    st.Bind(2, account);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    if (!rows.NextRow()) return false;
    line.category = rows.GetAsString(0);
    line.amount = rows.GetInt64(1).GetValue();
    line.direction = rows.GetAsString(2);
    return true;
}

void InsertLine(wxSQLite3Database& db, const wxString& account, const BudgetLine& line) {
    wxSQLite3Statement st = db.PrepareStatement(
        "INSERT INTO Budget (Categorie, Montant, DebitCredit, Compte) VALUES (?, ?, ?, ?)");
    st.Bind(1, line.category);
    st.Bind(2, wxLongLong(line.amount));
    st.Bind(3, line.direction);
    st.Bind(4, account);
    st.ExecuteUpdate();
}

// Matches on category and account; if there is no such line, nothing is changed and no row is
// created.
void UpdateLine(wxSQLite3Database& db, const wxString& account, const BudgetLine& line) {
    wxSQLite3Statement st = db.PrepareStatement(
        "UPDATE Budget SET Montant = ?, DebitCredit = ? WHERE Categorie = ? AND Compte = ?");
    st.Bind(1, wxLongLong(line.amount));
    st.Bind(2, line.direction);
    st.Bind(3, line.category);
    st.Bind(4, account);
    st.ExecuteUpdate();
}

void DeleteExactLine(wxSQLite3Database& db, const wxString& account, const wxString& category) {
    wxSQLite3Statement st = db.PrepareStatement("DELETE FROM Budget WHERE Categorie = ? AND Compte = ?");
    st.Bind(1, category);
    st.Bind(2, account);
    st.ExecuteUpdate();
}

// The question, then the account's lines gone; inside the caller's transaction.
bool ClearForNewBudget(wxSQLite3Database& db, const wxString& account, BudgetQuestions& questions) {
    // Without the table there is nothing to replace, so it is created and the user is not asked.
    if (!TableExists(db, "Budget")) {
        EnsureBudgetTable(db);
        return true;
    }
    wxSQLite3Statement st = db.PrepareStatement("SELECT 1 FROM Budget WHERE Compte = ? LIMIT 1");
    st.Bind(1, account);
    // Tells the question whether existing lines would be lost. It is asked in either case, and a
    // refusal returns before anything is deleted.
    const bool replacing = st.ExecuteQuery().NextRow();
    if (!questions.ConfirmNewBudget(account, replacing)) return false;
    wxSQLite3Statement del = db.PrepareStatement("DELETE FROM Budget WHERE Compte = ?");
    del.Bind(1, account);
    del.ExecuteUpdate();
    return true;
}

// Last year's signed totals in cents by category: the rows a report counts, the excluded
// categories left out.
std::map<wxString, int64_t> ReadLastYearTotals(wxSQLite3Database& previous, const wxString& account) {
    const std::vector<wxString> excluded = BudgetExcludedCategories();
    // The sign comes from DebitCredit alone: a 'D' row stored as 1250 or as -1250 counts as -1250,
    // and any other row counts as positive.
    wxSQLite3Statement st = previous.PrepareStatement(
        "SELECT Categorie, SUM(CASE WHEN DebitCredit = 'D' THEN -ABS(CAST(Montant AS INTEGER)) "
        "ELSE ABS(CAST(Montant AS INTEGER)) END) FROM Mouvements WHERE Compte = ? AND " +
        ReportCountedRows("Mouvements") + " AND " +
        CategoryNotExcludedCondition(excluded.size(), "Mouvements") + " GROUP BY Categorie");
    st.Bind(1, account);
    // Parameter 1 is the account, so the excluded names start at 2. Their number must match the
    // size given to CategoryNotExcludedCondition.
    for (size_t i = 0; i < excluded.size(); ++i)
        st.Bind(2 + static_cast<int>(i), excluded[i]);
    std::map<wxString, int64_t> totals;
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    while (rows.NextRow())
        totals[rows.GetAsString(0)] += rows.GetInt64(1).GetValue();
    return totals;
}

// Turns cents into whole-unit budget lines. With "Car" at -5000 and "Car:Fuel" at -12050, the
// group "Car" sums to -17050 and gives a "D" line of -170, and "Car:Fuel" gives -120. A main line
// is made even if only its sub-categories had transactions.
std::vector<BudgetLine> LinesFromTotals(const std::map<wxString, int64_t>& own) {
    // A main category's total holds its own rows and all its sub-categories'.
    std::map<wxString, int64_t> groups;
    for (const auto& [category, cents] : own) {
        groups[MainOf(category)] += cents;
        // The 0 merely gives the sub-category an entry of its own; its amount is read from the
        // original totals further down.
        if (IsSubCategory(category)) groups.emplace(category, 0);
    }
    std::vector<BudgetLine> lines;
    for (const auto& [category, ignored] : groups) {
        BudgetLine line;
        line.category = category;
        int64_t cents = 0;
        if (IsSubCategory(category)) {
            // A sub-line takes the direction of its main total, not that of its own amount. The
            // lookup adds no key during the loop, because the first loop entered every main
            // category.
            line.direction = GroupDirection(groups[MainOf(category)]);
            const auto it = own.find(category);
            cents = it == own.end() ? 0 : it->second;
        } else {
            cents = groups[category];
            line.direction = GroupDirection(cents);
        }
        // The division drops the remaining cents: 199 becomes 1, and anything under 100 becomes 0.
        const int64_t units = std::llabs(cents) / 100;
        line.amount = line.direction == "D" ? -units : units;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<wxString> BudgetExcludedCategories() {
    std::vector<wxString> excluded = DefaultExcludedCategories();
    // Translated at each call, so the name compared with the stored categories is the one in the
    // current language.
    excluded.push_back(_("Loan acct to current acct"));
    return excluded;
}

std::vector<BudgetLine> ReadBudgetLines(wxSQLite3Database& db, const wxString& account) {
    std::vector<BudgetLine> lines;
    if (!TableExists(db, "Budget")) return lines;
    wxSQLite3Statement st = db.PrepareStatement(
        "SELECT Categorie, Montant, DebitCredit FROM Budget WHERE Compte = ? ORDER BY Categorie");
    st.Bind(1, account);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    while (rows.NextRow())
        lines.push_back({rows.GetAsString(0), rows.GetInt64(1).GetValue(), rows.GetAsString(2)});
    return lines;
}

std::vector<wxString> ReadBudgetAccounts(wxSQLite3Database& db) {
    std::vector<wxString> accounts;
    if (!TableExists(db, "Budget")) return accounts;
    // NULL is turned into '' before DISTINCT, so lines without an account appear as a single empty
    // name.
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT DISTINCT IFNULL(Compte, '') FROM Budget ORDER BY 1");
    while (rows.NextRow())
        accounts.push_back(rows.GetAsString(0));
    return accounts;
}

bool HasBudgetLines(wxSQLite3Database& db) {
    // The table is tested first because the query would throw on a missing one.
    return TableExists(db, "Budget") && db.ExecuteScalar("SELECT EXISTS (SELECT 1 FROM Budget)") != 0;
}

std::vector<wxString> ReadBudgetableAccounts(wxSQLite3Database& db) {
    std::vector<wxString> accounts;
    wxSQLite3ResultSet rs =
        db.ExecuteQuery("SELECT Compte FROM ComptesCourants WHERE Type IN ('Checking', 'Checking Pro') "
                        "ORDER BY Compte");
    while (rs.NextRow())
        accounts.push_back(rs.GetAsString(0));
    return accounts;
}

bool CreateEmptyBudget(wxSQLite3Database& db, const wxString& account, BudgetQuestions& questions) {
    WriteTransaction transaction(db);
    // A refusal returns before Commit. Database errors are not caught here and reach the caller.
    if (!ClearForNewBudget(db, account, questions)) return false;
    transaction.Commit();
    return true;
}

// Last year's totals are read in full before the current database is touched, so an unreadable
// file neither raises the question nor alters the present budget. On Failed, error receives the
// missing file's path or the SQLite message, and it may be null; Declined leaves it unset.
BudgetDerivation DeriveBudgetFromLastYear(wxSQLite3Database& db, const wxString& previousYearFile,
                                          const wxString& account, BudgetQuestions& questions,
                                          wxString* error) {
    std::vector<BudgetLine> lines;
    try {
        if (!wxFileName::FileExists(previousYearFile)) {
            if (error) *error = previousYearFile;
            return BudgetDerivation::Failed;
        }
        wxSQLite3Database previous;
        OpenDatabase(previous, previousYearFile, WXSQLITE_OPEN_READONLY);
        lines = LinesFromTotals(ReadLastYearTotals(previous, account));
    } catch (const wxSQLite3Exception& e) {
        if (error) *error = e.GetMessage();
        return BudgetDerivation::Failed;
    }
    try {
        // Clearing and inserting share one transaction, so the old lines are not given up unless
        // all the new ones are written.
        WriteTransaction transaction(db);
        if (!ClearForNewBudget(db, account, questions)) return BudgetDerivation::Declined;
        for (const BudgetLine& line : lines)
            InsertLine(db, account, line);
        transaction.Commit();
    } catch (const wxSQLite3Exception& e) {
        if (error) *error = e.GetMessage();
        return BudgetDerivation::Failed;
    }
    return BudgetDerivation::Created;
}

BudgetGrid BuildBudgetGrid(const std::vector<BudgetLine>& lines, const wxString& indent) {
    // The pointers refer to elements of the caller's vector, which stays unchanged while the grid
    // is built.
    std::map<wxString, std::vector<const BudgetLine*>> subsOf;
    for (const BudgetLine& line : lines)
        if (IsSubCategory(line.category)) subsOf[MainOf(line.category)].push_back(&line);
    // Collected before any row is made, so that a sub-line is recognised as belonging to a main
    // line wherever that line stands in the input.
    std::map<wxString, bool> hasMain;
    for (const BudgetLine& line : lines)
        if (!IsSubCategory(line.category)) hasMain[line.category] = true;

    BudgetGrid grid;
    auto addRow = [&grid](const BudgetLine& line, const wxString& text, bool sub) {
        BudgetGridRow row;
        row.category = line.category;
        row.text = text;
        row.subLine = sub;
        row.magnitude = std::llabs(line.amount);
        row.direction = line.direction;
        // Sub-lines are left out of the totals because their amounts are already part of the main
        // line. A sub-category without a main line is passed in as a main row and so does count.
        if (!sub) (row.expenditure() ? grid.expenditureTotal : grid.receiptTotal) += row.magnitude;
        grid.rows.push_back(row);
    };
    for (const BudgetLine& line : lines) {
        if (IsSubCategory(line.category)) {
            // Under its main line, added with it; without one it stands on its own.
            if (!hasMain.count(MainOf(line.category))) addRow(line, line.category, false);
            continue;
        }
        addRow(line, line.category, false);
        // "Car:Fuel" is shown under "Car" as the indent followed by "Fuel"; the full name stays in
        // row.category.
        for (const BudgetLine* sub : subsOf[line.category])
            addRow(*sub, indent + sub->category.AfterFirst(':'), true);
    }
    return grid;
}

// Adding a sub-category also sets its main line. If there is none, one is created with the same
// amount; otherwise its amount is replaced by the sum of all its sub-lines. With "Car" at -500,
// adding "Car:Fuel" at -120 makes "Car" -120, and then "Car:Tax" at -80 makes it -200.
BudgetAddResult AddBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category,
                              int64_t amount, const wxString& direction) {
    WriteTransaction transaction(db);
    EnsureBudgetTable(db);
    BudgetLine existing;
    if (ReadLine(db, account, category, existing)) return BudgetAddResult::AlreadyPresent;
    InsertLine(db, account, {category, amount, direction});
    if (IsSubCategory(category)) {
        const wxString main = MainOf(category);
        BudgetLine mainLine;
        if (!ReadLine(db, account, main, mainLine)) {
            InsertLine(db, account, {main, amount, GroupDirection(amount)});
        } else {
            int64_t sum = 0;
            // The new line was inserted above, so this sum already includes it.
            for (const BudgetLine& line : ReadBudgetLines(db, account))
                if (IsSubCategory(line.category) && MainOf(line.category) == main) sum += line.amount;
            UpdateLine(db, account, {main, sum, GroupDirection(sum)});
        }
    }
    transaction.Commit();
    return BudgetAddResult::Added;
}

void ChangeBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category,
                      int64_t amount, const wxString& direction) {
    WriteTransaction transaction(db);
    BudgetLine old;
    // The old amount has to be read before the update overwrites it, as the main line is corrected
    // by the difference.
    const bool found = ReadLine(db, account, category, old);
    UpdateLine(db, account, {category, amount, direction});
    BudgetLine mainLine;
    if (found && IsSubCategory(category) && ReadLine(db, account, MainOf(category), mainLine)) {
        // Shifting by the difference keeps whatever else the main line holds: if a sub-line goes
        // from -120 to -150, a main line of -200 becomes -230.
        mainLine.amount += amount - old.amount;
        mainLine.direction = GroupDirection(mainLine.amount);
        UpdateLine(db, account, mainLine);
    }
    transaction.Commit();
}

void DeleteBudgetLine(wxSQLite3Database& db, const wxString& account, const wxString& category) {
    WriteTransaction transaction(db);
    if (!IsSubCategory(category)) {
        // Removes the main line and its sub-lines: "Car" also takes "Car:Fuel" but not "Cargo".
        // Comparing with substr instead of LIKE keeps "%" and "_" in a name from acting as
        // wildcards.
        wxSQLite3Statement st =
            db.PrepareStatement("DELETE FROM Budget WHERE Compte = ?1 AND (Categorie = ?2 OR "
                                "substr(Categorie, 1, length(?2) + 1) = ?2 || ':')");
        st.Bind(1, account);
        st.Bind(2, category);
        st.ExecuteUpdate();
    } else {
        BudgetLine sub, mainLine;
        // The main line gives up the sub-line's amount, which must be read before the deletion.
        // The main line itself stays, even at 0.
        if (ReadLine(db, account, category, sub) && ReadLine(db, account, MainOf(category), mainLine)) {
            mainLine.amount -= sub.amount;
            mainLine.direction = GroupDirection(mainLine.amount);
            UpdateLine(db, account, mainLine);
        }
        DeleteExactLine(db, account, category);
    }
    transaction.Commit();
}

// Accepts digits only, so a sign, a space or a decimal separator makes it fail, while "007" gives
// 7. On failure value keeps its former content.
bool ParseBudgetAmount(const wxString& text, int64_t& value) {
    if (text.empty()) return false;
    int64_t parsed = 0;
    for (const wxUniChar c : text) {
        if (c < '0' || c > '9') return false;
        parsed = parsed * 10 + (c.GetValue() - '0');
        // Checked after each digit, so parsed is within the limit before the next multiplication
        // and a long input cannot overflow the 64-bit value.
        if (parsed > kMaxBudgetAmount) return false;
    }
    value = parsed;
    return true;
}
