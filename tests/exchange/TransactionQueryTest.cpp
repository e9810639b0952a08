#include "exchange/TransactionQuery.h"

#include "statement/StatementModel.h"
#include "statement/StatementRows.h"
#include "common/ListColumnLayouts.h"

#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/StatementBook.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

MovementRow Row(long long ordinal, const wxString& date, const wxString& tier, long long cents,
                const wxString& mark = wxString(), const wxString& note = wxString(),
                const wxString& account = "Checking", const wxString& category = "Food",
                const wxString& dc = "D") {
    MovementRow row = Movement(ordinal, account, date, cents, dc, note);
    row.tier = tier;
    row.rapprochement = mark;
    row.categorie = category;
    return row;
}

// The most memory a result of `rows` rows of under 40 bytes of texts each keeps: twice what they
// need, and a page of texts for each part read side by side (texts are kept in whole pages, the last
// one of a part partly filled).
size_t RoomOfRowsAtMost(size_t rows) {
    return 2 * rows * (sizeof(QueryRow) + 40) + QueryReadingThreads() * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

std::vector<long long> Ordinals(const QueryResult& result) {
    std::vector<long long> ordinals;
    for (const QueryRow& r : result.rows)
        ordinals.push_back(r.ordinal);
    return ordinals;
}

// A new yearly file at `path` holding `count` debits of the year numbered from year * 10000 + 1, the
// i-th of i cents, at a date and with a shop and a receipt that vary with i.
void MakeYearOfShopRows(const wxString& path, int year, int count) {
    MakeYearDatabase(path);
    if (count <= 0) return;
    wxSQLite3Database db;
    db.Open(path);
    wxSQLite3Statement insert = db.PrepareStatement(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Tier, "
        "DebitCredit, Montant, Categorie, Note) SELECT ? * 10000 + i, 'Checking', "
        "printf('%d-%02d-%02d', ?, i % 12 + 1, i % 28 + 1), '', 'Shop ' || (i % 7), 'D', i, 'Food', "
        "'Receipt ' || i FROM n");
    insert.Bind(1, count);
    insert.Bind(2, year);
    insert.Bind(3, year);
    insert.ExecuteUpdate();
}

class TransactionQueryTest : public ::testing::Test {
protected:
    TempDataFolder temp;
    wxString year2023 = temp.Path("Qx2023.db");

    void SetUp() override {
        MakeYearDatabase(year2023);
        wxSQLite3Database db;
        db.Open(year2023);
        const std::vector<MovementRow> rows = {
            Row(1, "2023-03-01", "Bakery", 500, "r"),
            Row(2, "2023-03-31", "Bakery", 700, "R", "Rent of March"),
            Row(3, "2023-03-15", "Bakery", 300, ""),
            Row(4, "2023-02-28", "Bakery", 400, "R"),
            Row(5, "2023-04-01", "Bakery", 900, "r"),
            Row(6, "2023-03-10", "O'Brien", 10001, "r", "10% off; paid"),
            Row(7, "2023-12-31", wxString::FromUTF8("Prêt"), 10000, "", "ratatouille",
                wxString::FromUTF8("Prêt d'Anna"), "Home:Rent", "C"),
            Row(8, "2023-01-05", "Grocer", 2500, "", "rest", "Checking", "Home"),
        };
        for (const MovementRow& r : rows)
            AddMovement(db, MovementTable::Posted, r);
    }

    QueryResult Run(const QueryCriteria& c) {
        QueryResult result = RunTransactionQuery({year2023}, c);
        EXPECT_TRUE(result.ok) << result.error;
        return result;
    }
};

TEST_F(TransactionQueryTest, ThirdPartyReconciledInMonthInDateOrder) {
    QueryCriteria c;
    c.thirdParties = {"Bakery"};
    c.reconciliation = QueryReconciliation::Yes;
    std::tie(c.startIso, c.endIso) = QueryMonthPeriod("2023", 3, 2023, 2023, 1, 12);
    EXPECT_EQ(c.startIso, "2023-03-01");
    EXPECT_EQ(c.endIso, "2023-03-31");
    QueryResult r = Run(c);
    EXPECT_EQ(Ordinals(r), (std::vector<long long>{1, 2}));
    EXPECT_EQ(r.debitCents, 1200);
    EXPECT_EQ(r.creditCents, 0);

    // "All" of a calendar year is the whole file; "No" keeps unmarked rows.
    std::tie(c.startIso, c.endIso) = QueryMonthPeriod("2023", 0, 2023, 2023, 1, 12);
    EXPECT_TRUE(c.startIso.empty());
    c.reconciliation = QueryReconciliation::No;
    EXPECT_EQ(Ordinals(Run(c)), (std::vector<long long>{3}));

    // December ends on the 31st, inclusive.
    c = QueryCriteria();
    std::tie(c.startIso, c.endIso) = QueryMonthPeriod("2023", 12, 2023, 2023, 1, 12);
    EXPECT_EQ(Ordinals(Run(c)), (std::vector<long long>{7}));
}

// A composite is counted once, through its items: its group row is listed beside them but set
// aside, on either side; a recorded value is listed as the value and counted in no total.
TEST_F(TransactionQueryTest, ACompositeCountsOnceAndARecordedValueNotAtAll) {
    wxSQLite3Database db;
    db.Open(year2023);
    auto add = [&](long long ordinal, const wxString& category, long long cents, const wxString& dc,
                   const wxString& nature, const wxString& instrument = "Check") {
        MovementRow row = Row(ordinal, "2023-06-10", "Shop", cents, "", "G" + wxString::Format("%lld", ordinal / 10),
                              "Checking", category, dc);
        row.nature = nature;
        row.instrument = instrument;
        AddMovement(db, MovementTable::Posted, row);
    };
    add(20, "Grouped debits", 3000, "D", "Global");
    add(21, "Food", 1000, "D", "Detail");
    add(22, "Home", 2000, "D", "Detail");
    add(30, "Grouped credits", 5000, "C", "Global");
    add(31, "Food", 5000, "C", "Detail");
    add(40, "Update value", 150000, "C", "", "Update value");
    QueryCriteria c;
    c.thirdParties = {"Shop"};
    const QueryResult r = Run(c);
    ASSERT_EQ(r.rows.size(), 6u);
    EXPECT_EQ(r.groupRowsAside, 2u);
    EXPECT_EQ(r.CountedRows(), 4u);
    EXPECT_EQ(r.debitCents, 3000);
    EXPECT_EQ(r.creditCents, 5000);
    std::map<long long, bool> aside;
    for (const QueryRow& row : r.rows)
        aside[row.ordinal] = row.groupAside;
    EXPECT_TRUE(aside[20]);
    EXPECT_TRUE(aside[30]);
    EXPECT_FALSE(aside[21] || aside[22] || aside[31] || aside[40]);
    for (size_t i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].ordinal == 40) {
            EXPECT_EQ(QueryRowCell(r.rows, i, 7, 1, true), "1500,00");
            EXPECT_EQ(QueryRowCell(r.rows, i, 6, 1, true), "");
        }
}

// Over several years, the query's totals are the statements' totals: a composite counts once
// (through its items in the query, a split item through itself and not its halves; through its group
// row in the statement), and a group row without
// items (an expense note of an older format, whose items the upgrade could not keep) counts as
// itself in both, listed in the query as any row, not grey.
TEST(TransactionQueryTotals, EqualTheStatementsOverYearsWithGroupRowsWithoutItems) {
    TempDataFolder temp;
    const std::vector<wxString> accounts = {"Checking", "Savings"};
    std::vector<wxString> files;
    long long ordinal = 1;
    for (const char* label : {"2021", "2022", "2023", "2024"}) {
        const wxString path = temp.Path(wxString("Qx") + label + ".db");
        MakeYearDatabase(path);
        files.push_back(path);
        wxSQLite3Database db;
        db.Open(path);
        auto add = [&](const wxString& account, const char* monthDay, long long cents, const wxString& dc,
                       const wxString& category, const wxString& nature, const wxString& note = wxString()) {
            MovementRow row = Row(ordinal++, wxString(label) + "-" + monthDay, "Shop", cents, "", note,
                                  account, category, dc);
            row.nature = nature;
            AddMovement(db, MovementTable::Posted, row);
        };
        add("Checking", "01-10", 1234, "D", "Food", "");
        add("Savings", "02-10", 50000, "C", "Interest", "");
        add("Checking", "03-10", 3000, "D", "Grouped debits", "Global", "G1");
        add("Checking", "03-08", 1000, "D", "Food", "Detail", "G1");
        // An item split between two persons: its money counts once, through the item.
        add("Checking", "03-09", 2000, "D", "Home", "Multi", "G1");
        add("Checking", "03-09", 1000, "D", "Home", "Split", "G1");
        add("Checking", "03-09", 1000, "D", "Home", "Split", "G1");
        add("Savings", "04-10", 7000, "C", "Grouped credits", "Global", "G2");
        add("Savings", "04-09", 7000, "C", "Gifts", "Detail", "G2");
        if (wxString(label) <= "2022") {
            // An old expense note, its items dropped by the upgrade; and its credit counterpart.
            add("Checking", "05-10", 4503, "D", "Grouped debits", "");
            add("Savings", "06-10", 6000, "C", "Grouped credits", "");
            // A group's head stored as such, its items gone (dropped by an upgrade, or deleted): an
            // item of another account under the same reference is none of its items.
            add("Checking", "07-10", 3000, "D", "Grouped debits", "Global", "G3");
            add("Savings", "07-09", 500, "D", "Food", "Detail", "G3");
            add("Savings", "07-10", 500, "D", "Grouped debits", "Global", "G3");
        }
    }

    int64_t statementDebits = 0, statementCredits = 0;
    for (const wxString& path : files) {
        wxSQLite3Database db;
        db.Open(path);
        for (const wxString& account : accounts) {
            StatementModel model;
            model.ShowAccount(account, "Checking", 0);
            StatementFill fill;
            fill.latestDate = "2099-12-31";
            ASSERT_TRUE(model.Fill(db, fill));
            statementDebits += model.DebitTotal();
            statementCredits += model.CreditTotal();
        }
    }
    const QueryResult r = RunTransactionQuery(files, QueryCriteria());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.debitCents, statementDebits);
    EXPECT_EQ(r.creditCents, statementCredits);
    // By hand: each year 12,34 + 10,00 + 20,00 of debits and 500,00 + 70,00 of credits; 2021 and 2022
    // also 45,03 + 30,00 + 5,00 and 60,00.
    EXPECT_EQ(r.debitCents, 4 * (1234 + 3000) + 2 * (4503 + 3000 + 500));
    EXPECT_EQ(r.creditCents, 4 * (50000 + 7000) + 2 * 6000);
    // Every row listed; the group heads with items and the two halves of the split item grey.
    EXPECT_EQ(r.rows.size(), 4u * 9 + 2 * 5);
    EXPECT_EQ(r.groupRowsAside, 4u * 4 + 2 * 1);
    EXPECT_EQ(r.CountedRows(), 4u * 5 + 2 * 4);

    // Asked for the group category alone, the heads are listed without their items: those that have
    // items in their file stay grey, those without count.
    QueryCriteria groups;
    groups.categories = {"Grouped debits"};
    const QueryResult heads = RunTransactionQuery(files, groups);
    ASSERT_TRUE(heads.ok) << heads.error;
    EXPECT_EQ(heads.rows.size(), 4u + 2 * 3);
    EXPECT_EQ(heads.groupRowsAside, 4u + 2 * 1);
    EXPECT_EQ(heads.debitCents, 2 * (4503 + 3000));
}

TEST_F(TransactionQueryTest, EachCriterionBoundAndMatched) {
    struct Case {
        const char* what;
        QueryCriteria criteria;
        std::vector<long long> expected;
    };
    auto with = [](auto set) {
        QueryCriteria c;
        set(c);
        return c;
    };
    const std::vector<Case> cases = {
        {"note in any case", with([](QueryCriteria& c) { c.noteText = "rent"; }), {2}},
        {"star is a wildcard", with([](QueryCriteria& c) { c.noteText = "r*t"; }), {8}},
        {"percent is literal text looked for anywhere",
         with([](QueryCriteria& c) { c.noteText = "10%"; }),
         {6}},
        {"quote in a third party", with([](QueryCriteria& c) { c.thirdParties = {"O'Brien"}; }), {6}},
        {"quote and accent in an account",
         with([](QueryCriteria& c) { c.accounts = {wxString::FromUTF8("Prêt d'Anna")}; }),
         {7}},
        {"a category with its sub-category",
         with([](QueryCriteria& c) {
             c.categories = {"Home", "Home:Rent"};
         }),
         {8, 7}},
        {"amount above 100,00",
         with([](QueryCriteria& c) {
             c.hasAmount = true;
             c.amountOperator = ">";
             c.amountCents = 10000;
         }),
         {6}},
        {"amount equal",
         with([](QueryCriteria& c) {
             c.hasAmount = true;
             c.amountCents = 10000;
         }),
         {7}},
        {"a quote in the note matches nothing and harms nothing",
         with([](QueryCriteria& c) { c.noteText = "1' OR '1'='1"; }),
         {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Ordinals(Run(k.criteria)), k.expected) << k.what;

    // No criterion and no period lists the whole file.
    EXPECT_EQ(Run(QueryCriteria()).rows.size(), 8u);
}

// Each row keeps its own texts, whether they differ from the row before or repeat it (the account,
// the category, the date), accented ones included.
TEST_F(TransactionQueryTest, RowsKeepTheirOwnTexts) {
    {
        wxSQLite3Database db;
        db.Open(year2023);
        AddMovement(db, MovementTable::Posted, Row(9, "2023-03-10", "Grocer", 800, "", "", "Checking", "Home"));
    }
    const QueryResult r = Run(QueryCriteria());
    ASSERT_EQ(r.rows.size(), 9u);
    std::map<long long, std::vector<wxString>> cells;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        std::vector<wxString> c = QueryRowCells(r.rows, i, 0, true);
        cells[r.rows[i].ordinal] = {c[1], c[3], c[5], c[6], c[7], c[8], c[9], c[10]};
    }
    using Cells = std::vector<wxString>;
    EXPECT_EQ(cells[6], (Cells{"2023-03-10", "Checking", "O'Brien", "100,01", "", "r", "Food", "10% off; paid"}));
    EXPECT_EQ(cells[9], (Cells{"2023-03-10", "Checking", "Grocer", "8,00", "", "", "Home", ""}));
    EXPECT_EQ(cells[3], (Cells{"2023-03-15", "Checking", "Bakery", "3,00", "", "", "Food", ""}));
    EXPECT_EQ(cells[7], (Cells{"2023-12-31", wxString::FromUTF8("Prêt d'Anna"), wxString::FromUTF8("Prêt"), "",
                               "100,00", "", "Home:Rent", "ratatouille"}));
    EXPECT_EQ(r.creditCents, 10000);
    EXPECT_EQ(r.debitCents, 500 + 700 + 300 + 400 + 900 + 10001 + 2500 + 800);
}

TEST(QueryAmountTest, OnlyAmountsAreAccepted) {
    const std::vector<std::pair<const char*, long long>> good = {
        {"100,00", 10000}, {"100.5", 10050}, {"1 234,56", 123456}, {"12", 1200}, {",5", 50}};
    for (const auto& g : good) {
        int64_t cents = -1;
        EXPECT_TRUE(ParseQueryAmount(g.first, cents)) << g.first;
        EXPECT_EQ(cents, g.second) << g.first;
    }
    for (const char* bad : {"1' OR '1'='1", "", "-5", "1,234,5", "1,234", "abc", ",", "12e3"}) {
        int64_t cents = 0;
        EXPECT_FALSE(ParseQueryAmount(bad, cents)) << bad;
    }
    QueryCriteria c;
    c.hasAmount = true;
    c.amountOperator = "= 1 OR 1";
    EXPECT_THROW(BuildTransactionQuery(c), std::invalid_argument);
}

TEST(QueryPeriodTest, TwoYearExerciseMonthsAndMonthList) {
    // September to August, labelled 2022-2023.
    auto p = QueryMonthPeriod("2022-2023", 3, 2022, 2023, 9, 8);
    EXPECT_EQ(p, std::make_pair(wxString("2023-03-01"), wxString("2023-03-31")));
    p = QueryMonthPeriod("2022-2023", 10, 2022, 2023, 9, 8);
    EXPECT_EQ(p, std::make_pair(wxString("2022-10-01"), wxString("2022-10-31")));
    p = QueryMonthPeriod("2022-2023", 0, 2022, 2023, 9, 8);
    EXPECT_EQ(p, std::make_pair(wxString("2022-09-01"), wxString("2023-08-31")));
    p = QueryMonthPeriod("2024", 2, 2024, 2024, 1, 12);
    EXPECT_EQ(p.second, "2024-02-29");

    EXPECT_EQ(QueryMonthNumbers(10, 3), (std::vector<int>{10, 11, 12, 1, 2, 3}));
    EXPECT_EQ(QueryMonthNumbers(1, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(QueryMonthNumbers(9, 8).size(), 12u);
    EXPECT_TRUE(QueryMonthNumbers(1, 0).empty());
}

TEST(QueryYearsTest, TwelveYearsReadOnceEachWithoutTheGeneralBaseOrNewFiles) {
    TempDataFolder temp;
    const wxString folder = temp.Root();
    MakeGeneralDatabaseFile(temp.Path("Qx.db"));
    for (int y = 2012; y <= 2023; ++y) {
        MakeYearDatabase(temp.Path(wxString::Format("Qx%d.db", y)));
        wxSQLite3Database db;
        db.Open(temp.Path(wxString::Format("Qx%d.db", y)));
        db.ExecuteUpdate(wxString::Format("INSERT INTO Tiers (Tier) VALUES ('Bakery'), ('Shop%d')", y));
        // Newest years first in the files, so the merge must order them.
        AddMovement(db, MovementTable::Posted,
                    Row(y * 10 + 1, wxString::Format("%d-06-01", y), "Bakery", 100));
        AddMovement(db, MovementTable::Posted,
                    Row(y * 10 + 2, wxString::Format("%d-01-01", y), wxString::Format("Shop%d", y), 250, "",
                        "", "Checking", "Food", "C"));
    }
    // A stray database that is not a yearly file.
    wxFFile(temp.Path("notes.db"), "w").Close();
    const std::vector<wxString> before = FilesInFolder(folder);

    const std::vector<wxString> years = QueryYearFiles(before, "Qx");
    ASSERT_EQ(years.size(), 12u);
    QueryResult r = RunTransactionQuery(years, QueryCriteria());
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.rows.size(), 24u);
    EXPECT_TRUE(std::is_sorted(r.rows.begin(), r.rows.end(), [&r](const QueryRow& a, const QueryRow& b) {
        return r.rows.Text(a.operationDate) < r.rows.Text(b.operationDate);
    }));
    EXPECT_EQ(r.rows.Text(r.rows.front().operationDate), "2012-01-01");
    EXPECT_EQ(r.debitCents, 1200);
    EXPECT_EQ(r.creditCents, 3000);

    // The names of every year, each once, sorted.
    QueryNameList tiers = LoadQueryNames(years, "Tiers", "Tier");
    ASSERT_TRUE(tiers.ok) << tiers.error;
    std::vector<wxString> expected = {"Bakery"};
    for (int y = 2012; y <= 2023; ++y)
        expected.push_back(wxString::Format("Shop%d", y));
    EXPECT_EQ(tiers.names, expected);
    for (const auto& groups : {std::make_pair("CompositeAccounts", "CompositeAccount"),
                               std::make_pair("CompositeTiers", "CompositeTier"),
                               std::make_pair("CompositeCategories", "CompositeCategorie")})
        EXPECT_TRUE(LoadQueryNames(years, groups.first, groups.second).ok) << groups.first;
    QueryNameList none = LoadQueryNames({}, "Tiers", "Tier");
    EXPECT_TRUE(none.ok && none.names.empty());

    // Several lists read together give what each gives alone; a file that lacks one table fails
    // that list only, naming the file.
    const std::vector<QueryNameSource> sources = {
        {"Tiers", "Tier"}, {"Categories", "Categorie"}, {"CompositeTiers", "CompositeTier"}};
    const std::vector<QueryNameList> together = LoadQueryNameLists(years, sources);
    ASSERT_EQ(together.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const QueryNameList alone = LoadQueryNames(years, sources[i].table, sources[i].column);
        EXPECT_TRUE(together[i].ok && alone.ok) << sources[i].table;
        EXPECT_EQ(together[i].names, alone.names) << sources[i].table;
    }
    TempDataFolder elsewhere; // the folder itself must gain no file
    {
        wxSQLite3Database partial;
        partial.Open(elsewhere.Path("partial.db"));
        partial.ExecuteUpdate("CREATE TABLE Tiers (Tier TEXT, InfoDivers TEXT)");
        partial.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Zoo')");
    }
    std::vector<wxString> withPartial = years;
    withPartial.push_back(elsewhere.Path("partial.db"));
    const std::vector<QueryNameList> mixed = LoadQueryNameLists(withPartial, sources);
    ASSERT_TRUE(mixed[0].ok) << mixed[0].error;
    EXPECT_EQ(mixed[0].names.back(), "Zoo");
    for (size_t i = 1; i < sources.size(); ++i) {
        EXPECT_FALSE(mixed[i].ok) << sources[i].table;
        EXPECT_TRUE(mixed[i].names.empty());
        EXPECT_TRUE(mixed[i].error.StartsWith(elsewhere.Path("partial.db") + ": ")) << mixed[i].error;
    }
    EXPECT_THROW(LoadQueryNameLists(years, {{"Tiers", "Tier"}, {"Mouvements", "Note"}}), std::invalid_argument);
    EXPECT_THROW(LoadQueryNames(years, "Tiers; DROP TABLE Tiers", "Tier"), std::invalid_argument);

    // A range across calendar years reads the files that hold it; a missing year is skipped.
    std::vector<wxString> range = QueryYearFilesForRange(before, "Qx", "2015-11-01", "2017-02-01");
    EXPECT_EQ(range, (std::vector<wxString>{temp.Path("Qx2015.db"), temp.Path("Qx2016.db"),
                                            temp.Path("Qx2017.db")}));
    range.push_back(temp.Path("Qx2030.db"));
    QueryCriteria c;
    c.startIso = "2015-11-01";
    c.endIso = "2017-02-01";
    r = RunTransactionQuery(range, c);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Ordinals(r), (std::vector<long long>{20162, 20161, 20172}));

    EXPECT_EQ(FilesInFolder(folder), before);
}

// Room for the years still to read is foreseen from those read: whichever way the years' rows
// are spread, every row is kept in order, and room foreseen for rows that never came is given back.
TEST(QueryYearsTest, RowsForeseenFromTheFirstYearsAreAllKeptAndNoRoomIsLeftOver) {
    TempDataFolder temp;
    // Rows per year, oldest first: the first year alone, none before the last, even years.
    const std::vector<std::vector<int>> spreads = {
        {1000, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1000}, {300, 300, 300}};
    for (size_t s = 0; s < spreads.size(); ++s) {
        std::vector<wxString> files;
        long long expectedRows = 0, expectedCents = 0;
        for (size_t y = 0; y < spreads[s].size(); ++y) {
            const int year = 2012 + static_cast<int>(y);
            const wxString path = temp.Path(wxString::Format("Qx%zu-%d.db", s, year));
            MakeYearOfShopRows(path, year, spreads[s][y]);
            files.push_back(path);
            expectedRows += spreads[s][y];
            expectedCents += static_cast<long long>(spreads[s][y]) * (spreads[s][y] + 1) / 2;
        }
        const QueryResult r = RunTransactionQuery(files, QueryCriteria());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(static_cast<long long>(r.rows.size()), expectedRows) << s;
        EXPECT_EQ(r.debitCents, expectedCents) << s;
        EXPECT_TRUE(std::is_sorted(r.rows.begin(), r.rows.end(),
                                   [&r](const QueryRow& a, const QueryRow& b) {
                                       return r.rows.Bytes(a.operationDate) < r.rows.Bytes(b.operationDate);
                                   }))
            << s;
        // Each row holds under 40 bytes of texts here (dates, "Shop n", "Receipt n").
        EXPECT_LE(r.rows.MemoryBytes(), RoomOfRowsAtMost(r.rows.size())) << s;
    }
}

// An OK after another writes its rows into the memory of the rows it replaces: the same rows as a
// query of its own, in that memory, and no more of it kept than twice what a smaller result needs.
TEST(QueryYearsTest, AnEarlierResultsRoomHoldsTheNextResult) {
    TempDataFolder temp;
    std::vector<wxString> files;
    for (int year : {2020, 2021}) {
        const wxString path = temp.Path(wxString::Format("Qx%d.db", year));
        MakeYearOfShopRows(path, year, 1500);
        files.push_back(path);
    }
    const auto sameRows = [](const QueryResult& a, const QueryResult& b) {
        if (a.rows.size() != b.rows.size() || a.debitCents != b.debitCents) return false;
        for (size_t i = 0; i < a.rows.size(); ++i)
            if (a.rows[i].ordinal != b.rows[i].ordinal ||
                a.rows.Bytes(a.rows[i].note) != b.rows.Bytes(b.rows[i].note) ||
                a.rows.Bytes(a.rows[i].operationDate) != b.rows.Bytes(b.rows[i].operationDate))
                return false;
        return true;
    };
    QueryCriteria few;
    few.hasAmount = true;
    few.amountOperator = ">";
    few.amountCents = 1490;
    const std::vector<QueryCriteria> criteria = {QueryCriteria(), few};

    QueryResult earlier = RunTransactionQuery(files, QueryCriteria());
    ASSERT_EQ(earlier.rows.size(), 3000u);
    const QueryRow* room = &earlier.rows[0];
    for (const QueryCriteria& c : criteria) {
        const QueryResult alone = RunTransactionQuery(files, c);
        QueryResult next = RunTransactionQuery(files, c, std::move(earlier.rows));
        ASSERT_TRUE(next.ok) << next.error;
        EXPECT_TRUE(sameRows(next, alone)) << next.rows.size();
        if (c.hasAmount) {
            EXPECT_EQ(next.rows.size(), 20u);
            EXPECT_LE(next.rows.MemoryBytes(), RoomOfRowsAtMost(next.rows.size()));
        } else {
            EXPECT_EQ(&next.rows[0], room) << "the rows were not written into the earlier ones' memory";
        }
        earlier = std::move(next);
    }
}

// The first year's rows are foreseen before it is read, from rows spread over its table: near
// what the query then gives, for a criterion matching many rows or few, rows written in a
// repeating pattern, and a table whose keys have gaps; nothing for a file with no match or no row.
TEST(QueryYearsTest, TheFirstYearsRowsAreForeseenNearWhatTheQueryGives) {
    TempDataFolder temp;
    const wxString path = temp.Path("Qx2020.db");
    MakeYearDatabase(path);
    wxSQLite3Database db;
    db.Open(path);
    // A third party every seventh row, amounts spread over 0.00-9.99, a note on every row.
    db.ExecuteUpdate("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                     "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Tier, "
                     "DebitCredit, Montant, Categorie, Note) SELECT i, 'Checking', "
                     "printf('2020-%02d-%02d', i % 12 + 1, i % 28 + 1), '', 'Shop ' || (i % 7), 'D', "
                     "(i * 7919) % 1000, 'Food', 'Receipt ' || i FROM n");
    struct Case {
        const char* what;
        QueryCriteria criteria;
    };
    QueryCriteria all, third, above, none;
    third.thirdParties = {"Shop 3"};
    above.hasAmount = true;
    above.amountOperator = ">";
    above.amountCents = 900;
    none.hasAmount = true;
    none.amountOperator = ">";
    none.amountCents = 5000;
    const std::vector<Case> cases = {{"every row", all},
                                     {"a third party every 7th row", third},
                                     {"a tenth by amount", above},
                                     {"no row", none}};
    for (bool gaps : {false, true}) {
        if (gaps) db.ExecuteUpdate("DELETE FROM Mouvements WHERE Ordinal % 3 = 0");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (gaps ? ", keys with gaps" : ""));
            const BuiltQuery query = BuildTransactionQuery(c.criteria);
            const QueryForecast forecast = ForeseeQueryRows(db, query);
            const QueryResult result = RunTransactionQuery({path}, c.criteria);
            ASSERT_TRUE(result.ok) << result.error;
            const double rows = static_cast<double>(result.rows.size());
            if (rows == 0) {
                EXPECT_EQ(forecast.rows, 0u);
                continue;
            }
            EXPECT_GE(static_cast<double>(forecast.rows), 0.7 * rows);
            EXPECT_LE(static_cast<double>(forecast.rows), 1.3 * rows);
            // "Checking", "Food", "Shop n" and "Receipt n": over 20 bytes a row.
            EXPECT_GE(static_cast<double>(forecast.bytes), 20 * 0.7 * rows);
        }
    }
    db.ExecuteUpdate("DELETE FROM Mouvements");
    EXPECT_EQ(ForeseeQueryRows(db, BuildTransactionQuery(QueryCriteria())).rows, 0u);
}

// A table whose keys lie far apart (a foreign file's) is foreseen no larger than its file: the few
// rows found among the keys tried must not stand for billions, which no memory holds.
TEST(QueryYearsTest, KeysFarApartAreForeseenNoLargerThanTheFile) {
    TempDataFolder temp;
    const wxString path = temp.Path("Qx2020.db");
    MakeYearDatabase(path);
    wxSQLite3Database db;
    db.Open(path);
    db.ExecuteUpdate(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, Tier, DebitCredit, Montant, Note) "
        "SELECT i, 'Checking', '2020-03-01', 'Shop', 'D', i, 'Receipt ' || i FROM n");
    db.ExecuteUpdate("INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DebitCredit, Montant) VALUES "
                     "(1099511627776, 'Checking', '2020-03-02', 'D', 1)");
    const double fileBytes = static_cast<double>(wxFileName::GetSize(path).GetValue());
    const QueryForecast forecast = ForeseeQueryRows(db, BuildTransactionQuery(QueryCriteria()));
    EXPECT_LE(static_cast<double>(forecast.rows), fileBytes / 16);
    EXPECT_LE(static_cast<double>(forecast.bytes), fileBytes);
    const QueryResult r = RunTransactionQuery({path}, QueryCriteria(), QueryRows(), 1);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rows.size(), 301u);
    EXPECT_LE(r.rows.MemoryBytes(), RoomOfRowsAtMost(r.rows.size()));
}

// The forecast runs on the first file of every OK: each of its statements reaches the rows
// it samples by their keys and the table's ends by its tree, never reading the whole table (on a
// year of 100,000 rows such a read cost an OK as much as a tenth of the query itself).
TEST(QueryYearsTest, TheForecastReadsNoWholeTable) {
    TempDataFolder temp;
    const wxString path = temp.Path("Qx2020.db");
    MakeYearDatabase(path);
    wxSQLite3Database db;
    db.Open(path);
    db.ExecuteUpdate("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, Tier, DebitCredit, Montant) "
                     "SELECT i, 'Checking', '2020-03-01', 'Shop ' || (i % 7), 'D', i FROM n");
    std::vector<std::string> run;
    sqlite3_trace_v2(
        SqliteHandle::Of(db), SQLITE_TRACE_STMT,
        [](unsigned, void* texts, void* statement, void*) {
            if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                static_cast<std::vector<std::string>*>(texts)->push_back(sql);
            return 0;
        },
        &run);
    QueryCriteria third;
    third.thirdParties = {"Shop 3"};
    EXPECT_GT(ForeseeQueryRows(db, BuildTransactionQuery(third)).rows, 0u);
    sqlite3_trace_v2(SqliteHandle::Of(db), 0, nullptr, nullptr);
    ASSERT_FALSE(run.empty());
    for (const std::string& sql : run) {
        wxSQLite3ResultSet plan = db.ExecuteQuery(wxString::FromUTF8("EXPLAIN QUERY PLAN " + sql));
        while (plan.NextRow())
            EXPECT_FALSE(plan.GetAsString(3).StartsWith("SCAN Mouvements"))
                << plan.GetAsString(3) << " in " << sql;
    }
}

// Rows entered out of date order, some through an account's index, and dates a damaged or foreign
// file may hold (none, numbers, bytes) come in SQLite's own order of date and number, each file's
// rows before a later file's on the same date; and SQLite is never asked to sort them, which would
// copy every row into memory of its own first. Each file holds rows of one date in both accounts,
// which the account's index reads one account after the other, and more rows than a sort keeps in
// the order it reads them.
TEST(QueryYearsTest, RowsComeInSqlitesDateOrderWithoutItsSort) {
    TempDataFolder temp;
    const std::vector<wxString> files = {temp.Path("Qx2022.db"), temp.Path("Qx2023.db")};
    for (size_t f = 0; f < files.size(); ++f) {
        MakeYearDatabase(files[f]);
        wxSQLite3Database db;
        db.Open(files[f]);
        const long long base = static_cast<long long>(f + 1) * 100;
        // Numbers ahead of their dates; the second file repeats dates of the first.
        const std::vector<std::pair<long long, wxString>> dated = {
            {9, "2023-03-01"}, {2, "2023-01-15"}, {7, "2023-03-01"}, {4, "2022-12-31"},
            {1, "2023-03-01"}, {8, "2023-01-15"}, {3, "2023-02-01"}};
        for (const auto& [ordinal, date] : dated)
            AddMovement(db, MovementTable::Posted,
                        Row(base + ordinal, date, "Shop", 100 + ordinal, "", "",
                            ordinal % 2 ? "Checking" : "Savings"));
        // Three dates shared by both accounts, the numbers of each date alternating between them.
        for (long long ordinal = 60; ordinal < 84; ++ordinal)
            AddMovement(db, MovementTable::Posted,
                        Row(base + ordinal, wxString::Format("2023-0%lld-10", 4 + ordinal % 3), "Shop",
                            100 + ordinal, "", "", ordinal / 3 % 2 ? "Checking" : "Savings"));
        db.ExecuteUpdate(wxString::Format(
            "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, Tier, DebitCredit, Montant) VALUES "
            "(%lld, 'Checking', NULL, 'Shop', 'D', 1), (%lld, 'Savings', 20230101, 'Shop', 'D', 2), "
            "(%lld, 'Checking', 5.5, 'Shop', 'D', 3), (%lld, 'Savings', x'00', 'Shop', 'D', 4), "
            "(%lld, 'Checking', '10', 'Shop', 'D', 5)",
            base + 50, base + 40, base + 30, base + 20, base + 10));
    }
    wxSQLite3Database sqlite;
    sqlite.Open(":memory:");
    for (size_t f = 0; f < files.size(); ++f) {
        wxSQLite3Statement attach = sqlite.PrepareStatement(wxString::Format("ATTACH ? AS f%zu", f));
        attach.Bind(1, files[f]);
        attach.ExecuteUpdate();
    }
    struct Case {
        const char* what;
        QueryCriteria criteria;
        const char* condition;
    };
    QueryCriteria accounts, dear;
    accounts.accounts = {"Savings", "Checking"}; // read through the index of account and date
    dear.hasAmount = true;
    dear.amountOperator = ">";
    dear.amountCents = 104;
    for (const Case& c : {Case{"every row", QueryCriteria(), "1"},
                          Case{"two accounts", accounts, "Compte IN ('Savings', 'Checking')"},
                          Case{"an amount", dear, "Montant > 104"}}) {
        SCOPED_TRACE(c.what);
        wxSQLite3ResultSet expected = sqlite.ExecuteQuery(wxString::Format(
            "SELECT Ordinal FROM (SELECT 0 AS f, * FROM f0.Mouvements UNION ALL SELECT 1, * FROM "
            "f1.Mouvements) WHERE %s ORDER BY DateOperation, f, Ordinal",
            c.condition));
        std::vector<long long> ordinals;
        while (expected.NextRow())
            ordinals.push_back(expected.GetInt64(0).GetValue());
        ASSERT_GT(ordinals.size(), 32u);
        const QueryResult r = RunTransactionQuery(files, c.criteria);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Ordinals(r), ordinals);

        wxSQLite3Database db;
        db.Open(files[0]);
        const BuiltQuery query = BuildTransactionQuery(c.criteria);
        wxSQLite3Statement explain = db.PrepareStatement("EXPLAIN QUERY PLAN " + query.sql);
        for (size_t i = 0; i < query.values.size(); ++i) {
            const QueryValue& v = query.values[i];
            if (v.isNumber)
                explain.Bind(static_cast<int>(i + 1), static_cast<wxLongLong>(v.number));
            else
                explain.Bind(static_cast<int>(i + 1), v.text);
        }
        wxSQLite3ResultSet plan = explain.ExecuteQuery();
        while (plan.NextRow())
            EXPECT_EQ(plan.GetAsString(3).Find("TEMP B-TREE"), wxNOT_FOUND) << plan.GetAsString(3);
    }
}

TEST(QueryYearsTest, TwoYearLabelsHoldTheRangeAndAFailureKeepsNoRow) {
    TempDataFolder temp;
    MakeYearDatabase(temp.Path("Qx2021-2022.db"));
    MakeYearDatabase(temp.Path("Qx2022-2023.db"));
    const std::vector<wxString> files = {temp.Path("Qx2021-2022.db"), temp.Path("Qx2022-2023.db")};
    EXPECT_EQ(QueryYearFilesForRange(files, "Qx", "2023-01-10", "2023-03-05"),
              (std::vector<wxString>{temp.Path("Qx2022-2023.db")}));
    EXPECT_EQ(QueryYearFilesForRange(files, "Qx", "2022-03-01", "2022-03-31"), files);

    wxFFile broken(temp.Path("Qx2024.db"), "w");
    broken.Write(wxString("not a database at all, just text long enough to be read"));
    broken.Close();
    QueryResult r = RunTransactionQuery({files[0], temp.Path("Qx2024.db")}, QueryCriteria());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedFile, temp.Path("Qx2024.db"));
    EXPECT_FALSE(r.error.empty());
}

// A yearly file holding a row for each key: the dates follow the keys (many rows to a date), or are
// dealt out among them in no order; amounts, sides, third parties and notes vary with the row. The
// first row is a composite's head and the last one its item, so that parts read apart hold them
// apart; a row in the middle is a half of a split item.
void MakeYearOfKeys(const wxString& path, const std::vector<long long>& keys, bool shuffledDates) {
    MakeYearDatabase(path);
    wxSQLite3Database db;
    db.Open(path);
    WriteTransaction tr(db);
    wxSQLite3Statement insert = db.PrepareStatement(
        "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Tier, DebitCredit, "
        "Montant, Categorie, Note, Nature) VALUES (?, 'Checking', ?, ?, ?, ?, ?, ?, ?, ?)");
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t day = (shuffledDates ? i * 7919 % n : i) * 300 / n;
        const wxString date = wxString::Format("2023-%02zu-%02zu", 1 + day / 28, 1 + day % 28);
        const bool head = i == 0 && n > 1, item = i + 1 == n && n > 1, half = i == n / 2 && n > 2;
        insert.Bind(1, wxLongLong(keys[i]));
        insert.Bind(2, date);
        insert.Bind(3, i % 5 ? date : wxString());
        insert.Bind(4, wxString::Format("Shop %zu", i % 7));
        insert.Bind(5, wxString(i % 3 ? "D" : "C"));
        insert.Bind(6, wxLongLong(static_cast<long long>(i * 37 % 1000 + 1)));
        insert.Bind(7, wxString(head ? "Grouped debits" : i % 4 ? "Food" : "Home"));
        insert.Bind(8, head || item ? wxString("G1") : wxString::Format("Receipt %zu", i));
        insert.Bind(9, wxString(head ? "Global" : item ? "Detail" : half ? "Split" : ""));
        insert.ExecuteUpdate();
        insert.Reset();
    }
    tr.Commit();
}

// The two results hold the same rows in the same order, each with the same texts and flags, and the
// same totals.
void ExpectSameResult(const QueryResult& a, const QueryResult& b) {
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    EXPECT_EQ(a.debitCents, b.debitCents);
    EXPECT_EQ(a.creditCents, b.creditCents);
    EXPECT_EQ(a.groupRowsAside, b.groupRowsAside);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t i = 0; i < a.rows.size(); ++i) {
        const QueryRow &x = a.rows[i], &y = b.rows[i];
        ASSERT_EQ(x.ordinal, y.ordinal) << "row " << i;
        EXPECT_TRUE(x.cents == y.cents && x.credit == y.credit && x.groupAside == y.groupAside &&
                    x.valueRow == y.valueRow && x.operationDateRank == y.operationDateRank)
            << x.ordinal;
        for (const auto text :
             {&QueryRow::bookingDate, &QueryRow::operationDate, &QueryRow::account, &QueryRow::instrument,
              &QueryRow::thirdParty, &QueryRow::category, &QueryRow::mark, &QueryRow::note})
            EXPECT_EQ(a.rows.Bytes(x.*text), b.rows.Bytes(y.*text)) << x.ordinal;
    }
}

// True when every file can be locked for writing at once, without waiting: no reading left a lock.
bool NoneLocked(const std::vector<wxString>& files) {
    for (const wxString& path : files) {
        wxSQLite3Database db;
        db.Open(path);
        db.SetBusyTimeout(0);
        try {
            WriteTransaction lock(db, WXSQLITE_TRANSACTION_EXCLUSIVE);
        } catch (const wxSQLite3Exception&) {
            return false;
        }
    }
    return true;
}

// Files read in parts side by side (ranges of their keys when there are fewer files than threads)
// give what one thread reading each file whole gives: every row once, SQLite's order of date and
// number (files in their order on a date), the same texts and totals, a composite's head kept aside
// when its item lies in another part, whatever the keys' spread, the rows' order and the number of
// threads; and no file is left locked.
TEST(QueryPartsTest, ReadSideBySideAsOneThreadReadsThem) {
    TempDataFolder temp;
    std::vector<long long> inRow, gaps = {-5};
    for (long long k = 1; k <= 1001; ++k)
        inRow.push_back(k);
    for (long long k = 10; k <= 5000; k += 10)
        gaps.push_back(k);
    gaps.push_back(1LL << 40); // all other keys in the first part
    struct Shape {
        const char* what;
        std::vector<long long> keys;
        bool shuffled;
    };
    const std::vector<Shape> shapes = {{"1,001 keys in a row", inRow, false},
                                       {"dates in no order", inRow, true},
                                       {"keys with gaps, one far off", gaps, true},
                                       {"fewer rows than parts", {7, 8}, false},
                                       {"one row", {42}, false},
                                       {"no row", {}, false}};
    std::vector<wxString> files;
    for (size_t s = 0; s < shapes.size(); ++s) {
        files.push_back(temp.Path(wxString::Format("Qx%zu.db", 2020 + s)));
        MakeYearOfKeys(files.back(), shapes[s].keys, shapes[s].shuffled);
    }
    // Each file alone, then several together (fewer than the threads, and more).
    std::vector<std::pair<std::string, std::vector<wxString>>> reads;
    for (size_t s = 0; s < shapes.size(); ++s)
        reads.push_back({shapes[s].what, {files[s]}});
    reads.push_back({"two files", {files[1], files[3]}});
    reads.push_back({"every file", files});
    QueryCriteria all, some;
    some.hasAmount = true;
    some.amountOperator = ">";
    some.amountCents = 500;
    for (const auto& [what, read] : reads)
        for (const QueryCriteria* criteria : {&all, &some}) {
            SCOPED_TRACE(what + (criteria == &some ? ", an amount" : ""));
            const QueryResult one = RunTransactionQuery(read, *criteria, QueryRows(), 1);
            ASSERT_TRUE(one.ok) << one.error;
            // SQLite's own order over the files.
            wxSQLite3Database sqlite;
            sqlite.Open(":memory:");
            wxString select;
            for (size_t f = 0; f < read.size(); ++f) {
                wxSQLite3Statement attach = sqlite.PrepareStatement(wxString::Format("ATTACH ? AS f%zu", f));
                attach.Bind(1, read[f]);
                attach.ExecuteUpdate();
                select += wxString::Format("%sSELECT %zu AS f, * FROM f%zu.Mouvements",
                                           f ? " UNION ALL " : "", f, f);
            }
            wxSQLite3ResultSet expected = sqlite.ExecuteQuery("SELECT Ordinal FROM (" + select + ") WHERE " +
                                                              (criteria == &some ? "Montant > 500" : "1") +
                                                              " ORDER BY DateOperation, f, Ordinal");
            std::vector<long long> ordinals;
            while (expected.NextRow())
                ordinals.push_back(expected.GetInt64(0).GetValue());
            EXPECT_EQ(Ordinals(one), ordinals);
            for (size_t threads : {2, 3, 4, 5, 8}) {
                SCOPED_TRACE(testing::Message() << threads << " threads");
                ExpectSameResult(RunTransactionQuery(read, *criteria, QueryRows(), threads), one);
                EXPECT_TRUE(NoneLocked(read));
            }
        }
    // The composite of the first file: its head aside, its item counted, its split half aside.
    const QueryResult first = RunTransactionQuery({files[0]}, all, QueryRows(), 4);
    EXPECT_EQ(first.groupRowsAside, 2u);
}

// Each result is written into the memory of the one before, whatever that one held: rows of other
// files, parts merged or not, other numbers of threads, texts too long for the memory's chunks. Each
// is what one thread reading into fresh memory gives: every row once, in order, with its own texts
// and the same totals.
TEST(QueryPartsTest, EachResultInTheRoomOfTheOneBeforeIsTheResultAlone) {
    TempDataFolder temp;
    std::vector<long long> many, few;
    for (long long k = 1; k <= 3000; ++k)
        many.push_back(k);
    for (long long k = 1; k <= 40; ++k)
        few.push_back(k * 3);
    const wxString inOrder = temp.Path("Qx2020.db"), shuffled = temp.Path("Qx2021.db"),
                   small = temp.Path("Qx2022.db"), longNotes = temp.Path("Qx2023.db");
    MakeYearOfKeys(inOrder, many, false);
    MakeYearOfKeys(shuffled, many, true);
    MakeYearOfKeys(small, few, true);
    MakeYearOfKeys(longNotes, few, false);
    {
        // Notes longer than a chunk's quarter, and some several chunks long, among short ones.
        wxSQLite3Database db;
        db.Open(longNotes);
        db.ExecuteUpdate(wxString::Format("UPDATE Mouvements SET Note = printf('%%.*c', %zu + Ordinal * 7000, "
                                          "char(65 + Ordinal %% 26)) WHERE Ordinal %% 4 = 0",
                                          QueryRows::kChunkBytes / 4));
    }
    QueryCriteria all, some;
    some.hasAmount = true;
    some.amountOperator = ">";
    some.amountCents = 500;
    struct Turn {
        std::vector<wxString> files;
        const QueryCriteria* criteria;
        size_t threads;
    };
    const std::vector<Turn> turns = {{{inOrder, shuffled}, &all, 4},
                                     {{shuffled}, &all, 4},
                                     {{shuffled}, &all, 4},
                                     {{small}, &some, 2},
                                     {{inOrder, shuffled, small, longNotes}, &all, 3},
                                     {{longNotes}, &all, 4},
                                     {{inOrder}, &some, 1},
                                     {{longNotes, inOrder}, &some, 8},
                                     {{shuffled, inOrder}, &all, 4}};
    QueryResult earlier;
    for (size_t t = 0; t < turns.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "turn " << t);
        const Turn& turn = turns[t];
        const QueryResult alone = RunTransactionQuery(turn.files, *turn.criteria, QueryRows(), 1);
        QueryResult next = RunTransactionQuery(turn.files, *turn.criteria, std::move(earlier.rows), turn.threads);
        ExpectSameResult(next, alone);
        earlier = std::move(next);
    }
}

// A part that cannot be read fails the whole result: no row is kept and its file is named (the
// earliest in the list of those that fail), whether the file fails at its opening or only in the
// middle of its table, where a later part reads it; and no file is left locked.
TEST(QueryPartsTest, APartThatFailsFailsTheWholeResult) {
    TempDataFolder temp;
    const wxString good = temp.Path("Qx2021.db"), damaged = temp.Path("Qx2022.db"),
                   broken = temp.Path("Qx2023.db"), later = temp.Path("Qx2024.db");
    std::vector<long long> keys;
    for (long long k = 1; k <= 3000; ++k)
        keys.push_back(k);
    MakeYearOfKeys(good, keys, false);
    MakeYearOfKeys(later, keys, false);
    MakeYearOfKeys(damaged, keys, false);
    // A leaf of the table three quarters along its keys, written over: the first part and the ends of
    // the keys are read around it, a later part meets it.
    long long page = 0, pageSize = 0;
    {
        wxSQLite3Database db;
        db.Open(damaged);
        WriteTransaction tr(db);
        db.ExecuteUpdate("UPDATE Mouvements SET Note = printf('%.300c', 'x')"); // a row to a few pages
        tr.Commit();
        pageSize = db.ExecuteScalar("PRAGMA page_size");
        wxSQLite3ResultSet leaves = db.ExecuteQuery(
            "SELECT pageno FROM dbstat WHERE name = 'Mouvements' AND pagetype = 'leaf' ORDER BY path");
        std::vector<long long> pages;
        while (leaves.NextRow())
            pages.push_back(leaves.GetInt64(0).GetValue());
        ASSERT_GT(pages.size(), 40u);
        page = pages[pages.size() * 3 / 4];
    }
    {
        wxFile file(damaged, wxFile::read_write);
        ASSERT_TRUE(file.IsOpened());
        file.Seek((page - 1) * pageSize);
        const std::string garbage(static_cast<size_t>(pageSize), '\xff');
        ASSERT_EQ(file.Write(garbage.data(), garbage.size()), garbage.size());
    }
    wxFFile text(broken, "w");
    text.Write(wxString("not a database at all, just text long enough to be read"));
    text.Close();

    struct Case {
        const char* what;
        std::vector<wxString> files;
        wxString failed;
    };
    for (const Case& c :
         {Case{"a damaged page", {damaged}, damaged}, Case{"after a good file", {good, damaged}, damaged},
          Case{"not a database, first", {broken, good}, broken},
          Case{"the earliest of two", {good, damaged, later, broken}, damaged}})
        for (size_t threads : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
            const QueryResult r = RunTransactionQuery(c.files, QueryCriteria(), QueryRows(), threads);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.failedFile, c.failed);
            EXPECT_FALSE(r.error.empty());
            EXPECT_TRUE(r.rows.empty());
            EXPECT_EQ(r.debitCents + r.creditCents, 0);
            std::vector<wxString> databases = c.files;
            databases.erase(std::remove(databases.begin(), databases.end(), broken), databases.end());
            EXPECT_TRUE(NoneLocked(databases));
        }
}

// A file read in parts is read as one commit left it, while another program keeps moving money
// between rows at its two ends, one transaction at a time: every result's totals are the file's.
TEST(QueryPartsTest, AFileReadInPartsIsReadAsOneCommitLeftIt) {
    TempDataFolder temp;
    const wxString path = temp.Path("Qx2023.db"), stop = temp.Path("stop");
    std::vector<long long> keys;
    for (long long k = 1; k <= 20000; ++k)
        keys.push_back(k);
    MakeYearOfKeys(path, keys, false);
    const QueryResult before = RunTransactionQuery({path}, QueryCriteria(), QueryRows(), 1);
    ASSERT_TRUE(before.ok) << before.error;
    const auto amountOfRow2 = [&path] {
        wxSQLite3Database db;
        db.Open(path);
        db.SetBusyTimeout(5000);
        return db.ExecuteScalar("SELECT Montant FROM Mouvements WHERE Ordinal = 2");
    };
    const int amountBefore = amountOfRow2();
    // Another program: a process of its own (connections of one process share their locks).
    const pid_t mover = fork();
    ASSERT_GE(mover, 0);
    if (mover == 0) {
        int status = 0;
        try {
            wxSQLite3Database db;
            db.Open(path);
            db.SetBusyTimeout(5000);
            // Rows 2 and 19,998 are debits (neither the composite nor a credit nor the split half).
            while (!wxFileName::FileExists(stop)) {
                WriteTransaction tr(db);
                db.ExecuteUpdate("UPDATE Mouvements SET Montant = Montant + 1 WHERE Ordinal = 2");
                db.ExecuteUpdate("UPDATE Mouvements SET Montant = Montant - 1 WHERE Ordinal = 19998");
                tr.Commit();
                // A program at work, not a loop that never lets a reader in: SQLite's readers wait
                // for a writer by sleeping, and one that commits again at once can keep them out.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        } catch (const wxSQLite3Exception&) {
            status = 1;
        }
        _exit(status);
    }
    for (const auto start = std::chrono::steady_clock::now();
         amountOfRow2() == amountBefore &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10);)
        std::this_thread::yield();
    for (int read = 0; read < 60; ++read) {
        const QueryResult r = RunTransactionQuery({path}, QueryCriteria(), QueryRows(), 4);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.debitCents, before.debitCents) << "read " << read;
        EXPECT_EQ(r.creditCents, before.creditCents) << "read " << read;
    }
    wxFFile(stop, "w").Close();
    int status = -1;
    ASSERT_EQ(waitpid(mover, &status, 0), mover);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(amountOfRow2() - amountBefore, 60) << "the other program moved money too few times";
}

TEST(QuerySortTest, ClickedHeadingKeysSortInMemory) {
    const auto rowsToSort = [] {
        QueryRows rows;
        auto row = [&rows](long long ordinal, const char* date, const char* tier, long long cents,
                           const char* mark) {
            QueryRow r;
            r.ordinal = ordinal;
            r.operationDate = rows.Store(wxString(date));
            r.thirdParty = rows.Store(wxString(tier));
            r.cents = cents;
            r.mark = rows.Store(wxString(mark));
            rows.Add(r);
        };
        row(1, "2023-02-01", "Bakery", 300, "");
        row(2, "2023-01-01", "Zoo", 100, "R");
        row(3, "2023-01-01", "Bakery", 200, "r");
        row(4, "2023-01-01", "Bakery", 100, "");
        return rows;
    };
    auto sorted = [&rowsToSort](const wxString& clause) {
        QueryRows rows = rowsToSort();
        SortQueryRows(rows, clause);
        std::vector<long long> ordinals;
        for (const QueryRow& r : rows)
            ordinals.push_back(r.ordinal);
        return ordinals;
    };
    EXPECT_EQ(sorted(" Tier ASC , DateOperation ASC, Montant ASC"), (std::vector<long long>{4, 3, 1, 2}));
    EXPECT_EQ(sorted(" Tier DESC , DateOperation ASC, Montant ASC"), (std::vector<long long>{2, 4, 3, 1}));
    // Descending mark: "r" above "R" above empty, then date and amount.
    EXPECT_EQ(sorted(" Rapprochement DESC , DateOperation, Montant ASC"),
              (std::vector<long long>{3, 2, 4, 1}));
    EXPECT_EQ(sorted(""), (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(sorted(" Montant; DROP ASC"), (std::vector<long long>{1, 2, 3, 4}));
}

TEST(QueryExportTest, WritesCrLfUtf8QuotedAndMovesOver) {
    TempDataFolder temp;
    EXPECT_EQ(QueryExportPath("/x/report"), "/x/report.XLS");
    EXPECT_EQ(QueryExportPath("/x/report.XLS"), "/x/report.XLS");
    EXPECT_EQ(QueryExportPath("/x/report.xls"), "/x/report.xls.XLS");

    const wxString target = temp.Path("report.XLS");
    wxFFile(target, "w").Write(wxString("old content that is longer than the new one, to be replaced"));
    const std::vector<wxString> headings = {"Ordinal", "Note"};
    const std::vector<std::vector<wxString>> lines = {{"1", wxString::FromUTF8("a;b \"é\"")}, {"", "Totals"}};
    QueryExportResult r = ExportQueryLines(temp.Path("report"), headings, lines);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.path, target);
    wxFFile in(target, "rb");
    wxString content;
    ASSERT_TRUE(in.ReadAll(&content, wxConvUTF8));
    EXPECT_EQ(content, wxString::FromUTF8("Ordinal;Note\r\n1;\"a;b \"\"é\"\"\"\r\n;Totals\r\n"));
    EXPECT_FALSE(wxFileExists(target + ".part"));

    QueryExportResult failed = ExportQueryLines(temp.Path("no/such/folder/report"), headings, lines);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
}


// The first year is read on the caller's thread, the second on another, kept from reading by another
// program's exclusive lock: the caller waits for it, running its look between slices of its wait (a
// caller that shows a wait keeps it drawn). The lock goes once the look has run a few times; the
// query then reads both years whole, and never runs the look on another thread.
TEST(TransactionQueryWait, TheCallerLooksBetweenSlicesOfItsWaitForTheReadingThreads) {
    TempDataFolder temp;
    const wxString first = temp.Path("Qx2023.db"), second = temp.Path("Qx2024.db");
    MakeYearOfShopRows(first, 2023, 50);
    MakeYearOfShopRows(second, 2024, 70);
    auto lock = std::make_unique<OtherProgramExclusiveLock>(second);
    ASSERT_TRUE(lock->Holds());
    int looks = 0;
    const std::thread::id caller = std::this_thread::get_id();
    bool lookedElsewhere = false;
    const QueryResult result = RunTransactionQuery({first, second}, QueryCriteria(), QueryRows(), 2, [&] {
        if (std::this_thread::get_id() != caller) lookedElsewhere = true;
        if (++looks == 5) lock.reset();
    });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.rows.size(), 120u);
    EXPECT_FALSE(lookedElsewhere);
    EXPECT_GE(looks, 5) << "the caller waited without looking";
}

} // namespace

TEST(QueryExportTest, CellsOfRowsTotalsAndNet) {
    QueryRows rows;
    QueryRow debit;
    debit.ordinal = 7;
    debit.operationDate = rows.Store(wxString("2023-03-05"));
    debit.bookingDate = rows.Store(wxString("2023-03-07"));
    debit.account = rows.Store(wxString("Checking"));
    debit.instrument = rows.Store(wxString("Check"));
    debit.thirdParty = rows.Store(wxString::FromUTF8("Boulangerie Étoile"));
    debit.cents = 123456;
    debit.mark = rows.Store(wxString("R"));
    debit.category = rows.Store(wxString("Food"));
    debit.note = rows.Store(wxString("a;b"));
    rows.Add(debit);
    QueryRow credit = debit;
    credit.credit = true;
    credit.cents = 5;
    credit.note = QueryText();
    rows.Add(credit);
    EXPECT_EQ(QueryRowCells(rows, 0, 1, true),
              (std::vector<wxString>{"7", "05-03-2023", "07-03-2023", "Checking", "Check",
                                     wxString::FromUTF8("Boulangerie Étoile"), "1234,56", "", "R", "Food", "a;b"}));
    const std::vector<wxString> cells = QueryRowCells(rows, 1, 0, false);
    EXPECT_EQ(cells[1], "2023-03-05");
    EXPECT_EQ(cells[6], "");
    EXPECT_EQ(cells[7], "0.05");
    EXPECT_EQ(cells[10], "");
    for (int outside : {-1, kQueryCellCount})
        EXPECT_EQ(QueryRowCell(rows, 1, outside, 0, false), "");
    EXPECT_EQ(QueryRowCell(rows, 2, 5, 0, false), "");

    // The operation is shown in the user's language, as the statement shows it.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    const bool loaded = translations->AddCatalog("fr_FR");
    const wxString french = QueryRowCells(rows, 0, 1, true)[4];
    wxTranslations::Set(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(french, wxString::FromUTF8("Chèque"));
}

// The query's Totals and Net lines read as the statement's for the same rows: the same cells, the
// Net line only where the statement has one, in the statement's colour.
TEST(QueryTotalsTest, ReadAsTheStatementsSummaryLines) {
    struct Case {
        const char* name;
        int64_t debit, credit;
        const char* netDebit; // with ","; "" where the cell is empty
        const char* netCredit;
    };
    const Case cases[] = {
        {"negative", 9165081, 100, "-91649,81", ""},
        {"zero", 2500, 2500, "0,00", ""},
        {"positive", 100, 123456, "", "1233,56"},
        {"debits only", 2500, 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
        for (const bool comma : {true, false}) {
            SCOPED_TRACE(wxString::Format("%s, %s", c.name, comma ? "comma" : "point"));
            StatementBook book;
            book.AddAccount({"Courant"});
            // Two rows at least, so that the statement has its summary lines.
            book.AddRow({1, "Courant", "2024-01-10", c.debit, "D"});
            book.AddRow({2, "Courant", "2024-02-10", c.credit, c.credit ? "C" : "D"});
            StatementModel model;
            ASSERT_TRUE(book.ShowStatement(model, "Courant", comma));

            const QueryResult result = RunTransactionQuery({book.path}, QueryCriteria());
            ASSERT_TRUE(result.ok) << result.error;
            const QueryTotals totals = QueryTotalsCells(result, "Totals", "Transactions: 2", comma);

            const bool hasNet = c.netDebit != nullptr;
            ASSERT_EQ(model.LineCount(), hasNet ? 4 : 3);
            ASSERT_EQ(totals.lines.size(), hasNet ? 2u : 1u);
            EXPECT_EQ(totals.hasNet, hasNet);
            for (const int column : {kColDebit, kColCredit})
                EXPECT_EQ(totals.lines[0][column], model.CellText(2, column));
            if (!hasNet) continue;
            const auto separated = [comma](const char* text) {
                wxString s(text);
                if (!comma) s.Replace(",", ".");
                return s;
            };
            EXPECT_EQ(totals.lines[1][kColTransactionDate], model.CellText(3, kColTransactionDate));
            EXPECT_EQ(totals.lines[1][kColDebit], separated(c.netDebit));
            EXPECT_EQ(totals.lines[1][kColCredit], separated(c.netCredit));
            EXPECT_EQ(model.CellText(3, kColDebit), separated(c.netDebit));
            EXPECT_EQ(model.CellText(3, kColCredit), separated(c.netCredit));
            EXPECT_EQ(totals.netColour, model.ColoursOf(3).textColour);
            EXPECT_EQ(totals.netColour, c.netCredit[0] ? kNetPositiveText : kNetNegativeText);
        }
}

TEST(QueryGroupsTest, RowsBecomeGroupsWithMembers) {
    const std::vector<wxString> rows = {"Car", "Car:Car.Fuel", "Car:Car.Repairs", "Empty", "Home:Rent"};
    const std::vector<QueryGroup> categories = QueryGroupsOfRows(rows, true);
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].name, "Car");
    EXPECT_EQ(categories[0].members, (std::vector<wxString>{"Car:Fuel", "Car:Repairs"}));
    EXPECT_TRUE(categories[1].members.empty());
    // A member row before its group row still lands in that group.
    EXPECT_EQ(categories[2].name, "Home");
    // Third parties and accounts keep their dots.
    EXPECT_EQ(QueryGroupsOfRows({"Shops", "Shops:St. Mary's"}, false)[0].members,
              (std::vector<wxString>{"St. Mary's"}));
}

TEST(QueryGroupsTest, TreeChoicesAndTheChosenCount) {
    // The category tree as the dialog shows it: a main name takes its sub-categories with it.
    wxArrayString names;
    for (const char* n : {"Home:Rent", "Car", "Car:Repairs", "Car:Fuel", "Home"})
        names.Add(n);
    const std::vector<CategoryBranch> tree = BuildCategoryTreeOrder(names);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(QueryCategoryChoice(tree[0], -1), (std::vector<wxString>{"Car", "Car:Fuel", "Car:Repairs"}));
    EXPECT_EQ(QueryCategoryChoice(tree[0], 1), (std::vector<wxString>{"Car:Repairs"}));
    EXPECT_EQ(QueryCategoryChoice(tree[1], -1), (std::vector<wxString>{"Home", "Home:Rent"}));
    EXPECT_TRUE(QueryCategoryChoice(tree[1], 5).empty());

    // The count speaks only when the similar names made more than one choice.
    EXPECT_EQ(QueryChosenCountText(0), "");
    EXPECT_EQ(QueryChosenCountText(1), "");
    EXPECT_EQ(QueryChosenCountText(3), "3 items");
}

TEST(QuerySimilarNamesTest, KeyFromTheClickedName) {
    const std::vector<wxString> listed = {"2 Rivers",    "2 Rivers Cafe", "Bakery",    "Bakery Central",
                                          "City Bakery", "Garage Nord",   "Le Garage", "Rivers"};
    struct Case {
        const char* clicked;
        std::vector<wxString> names;
        int position;
    };
    for (const Case& c : {Case{"Bakery Central", {"Bakery", "Bakery Central", "City Bakery"}, 1},
                          Case{"Le Garage", {"Garage Nord", "Le Garage"}, 1},
                          Case{"2 Rivers", {"2 Rivers", "2 Rivers Cafe"}, 0},
                          Case{"Rivers", {"2 Rivers", "2 Rivers Cafe", "Rivers"}, 2}}) {
        const SimilarNameCandidates found = SimilarThirdPartyCandidates(listed, c.clicked);
        EXPECT_EQ(found.names, c.names) << c.clicked;
        EXPECT_EQ(found.clicked, c.position) << c.clicked;
    }
}

TEST(QueryInstrumentsTest, NarrowedToTheAccountsTypeAndShownOnes) {
    TempDataFolder temp;
    const wxString file = temp.Path("Qx2023.db");
    MakeYearDatabase(file);
    {
        wxSQLite3Database db;
        db.Open(file);
        AddAccount(db, "Current", "Checking", 0);
        AddAccount(db, "Nest egg", "Savings", 1);
        AddAccount(db, "Odd", "Something else", 2);
    }
    const auto has = [](const QueryNameList& list, const char* name) {
        return std::find(list.names.begin(), list.names.end(), name) != list.names.end();
    };
    QueryNameList checking = QueryInstrumentsForAccount({file}, "Current");
    ASSERT_TRUE(checking.ok) << checking.error;
    EXPECT_TRUE(has(checking, "Check"));
    EXPECT_TRUE(has(checking, "Transfer sent"));
    EXPECT_FALSE(has(checking, "Buy"));
    QueryNameList savings = QueryInstrumentsForAccount({file}, "Nest egg");
    EXPECT_TRUE(has(savings, "Transfer received"));
    EXPECT_FALSE(has(savings, "New funds deposited")); // not displayed
    EXPECT_FALSE(has(savings, "Check"));
    // A type that is no instrument column, or no such account: nothing offered, nothing failed.
    for (const char* account : {"Odd", "Nobody"}) {
        QueryNameList none = QueryInstrumentsForAccount({file}, account);
        EXPECT_TRUE(none.ok);
        EXPECT_TRUE(none.names.empty()) << account;
    }
}

TEST(QueryLatestMonthTest, OneQueryOverTheCashAccounts) {
    TempDataFolder temp;
    const wxString file = temp.Path("Qx2024.db");
    MakeYearDatabase(file);
    wxSQLite3Database db;
    db.Open(file);
    EXPECT_EQ(QueryLatestMonth(db, {"Checking", "Savings"}), 0); // no transaction at all
    AddMovement(db, MovementTable::Posted, Row(1, "2024-02-28", "Bakery", 100, "", "", "Checking"));
    AddMovement(db, MovementTable::Posted, Row(2, "2024-12-31", "Bakery", 100, "", "", "Savings"));
    AddMovement(db, MovementTable::Posted, Row(3, "2024-11-30", "Bakery", 100, "", "", "Brokerage"));
    AddMovement(db, MovementTable::Pending, Row(4, "2025-01-15", "Bakery", 100, "", "", "Checking"));
    // Text order: 2024-12-31 after 2024-02-28; the pending row and other accounts are not looked at.
    EXPECT_EQ(QueryLatestMonth(db, {"Checking", "Savings"}), 12);
    EXPECT_EQ(QueryLatestMonth(db, {"Checking"}), 2);
    EXPECT_EQ(QueryLatestMonth(db, {}), 0);
}
