// The shown statement's model on real yearly files: its lines and balances, the summary lines as
// rows leave, totals to a date, rows after the year and the consolidated statement.
#include "statement/StatementModel.h"

#include "common/ListColumnLayouts.h"
#include "common/WriteTransaction.h"
#include "statement/ConsolidatedStatement.h"
#include "statement/StatementOrder.h"
#include "statement/StatementRows.h"
#include "entry/StoredTransaction.h"
#include "statement/TransactionDialogOpening.h"
#include "tests/support/StatementBook.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/translation.h>

namespace {

const wxString kToday = "2024-06-15";

StatementDisplaySettings Display() {
    StatementDisplaySettings s;
    s.comma = true;
    s.dateOrder = 1;
    s.today = kToday;
    return s;
}

StatementFill FillUpTo(const wxString& latest, const wxString& tail = kDefaultStatementOrderTail) {
    StatementFill f;
    f.latestDate = latest;
    f.orderTail = tail;
    return f;
}

std::vector<wxString> Column(const StatementModel& m, int column, LineKind kind = LineKind::Transaction) {
    std::vector<wxString> cells;
    for (long i = 0; i < m.LineCount(); ++i)
        if (m.KindOf(i) == kind) cells.push_back(m.CellText(i, column));
    return cells;
}

class StatementModelTest : public ::testing::Test {
protected:
    void Show(const wxString& account, int64_t opening) {
        model.ShowAccount(account, "Checking", opening);
        model.SetDisplaySettings(Display());
    }
    StatementBook book;
    StatementModel model;
};

// The model must show what the line builder of the other lists shows for the same rows: every
// cell, every colour, every balance. The book mixes past and future rows, marks, a composite group,
// a recorded value, a quote in a name and non-ASCII texts.
TEST_F(StatementModelTest, ShowsWhatTheLineBuilderShowsForTheSameRows) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddRow({5, "Courant", "2024-06-20", 3000, "D", "Check", "Garage", "Car", "r"});
    book.AddRow({1, "Courant", "2024-01-10", 250000, "C", "Transfer received", "Salary", "Income", "R"});
    book.AddRow(
        {2, "Courant", "2024-02-01", 4500, "D", "Debit card", wxString::FromUTF8("Café d'Été"), "Food"});
    book.AddRow({3, "Courant", "2024-03-05", 10000, "D", "Check", "Shop", "Grouped debits", "", "Global"});
    book.AddRow({4, "Courant", "2024-03-05", 6000, "D", "Check", "Shop", "Food", "", "Detail"});
    book.AddRow({6, "Courant", "2024-04-01", 300000, "C", "Update value", "", "", "R"});
    book.AddRow({7, "Courant", "2024-07-01", 700, "C", "Check", "Later", "Misc", "", "", "a note"});
    book.AddRow({8, "Courant", "2024-09-01", 1, "D"});

    for (const bool toDateLine : {false, true}) {
        SCOPED_TRACE(toDateLine ? "with the Totals to-date line" : "without");
        StatementRequest request;
        request.accounts = {"Courant"};
        request.latestDate = "2024-07-15";
        request.orderTail = kDefaultStatementOrderTail;
        request.openingBalance = 100000;
        request.fill.comma = true;
        request.fill.dateOrder = 1;
        request.fill.today = kToday;
        request.fill.toDateLine = toDateLine;
        request.fill.toDate = "2024-03-05";
        const StatementContents expected = LoadStatementContents(book.db, request);

        Show("Courant", 100000);
        StatementFill fill = FillUpTo("2024-07-15");
        fill.totalsToDate = toDateLine;
        fill.toDate = "2024-03-05";
        ASSERT_TRUE(model.Fill(book.db, fill));

        ASSERT_EQ(model.LineCount(), static_cast<long>(expected.lines.size()));
        for (long i = 0; i < model.LineCount(); ++i) {
            const TransactionLine& line = expected.lines[static_cast<size_t>(i)];
            EXPECT_EQ(model.KindOf(i), line.kind) << i;
            for (int c = 0; c < kLineCellCount; ++c)
                EXPECT_EQ(model.CellText(i, c), line.cells[static_cast<size_t>(c)])
                    << "line " << i << " column " << c;
            const LineColours colours = model.ColoursOf(i);
            EXPECT_EQ(colours.hasBackground, line.hasBackground) << i;
            if (line.hasBackground) {
                EXPECT_EQ(colours.background, line.background) << i;
            }
            EXPECT_EQ(colours.hasTextColour, line.hasTextColour) << i;
            if (line.hasTextColour) {
                EXPECT_EQ(colours.textColour, line.textColour) << i;
            }
        }
        EXPECT_EQ(model.BalanceToDate(), expected.totals.balanceToDate);
        EXPECT_EQ(model.ProjectedBalance(), expected.totals.projectedBalance);
        EXPECT_EQ(model.ReconciledBalance(), expected.totals.reconciledBalance);
        EXPECT_EQ(model.TickedCount(), expected.totals.ticked);
        EXPECT_EQ(model.MarkedCount(), expected.totals.other);
        EXPECT_EQ(model.OpenCount(), expected.totals.open);
        EXPECT_EQ(model.ListedCount(), expected.listedCount);
        EXPECT_EQ(model.TotalsToDateLine(), expected.totals.toDateIndex);
    }
}

// A recorded value is measured against the rows before it by date, whatever order the list shows:
// the value row's adjustment, the header's balances and the totals are those of the date order in
// every sort of every column.
TEST_F(StatementModelTest, ALifeInsuranceStatementSumsAlikeInEverySortOrder) {
    book.AddAccount({"Vie", "Life Insurance", 100000});
    book.AddRow({1, "Vie", "2024-01-10", 30000, "C", "Deposit", "Zeta", "Investment", "R", "", "c"});
    book.AddRow({2, "Vie", "2024-02-10", 20000, "D", "Check", "Alpha", "Fees", "R", "", "a"});
    book.AddRow({3, "Vie", "2024-03-10", 15000, "C", "Deposit", "Mid", "Investment", "", "", "e"});
    book.AddRow({4, "Vie", "2024-04-10", 150000, "C", "Update value", "Bank", "Update value", "R", "", "d"});
    book.AddRow({5, "Vie", "2024-05-10", 45000, "C", "Deposit", "Beta", "Bonus", "", "", "b"});
    auto fill = [&](const wxString& tail) {
        model.ShowAccount("Vie", "Life Insurance", 100000);
        model.SetDisplaySettings(Display());
        EXPECT_TRUE(model.Fill(book.db, FillUpTo("9999-99-99", tail)));
    };
    auto valueCells = [&] {
        for (long i = 0; i < model.LineCount(); ++i)
            if (model.KindOf(i) == LineKind::Transaction && model.CellText(i, kColOrdinal) == "4")
                return model.CellText(i, kColDebit) + "|" + model.CellText(i, kColCredit);
        return wxString("missing");
    };
    fill(kDefaultStatementOrderTail);
    // 1000 + 300 - 200 + 150 = 1250 before the value of 1500: an adjustment of 250.
    ASSERT_EQ(valueCells(), "|250,00");
    ASSERT_EQ(model.BalanceToDate(), 195000);
    ASSERT_EQ(model.ReconciledBalance(), 135000);
    const int64_t projected = model.ProjectedBalance(), debits = model.DebitTotal(), credits = model.CreditTotal();

    for (const char* column : {"DateOperation", "Instrument", "Tier", "Categorie", "Montant", "Rapprochement", "Note"})
        for (int click = 0; click < 2; ++click) {
            wxString direction = click == 0 ? "DESC" : "ASC";
            const wxString tail = BuildTransactionOrderClause("Life Insurance", column, direction);
            SCOPED_TRACE(tail.utf8_string());
            fill(tail);
            EXPECT_EQ(valueCells(), "|250,00");
            EXPECT_EQ(model.BalanceToDate(), 195000);
            EXPECT_EQ(model.ProjectedBalance(), projected);
            EXPECT_EQ(model.ReconciledBalance(), 135000);
            EXPECT_EQ(model.DebitTotal(), debits);
            EXPECT_EQ(model.CreditTotal(), credits);
        }
}

// The categories the program writes are stored in English and shown in the user's language, in the
// statement as in the transaction dialog that opens on the row; the user's own categories are
// shown as stored, and a shown built-in category maps back to its stored form.
TEST_F(StatementModelTest, BuiltInCategoriesAreShownInTheUsersLanguage) {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    ASSERT_TRUE(translations->AddCatalog("fr_FR"));
    struct Restore {
        ~Restore() { wxTranslations::Set(nullptr); }
    } restore;

    book.AddAccount({"Vie", "Life Insurance", 0});
    book.AddRow({1, "Vie", "2024-03-01", 300000, "C", "Update value", "Banque", "Update value", "r"});
    book.AddRow({2, "Vie", "2024-04-01", 5000, "C", "Transfer received", "Courant", "Epargne"});
    book.AddRow({3, "Vie", "2024-05-01", 5000, "D", "Check", "Shop", "Grouped debits", "", "Global"});
    Show("Vie", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    const wxString updateValue = wxString::FromUTF8("Mise à jour de la valeur");
    EXPECT_EQ(Column(model, kColCategory),
              (std::vector<wxString>{updateValue, "Epargne", wxString::FromUTF8("Débits groupés")}));
    EXPECT_EQ(EntryFieldsOfRow(*ReadMovement(book.db, MovementTable::Posted, "1"), true).categorie, updateValue);

    EXPECT_EQ(StoredCategory(updateValue), "Update value");
    EXPECT_EQ(StoredCategory("Epargne"), "Epargne");
    EXPECT_EQ(ShownCategory("Year-end value"), wxString::FromUTF8("Valeur de fin d'année"));
}

TEST_F(StatementModelTest, NamesReachTheQueryBoundAndAnEmptyStatementListsNothing) {
    book.AddAccount({"O'Brien", "Checking", 500});
    book.AddRow({1, "O'Brien", "2024-02-01", 100, "C"});
    book.AddRow({2, "Other", "2024-02-01", 100, "C"});
    Show("O'Brien", 500);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(Column(model, kColOrdinal), std::vector<wxString>{"1"});
    EXPECT_EQ(model.LineCount(), 1); // a single row needs no totals

    Show("x') OR ('1'='1", 0);
    EXPECT_FALSE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(model.LineCount(), 0);
    EXPECT_EQ(model.BalanceToDate(), 0);
}

class TotalsLinesTest : public StatementModelTest {
protected:
    void SetUp() override {
        book.AddAccount({"Courant", "Checking", 0});
        book.AddRow({1, "Courant", "2024-01-10", 10000, "C", "Check", "A", "X", "r"});
        book.AddRow({2, "Courant", "2024-02-10", 2500, "D"});
        book.AddRow({3, "Courant", "2024-03-10", 4000, "D"});
        Show("Courant", 0);
    }
};

TEST_F(TotalsLinesTest, RemovingARowPatchesTheTotalsTheNetTheColoursAndTheBalances) {
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    ASSERT_EQ(model.LineCount(), 5); // three rows, Totals, Net
    EXPECT_EQ(Column(model, kColOperation, LineKind::Totals), std::vector<wxString>{"Transactions: 3"});
    const RgbColour secondBefore = model.ColoursOf(1).background;
    const RgbColour thirdBefore = model.ColoursOf(2).background;

    model.RemoveLine(1); // the debit of 25,00
    EXPECT_EQ(Column(model, kColOperation, LineKind::Totals), std::vector<wxString>{"Transactions: 2"});
    EXPECT_EQ(Column(model, kColDebit, LineKind::Totals), std::vector<wxString>{"40,00"});
    EXPECT_EQ(Column(model, kColCredit, LineKind::Totals), std::vector<wxString>{"100,00"});
    EXPECT_EQ(Column(model, kColCredit, LineKind::Net), std::vector<wxString>{"60,00"});
    EXPECT_EQ(Column(model, kColDebit, LineKind::Net), std::vector<wxString>{""});
    // The row that moved up takes the colour of the place it moved to.
    EXPECT_EQ(model.ColoursOf(1).background, secondBefore);
    EXPECT_NE(model.ColoursOf(1).background, thirdBefore);
    EXPECT_EQ(model.BalanceToDate(), 6000);
    EXPECT_EQ(model.ProjectedBalance(), 6000);
    EXPECT_EQ(model.ReconciledBalance(), 10000);
    EXPECT_EQ(model.OpenCount(), 1);

    model.RemoveLine(0);             // the credit: the reconciled balance and the ticked count follow
    EXPECT_EQ(model.LineCount(), 1); // Totals and Net go with the second-last row
    EXPECT_EQ(model.TickedCount(), 0);
    EXPECT_EQ(model.ReconciledBalance(), 0);
    EXPECT_EQ(model.BalanceToDate(), -4000);
}

// A loan shows what is still available (its limit plus its balance to date) in place of the
// projected balance, also once a row has left; the next account shown forgets the limit.
TEST_F(TotalsLinesTest, AnAvailableLimitFollowsTheBalanceToDate) {
    book.AddRow({4, "Courant", "2024-09-10", 100000, "C"}); // a future row: projected, not available
    model.SetAvailableLimit(50000);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(model.ProjectedBalance(), 103500);
    EXPECT_EQ(model.ShownProjectedBalance(), 50000 + 3500);
    model.RemoveLine(1); // the debit of 25,00
    EXPECT_EQ(model.ShownProjectedBalance(), 50000 + 6000);
    Show("Courant", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(model.ShownProjectedBalance(), model.ProjectedBalance());
}

// The Net line is a balance: one of zero reads 0,00 (0.00 with a point) in the debit cell, in red;
// the credit cell beside it stays empty.
TEST_F(TotalsLinesTest, ANetOfZeroShowsZeroInTheDebitCellInRed) {
    book.AddRow({4, "Courant", "2024-04-10", 3500, "D"}); // debits now equal the credit
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "point");
        StatementDisplaySettings display = Display();
        display.comma = comma;
        model.SetDisplaySettings(display);
        ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
        const long net = model.LineCount() - 1;
        ASSERT_EQ(model.KindOf(net), LineKind::Net);
        EXPECT_EQ(model.CellText(net, kColDebit), comma ? "0,00" : "0.00");
        EXPECT_EQ(model.CellText(net, kColCredit), "");
        EXPECT_EQ(model.ColoursOf(net).textColour, kNetNegativeText);
        EXPECT_EQ(Column(model, kColDebit, LineKind::Totals),
                  std::vector<wxString>{comma ? "100,00" : "100.00"});
    }
}

TEST_F(TotalsLinesTest, TotalsToADateStandBeforeTheFirstLaterRow) {
    struct Case {
        const char* toDate;
        long line; // -1: no line
        const char* debit;
        const char* credit;
        const char* engaged; // the balance at the line, a number even when zero
    };
    const Case cases[] = {
        {"", 0, "", "", "Engaged*: 0,00"},                       // before every row: first, with zero totals
        {"2024-02-10", 2, "25,00", "100,00", "Engaged*: 75,00"}, // the chosen day is included
        {"2024-12-31", -1, "", "", ""},                          // after every row: no line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toDate);
        StatementFill fill = FillUpTo("2024-12-31");
        fill.totalsToDate = true;
        fill.toDate = c.toDate;
        ASSERT_TRUE(model.Fill(book.db, fill));
        EXPECT_EQ(model.TotalsToDateLine(), c.line);
        if (c.line < 0) continue;
        EXPECT_EQ(model.KindOf(c.line), LineKind::TotalsToDate);
        EXPECT_EQ(model.CellText(c.line, kColTransactionDate), "Totals to-date");
        EXPECT_EQ(model.CellText(c.line, kColDebit), c.debit);
        EXPECT_EQ(model.CellText(c.line, kColCredit), c.credit);
        EXPECT_EQ(model.CellText(c.line, kColCategory), c.engaged);
        // The totals of the whole statement do not count the line.
        EXPECT_EQ(Column(model, kColOperation, LineKind::Totals), std::vector<wxString>{"Transactions: 3"});
    }

    // A removal above the line lowers its totals; removing the line itself leaves the rows.
    StatementFill fill = FillUpTo("2024-12-31");
    fill.totalsToDate = true;
    fill.toDate = "2024-02-10";
    ASSERT_TRUE(model.Fill(book.db, fill));
    model.RemoveLine(0);
    EXPECT_EQ(model.TotalsToDateLine(), 1);
    EXPECT_EQ(model.CellText(1, kColCredit), "");
    EXPECT_TRUE(model.RemoveTotalsToDateLine());
    EXPECT_EQ(model.TotalsToDateLine(), -1);
    EXPECT_EQ(model.TransactionLineCount(), 2);
    EXPECT_FALSE(model.RemoveTotalsToDateLine());
}

TEST_F(StatementModelTest, RowsAfterTheYearLeaveThroughTheRemoval) {
    book.AddAccount({"Courant", "Checking", 0});
    book.AddRow({1, "Courant", "2024-11-10", 1000, "C"});
    book.AddRow({2, "Courant", "2024-12-31", 500, "D"});
    book.AddRow({3, "Courant", "2025-01-02", 200, "D"});
    book.AddRow({4, "Courant", "2025-01-05", 300, "C"});
    Show("Courant", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("9999-99-99")));
    EXPECT_EQ(model.RemoveRowsAfterYear("2024"), 2);
    EXPECT_EQ(Column(model, kColOrdinal), (std::vector<wxString>{"1", "2"}));
    EXPECT_EQ(Column(model, kColOperation, LineKind::Totals), std::vector<wxString>{"Transactions: 2"});
    EXPECT_EQ(Column(model, kColCredit, LineKind::Net), std::vector<wxString>{"5,00"});
    EXPECT_EQ(model.ProjectedBalance(), 500);
    EXPECT_EQ(model.RemoveRowsAfterYear("2024"), 0);
}

class ConsolidatedTest : public StatementModelTest {
protected:
    void SetUp() override {
        book.AddAccount({"Courant", "Checking", 100000, "Y", "Y", 0, "EUR", "15"});
        book.AddAccount({"O'Brien", "Checking", 25050});
        book.AddAccount({"Joint", "Checking", 777});
        book.AddAccount({"Family", "Consolidation"});
        for (const char* row : {"Family", "Family:Courant", "Family:O'Brien", "Family2:Joint"}) {
            wxSQLite3Statement st =
                book.db.PrepareStatement("INSERT INTO ComptesConsolides (CompteConsolide) VALUES (?)");
            st.Bind(1, wxString(row));
            st.ExecuteUpdate();
        }
        book.AddRow({1, "Courant", "2024-06-01", 1000, "D"});
        book.AddRow({2, "O'Brien", "2024-06-30", 2000, "C"});
        book.AddRow({3, "O'Brien", "2024-07-01", 3000, "C"}); // next month
        book.AddRow({4, "Joint", "2024-06-02", 4000, "C"});
    }
};

TEST_F(ConsolidatedTest, MembersAreTheExactNameAndAColonAndTheirRowsListTogetherReadOnly) {
    const ConsolidatedMembers members = ReadConsolidatedMembers(book.db, "Family");
    EXPECT_EQ(members.members, (std::vector<wxString>{"Courant", "O'Brien"}));
    EXPECT_EQ(members.openingBalance, 125050);
    EXPECT_EQ(members.statementDays, (std::vector<int>{15, 0}));

    model.ShowConsolidated("Family", members.members, members.openingBalance);
    model.SetDisplaySettings(Display());
    ASSERT_TRUE(model.Fill(book.db, FillUpTo(EndOfMonthLimit(kToday))));
    EXPECT_EQ(Column(model, kColOrdinal), (std::vector<wxString>{"1", "2"}));
    EXPECT_EQ(Column(model, kColAccount), (std::vector<wxString>{"Courant", "O'Brien"}));
    EXPECT_EQ(model.ProjectedBalance(), 125050 - 1000 + 2000);
    EXPECT_EQ(model.Account(), "Family");
    EXPECT_TRUE(model.IsConsolidated());

    const StatementCommands c = model.Commands();
    EXPECT_FALSE(c.newTransaction);
    EXPECT_FALSE(c.validateRecon);
    EXPECT_FALSE(c.query);
    EXPECT_FALSE(c.bankStatement);
    EXPECT_FALSE(c.previousMonth);
}

TEST_F(ConsolidatedTest, AConsolidationWithoutMembersListsNothing) {
    const ConsolidatedMembers members = ReadConsolidatedMembers(book.db, "Fam");
    EXPECT_TRUE(members.members.empty());
    model.ShowConsolidated("Fam", members.members, members.openingBalance);
    model.SetDisplaySettings(Display());
    EXPECT_FALSE(model.Fill(book.db, FillUpTo(EndOfMonthLimit(kToday))));
    EXPECT_EQ(model.LineCount(), 0);
    // An account whose name holds " OR " is an account, not a condition.
    model.ShowAccount("Compte OR", "Checking", 0);
    EXPECT_EQ(model.ListedAccounts(), std::vector<wxString>{"Compte OR"});
}

} // namespace

namespace {

// Every cell, background and figure of two models. With rows appended (numbered in `appended`),
// the summary lines are not there yet and those rows have the background of an appended row.
void ExpectSameStatement(const StatementModel& expected, const StatementModel& actual,
                         const std::vector<int64_t>& appended = {}) {
    const long lines = appended.empty() ? expected.LineCount() : expected.RowsEnd();
    ASSERT_EQ(lines, actual.LineCount());
    for (long i = 0; i < lines; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected.KindOf(i), actual.KindOf(i));
        for (int column = kColOrdinal; column <= kColCard; ++column)
            EXPECT_EQ(expected.CellText(i, column), actual.CellText(i, column)) << "column " << column;
        const bool isAppended =
            expected.KindOf(i) == LineKind::Transaction &&
            std::find(appended.begin(), appended.end(), expected.Row(i).ordinal) != appended.end();
        const RgbColour background = isAppended ? RgbColour{255, 220, 220} : expected.ColoursOf(i).background;
        EXPECT_EQ(background, actual.ColoursOf(i).background);
        EXPECT_EQ(expected.ColoursOf(i).hasBackground, actual.ColoursOf(i).hasBackground);
    }
    EXPECT_EQ(expected.BalanceToDate(), actual.BalanceToDate());
    EXPECT_EQ(expected.ProjectedBalance(), actual.ProjectedBalance());
    EXPECT_EQ(expected.ReconciledBalance(), actual.ReconciledBalance());
    EXPECT_EQ(expected.TickedCount(), actual.TickedCount());
    EXPECT_EQ(expected.OpenCount(), actual.OpenCount());
    EXPECT_EQ(appended.empty() ? expected.ListedCount() : lines, actual.ListedCount());
}

// A row appended by its number reads as the same statement filled afresh with that row last, with
// the appended background and without the summary lines until the next sort: past and future rows
// alike, after a recorded value.
TEST_F(StatementModelTest, AnAppendedTransactionReadsAsAFreshFill) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddAccount({"Livret", "Savings"});
    book.AddRow({1, "Courant", "2024-01-10", 4500, "D", "Check", "Shop", "Food", "r"});
    Show("Courant", 100000);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));

    const BookRow appended[] = {
        {2, "Courant", "2024-02-01", 1200, "D"},
        {3, "Courant", "2024-03-01", 90000, "C", "Update value"},
        {4, "Courant", "2024-04-01", 25000, "C", "Transfer received", "Salary", "Income", "R"},
        {5, "Courant", "2024-08-01", 700, "D"}, // after today
        {6, "Courant", "2024-09-01", 300, "D"},
    };
    std::vector<int64_t> numbers;
    for (const BookRow& row : appended) {
        SCOPED_TRACE(row.ordinal);
        book.AddRow(row);
        ASSERT_TRUE(model.AppendTransaction(book.db, row.ordinal));
        numbers.push_back(row.ordinal);
        StatementModel fresh;
        fresh.ShowAccount("Courant", "Checking", 100000);
        fresh.SetDisplaySettings(Display());
        ASSERT_TRUE(fresh.Fill(book.db, FillUpTo("2024-12-31")));
        ExpectSameStatement(fresh, model, numbers);
    }
    EXPECT_TRUE(model.AppendedSinceSort());
    EXPECT_TRUE(model.Commands().reorder);

    // Rows the statement does not list leave it as it is.
    book.AddRow({7, "Livret", "2024-05-01", 100, "C"});
    book.AddRow({8, "Courant", "2024-05-01", 100, "D", "Check", "Shop", "Food", "", "Detail"});
    const long lines = model.LineCount();
    for (const int64_t ordinal : {7, 8, 99}) {
        EXPECT_FALSE(model.AppendTransaction(book.db, ordinal)) << ordinal;
        EXPECT_EQ(lines, model.LineCount());
    }
}

// A modified transaction rewritten in its line reads as the statement filled afresh, as long as
// the change keeps the row's place: its old amount leaves every balance, total and count, its new one
// comes in by the date and mark rules (a ticked debit of 12,50 made a credit of 20,00 moves the three
// balances by 32,50), the "Totals to-date" sums follow, and the lines around it are untouched.
TEST_F(StatementModelTest, ARewrittenTransactionReadsAsAFreshFill) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddAccount({"Livret", "Savings"});
    book.AddRow({1, "Courant", "2024-01-10", 4500, "D", "Check", "Shop", "Food"});
    book.AddRow({2, "Courant", "2024-03-01", 1250, "D", "Check", "Boulangerie", "Food", "r"});
    book.AddRow({3, "Courant", "2024-04-01", 9000, "C", "Transfer received", "Salary", "Income"});
    book.AddRow({4, "Courant", "2024-08-01", 700, "D"}); // after today

    const struct {
        const char* what;
        int64_t ordinal;
        const char* sql; // the modification, as the dialog would store it
    } changes[] = {
        {"ticked debit into a credit", 2,
         "UPDATE Mouvements SET DebitCredit = 'C', Montant = 2000, Tier = 'Marché' WHERE Ordinal = 2"},
        {"tick removed, amount changed", 2,
         "UPDATE Mouvements SET Rapprochement = '', Montant = 1999 WHERE Ordinal = 2"},
        {"validated credit into a debit", 3,
         "UPDATE Mouvements SET Rapprochement = 'R', DebitCredit = 'D' WHERE Ordinal = 3"},
        {"future row", 4, "UPDATE Mouvements SET Montant = 7000, Note = 'later' WHERE Ordinal = 4"},
        {"date within its place", 1, "UPDATE Mouvements SET DateOperation = '2024-01-12' WHERE Ordinal = 1"},
    };
    for (const bool toDateLine : {false, true}) {
        StatementFill fill = FillUpTo("2024-12-31");
        fill.totalsToDate = toDateLine;
        fill.toDate = "2024-03-15";
        Show("Courant", 100000);
        ASSERT_TRUE(model.Fill(book.db, fill));
        for (const auto& c : changes) {
            SCOPED_TRACE(wxString(c.what) + (toDateLine ? " with the Totals to-date line" : ""));
            const int64_t reconciled = model.ReconciledBalance();
            book.db.ExecuteUpdate(wxString::FromUTF8(c.sql));
            const long line = model.FindOrdinal(c.ordinal);
            ASSERT_TRUE(model.RewriteTransaction(book.db, line));
            EXPECT_EQ(line, model.FindOrdinal(c.ordinal));
            StatementModel fresh;
            fresh.ShowAccount("Courant", "Checking", 100000);
            fresh.SetDisplaySettings(Display());
            ASSERT_TRUE(fresh.Fill(book.db, fill));
            ExpectSameStatement(fresh, model);
            if (!toDateLine && c.ordinal == 2 && std::string(c.what) == "ticked debit into a credit") {
                EXPECT_EQ(model.ReconciledBalance(), reconciled + 3250);
            }
        }
    }
}

// A line that cannot be rewritten alone leaves the model as it was, for the statement to be listed
// again: a recorded value after it (its shown change is measured from the rows before it), a row
// that became a recorded value, moved to another account or became an item, a summary line.
TEST_F(StatementModelTest, ALineThatCannotBeRewrittenAloneIsLeftAsItWas) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddAccount({"Livret", "Savings"});
    book.AddRow({1, "Courant", "2024-01-10", 4500, "D"});
    book.AddRow({2, "Courant", "2024-02-01", 90000, "C", "Update value"});
    book.AddRow({3, "Courant", "2024-03-01", 1250, "D"});
    book.AddRow({4, "Courant", "2024-04-01", 800, "C"});
    book.AddRow({5, "Courant", "2024-05-01", 300, "D"});
    Show("Courant", 100000);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));

    const struct {
        int64_t ordinal;
        const char* sql;
    } refused[] = {
        {1, "UPDATE Mouvements SET Montant = 4600 WHERE Ordinal = 1"},
        {2, "UPDATE Mouvements SET Montant = 95000 WHERE Ordinal = 2"},
        {3, "UPDATE Mouvements SET Instrument = 'Update value' WHERE Ordinal = 3"},
        {4, "UPDATE Mouvements SET Compte = 'Livret' WHERE Ordinal = 4"},
        {5, "UPDATE Mouvements SET Nature = 'Detail' WHERE Ordinal = 5"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.sql);
        const int64_t toDate = model.BalanceToDate(), projected = model.ProjectedBalance();
        const wxString debits = model.CellText(model.RowsEnd(), kColDebit);
        book.db.ExecuteUpdate(c.sql);
        const long line = model.FindOrdinal(c.ordinal);
        const wxString before = model.CellText(line, kColDebit) + "|" + model.CellText(line, kColCredit);
        EXPECT_FALSE(model.RewriteTransaction(book.db, line));
        EXPECT_EQ(before, model.CellText(line, kColDebit) + "|" + model.CellText(line, kColCredit));
        EXPECT_EQ(toDate, model.BalanceToDate());
        EXPECT_EQ(projected, model.ProjectedBalance());
        EXPECT_EQ(debits, model.CellText(model.RowsEnd(), kColDebit));
    }
    EXPECT_EQ(model.KindOf(model.RowsEnd()), LineKind::Totals);
    EXPECT_FALSE(model.RewriteTransaction(book.db, model.RowsEnd()));
}

// Rows written by older versions and by other programs may hold NULL where the program writes ''
// (Nature, NumGrandLivre): they are simple rows, listed, summed, appended and re-read like the others.
TEST_F(StatementModelTest, RowsWithoutANatureAreSimpleRows) {
    book.AddAccount({"Courant", "Checking", 100000});
    book.AddRow({1, "Courant", "2024-01-10", 4500, "D"});
    book.AddRow({2, "Courant", "2024-02-10", 25000, "C", "Transfer received", "Salary", "Income", "R"});
    book.AddRow({3, "Courant", "2024-03-05", 10000, "D", "Check", "Shop", "Grouped debits", "", "Global"});
    book.AddRow({4, "Courant", "2024-03-05", 10000, "D", "Check", "Shop", "Food", "", "Detail"});
    book.AddRow({5, "Courant", "2024-04-01", 1200, "D"});
    book.db.ExecuteUpdate(
        "UPDATE Mouvements SET Nature = NULL, NumGrandLivre = NULL WHERE Ordinal IN (1, 2)");

    Show("Courant", 100000);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    std::vector<int64_t> listed;
    for (long i = 0; i < model.LineCount(); ++i)
        if (model.KindOf(i) == LineKind::Transaction) listed.push_back(model.Row(i).ordinal);
    EXPECT_EQ(listed, (std::vector<int64_t>{1, 2, 3, 5}));
    EXPECT_EQ(model.BalanceToDate(), 100000 - 4500 + 25000 - 10000 - 1200);
    EXPECT_EQ(model.ReconciledBalance(), 100000 + 25000);

    // Re-read after a modification, and appended as a new row.
    book.db.ExecuteUpdate("UPDATE Mouvements SET Montant = 4000 WHERE Ordinal = 1");
    ASSERT_TRUE(model.RewriteTransaction(book.db, model.FindOrdinal(1)));
    EXPECT_EQ(model.BalanceToDate(), 100000 - 4000 + 25000 - 10000 - 1200);
    book.AddRow({6, "Courant", "2024-05-01", 300, "D"});
    book.db.ExecuteUpdate("UPDATE Mouvements SET Nature = NULL WHERE Ordinal = 6");
    ASSERT_TRUE(model.AppendTransaction(book.db, 6));
    EXPECT_EQ(model.BalanceToDate(), 100000 - 4000 + 25000 - 10000 - 1200 - 300);
}

// A fill reads the columns through SQLite's own statement; the result set's reading is the
// reference. Whatever a row holds (NULL, a number in a text column, a text in the amount,
// non-ASCII or invalid UTF-8), both give the same lines and balances.
TEST_F(StatementModelTest, ReadingThroughTheStatementShowsWhatTheResultSetShows) {
    book.AddAccount({"Courant", "Checking", 1000});
    book.AddRow({1, "Courant", "2024-01-10", 4500, "D", "Check", "Shop", "Food", "r", "", "plain"});
    book.AddRow({2, "Courant", "2024-02-10", 25000, "C", "Transfer received", "Salary", "Income", "R"});
    book.AddRow({3, "Courant", "2024-03-05", 700, "D", "Debit card", wxString::FromUTF8("Café 😀"), "Food"});
    book.AddRow({4, "Courant", "2024-04-01", 1200, "D", "Check", "x", "y", "", "", "z"});
    book.AddRow({5, "Courant", "2024-08-01", 300, "C", "Check", "Later", "Misc"});
    book.db.ExecuteUpdate(
        "UPDATE Mouvements SET Tier = NULL, Categorie = NULL, Note = NULL, Rapprochement = NULL, "
        "DateComptabilisation = NULL WHERE Ordinal = 2");
    book.db.ExecuteUpdate("UPDATE Mouvements SET Tier = 42, Note = 1.5, Montant = '1200' WHERE Ordinal = 4");
    book.db.ExecuteUpdate("UPDATE Mouvements SET Note = CAST(x'41ff42' AS TEXT) WHERE Ordinal = 3");

    Show("Courant", 1000);
    StatementFill fill = FillUpTo("2024-12-31");
    fill.totalsToDate = true;
    fill.toDate = "2024-03-31";
    ASSERT_TRUE(model.Fill(book.db, fill));

    StatementModel reference;
    reference.ShowAccount("Courant", "Checking", 1000);
    reference.SetDisplaySettings(Display());
    wxSQLite3Statement st = book.db.PrepareStatement(StatementModel::StatementSql(1, fill.orderTail));
    st.Bind(1, "Courant");
    st.Bind(2, fill.latestDate);
    wxSQLite3ResultSet rows = st.ExecuteQuery();
    ASSERT_TRUE(reference.FillRows(rows, fill));

    ASSERT_EQ(model.LineCount(), reference.LineCount());
    EXPECT_EQ(model.LineCount(), 5 + 3); // the rows, "Totals to-date", "Totals" and "Net"
    for (long i = 0; i < model.LineCount(); ++i) {
        EXPECT_EQ(model.KindOf(i), reference.KindOf(i)) << i;
        for (int c = 0; c < kLineCellCount; ++c)
            EXPECT_EQ(model.CellText(i, c), reference.CellText(i, c)) << "line " << i << " column " << c;
        EXPECT_EQ(model.ColoursOf(i).background, reference.ColoursOf(i).background) << i;
    }
    EXPECT_EQ(model.CellText(model.FindOrdinal(3), kColThirdParty), wxString::FromUTF8("Café 😀"));
    EXPECT_EQ(model.CellText(model.FindOrdinal(4), kColThirdParty), "42");
    EXPECT_EQ(model.CellText(model.FindOrdinal(4), kColNote), "1.5");
    EXPECT_EQ(model.Row(model.FindOrdinal(4)).shownAmount, 1200);
    EXPECT_EQ(model.BalanceToDate(), reference.BalanceToDate());
    EXPECT_EQ(model.BalanceToDate(), 1000 - 4500 + 25000 - 700 - 1200);
    EXPECT_EQ(model.ProjectedBalance(), reference.ProjectedBalance());
    EXPECT_EQ(model.ReconciledBalance(), reference.ReconciledBalance());
    EXPECT_EQ(model.TickedCount(), reference.TickedCount());
    EXPECT_EQ(model.OpenCount(), reference.OpenCount());
}

} // namespace

namespace {

// A small statement after a large one: the model gives back what only the large one needed.
TEST_F(StatementModelTest, ASmallStatementAfterALargeOneGivesTheMemoryBack) {
    book.AddAccount({"Large", "Checking", 0});
    book.AddAccount({"Small", "Checking", 0});
    {
        WriteTransaction tr(book.db);
        for (int i = 1; i <= 20000; ++i)
            book.AddRow({i, "Large", wxString::Format("2024-%02d-%02d", 1 + i % 12, 1 + i % 28),
                         100 + i % 900, "D", "Check", wxString::Format("Party %d", i % 500), "Food", "", "",
                         wxString::Format("Note of row %d", i)});
        tr.Commit();
    }
    book.AddRow({30001, "Small", "2024-02-01", 100, "C"});
    book.AddRow({30002, "Small", "2024-03-01", 200, "D"});

    Show("Large", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    const size_t large = model.MemoryBytes();
    Show("Small", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(model.TransactionLineCount(), 2);
    EXPECT_LT(model.MemoryBytes(), large / 4) << "large: " << large;
    // Shown again, the large one lists the same in the room its first fill took: that one was
    // sized from its count of rows, not grown step by step to keep up to twice what it needs.
    Show("Large", 0);
    ASSERT_TRUE(model.Fill(book.db, FillUpTo("2024-12-31")));
    EXPECT_EQ(model.TransactionLineCount(), 20000);
    const size_t again = model.MemoryBytes();
    EXPECT_LT(large, again * 21 / 20) << "again: " << again;
    EXPECT_LT(again, large * 21 / 20) << "large: " << large;
}

} // namespace
