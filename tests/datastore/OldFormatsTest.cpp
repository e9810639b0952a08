// Files written by earlier versions, upgraded and then read through the program's own readers: the
// same book in the oldest yearly format and in a middle one, compared with that book entered in
// the current format, and a general database of an early version upgraded with its year.
#include "datastore/GeneralDatabase.h"
#include "datastore/GeneralUpgrade.h"
#include "datastore/ProgramVersion.h"
#include "datastore/YearUpgrade.h"
#include "entry/StoredTransaction.h"
#include "pending/PendingActions.h"
#include "pending/ShareOperations.h"
#include "datastore/HeldShares.h"
#include "statement/StatementHeader.h"
#include "statement/StatementModel.h"
#include "statement/StatementRows.h"
#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/StatementBook.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/wxsqlite3.h>

namespace {

const wxString kToday = "2024-06-15";

struct OldFormat {
    const char* script;
    bool compositeItems; // the format keeps a composite group's items beside its group row
};

// A failure names the fixture it ran on.
void PrintTo(const OldFormat& format, std::ostream* os) { *os << format.script; }

const OldFormat kFormats[] = {
    {"year-oldest-format.sql", false},
    {"year-middle-format.sql", true},
};

const wxString kJoint = "Compte joint";
const wxString kSavings = wxString::FromUTF8("Livret d'Anaïs");
const wxString kLife = "Assurance vie";

// The book of both fixtures as a user enters it today. The oldest format kept the items of an
// expense note in a table of its own, which the upgrade drops: there the group row stays alone.
void EnterBookToday(StatementBook& book, bool compositeItems) {
    book.AddAccount({kJoint, "Checking", 100000});
    book.AddAccount({kSavings, "Savings", 50000});
    book.AddAccount({kLife, "Life Insurance", 0});
    const wxString shop = wxString::FromUTF8("L'Épicerie d'en face");
    const wxString transfer = "Account to account transfer";
    const std::vector<BookRow> rows = {
        {1, kJoint, "2024-01-05", 1250, "D", "Card debit", "Boulangerie", "Food", "R"},
        {2, kJoint, "2024-01-20", 20000, "D", "Transfer sent", kSavings, transfer, "r"},
        {3, kSavings, "2024-01-20", 20000, "C", "Transfer received", kJoint, transfer},
        {4, kJoint, "2024-02-03", 4500, "C", "Check deposit", shop, "Sales", "", "", "l'acompte"},
        {5, kJoint, "2024-03-10", 3000, "C", "Cash deposit", "", "Gifts"},
        {6, kJoint, "2024-04-02", 500, "C", "Card credit", "Boulangerie", "Food"},
        {7, kJoint, "2024-05-15", 8000, "D", "Direct debit", "EDF", "Energy"},
        {8, kLife, "2024-03-31", 1490000, "C", "Update value", "", "Valuation"},
        {9, kLife, "2024-12-31", 1500000, "C", "Year-end value", "", "Year-end value"},
    };
    for (const BookRow& row : rows)
        book.AddRow(row);
    if (compositeItems) {
        book.AddRow({10, kJoint, "2024-05-20", 4000, "D", "Check", "Boulangerie", "Grouped debits", "", "Global",
                     "NF-1"});
        book.AddRow({11, kJoint, "2024-05-18", 1500, "D", "Check", "SNCF", "Travel", "", "Detail", "NF-1"});
        book.AddRow({12, kJoint, "2024-05-19", 2500, "D", "Check", "Boulangerie", "Food", "", "Detail", "NF-1"});
    } else {
        book.AddRow({10, kJoint, "2024-05-20", 4000, "D", "Check", "Boulangerie", "Grouped debits"});
    }
}

// A statement as the window shows it: its lines and the four values of its "Balances" box.
std::vector<wxString> StatementOf(wxSQLite3Database& db, const wxString& account, const wxString& type,
                                  int64_t opening) {
    StatementModel model;
    StatementDisplaySettings display;
    display.today = kToday;
    model.SetDisplaySettings(display);
    model.ShowAccount(account, type, opening);
    StatementFill fill;
    fill.latestDate = "2024-12-31";
    fill.orderTail = kDefaultStatementOrderTail;
    EXPECT_TRUE(model.Fill(db, fill)) << account;
    std::vector<wxString> shown;
    for (long i = 0; i < model.LineCount(); ++i) {
        const StatementRow& r = model.Row(i);
        if (r.kind != LineKind::Transaction) continue;
        shown.push_back(wxString::Format("%lld|", static_cast<long long>(r.ordinal)) + model.Text(r.accountingDate) +
                        "|" + model.Text(r.operationDate) + "|" + model.Text(r.instrument) + "|" +
                        model.Text(r.thirdParty) + "|" + model.Text(r.category) + "|" + model.Text(r.mark) + "|" +
                        model.Text(r.note) + wxString::Format("|%lld", static_cast<long long>(r.SignedAmount())));
    }
    const BalanceCells cells = ComputeBalanceCells(type, model.BalanceToDate(), model.ShownProjectedBalance(),
                                                   model.ReconciledBalance(), true);
    shown.push_back("balances " + cells.first.text + " / " + cells.second.text + " / " + cells.third.text + " / " +
                    cells.fourth.text);
    return shown;
}

// Count and sum in cents of the rows a statement lists (value rows apart: their shown amount is a
// difference), by account, by category and by month.
using Sums = std::map<wxString, std::pair<int, int64_t>>;

void AddToSums(Sums& sums, const wxString& account, const wxString& category, const wxString& date,
               int64_t signedCents) {
    for (const wxString& key : {"account " + account, "category " + category, "month " + date.Left(7)}) {
        ++sums[key].first;
        sums[key].second += signedCents;
    }
}

Sums SumsBeforeUpgrade(wxSQLite3Database& old) {
    const bool hasNature = old.ExecuteScalar("SELECT COUNT(*) FROM pragma_table_info('Mouvements') WHERE name = "
                                             "'Nature'") == 1;
    wxSQLite3ResultSet rs = old.ExecuteQuery(
        wxString("SELECT Compte, Categorie, DateOperation, CASE DebitCredit WHEN 'D' THEN -Montant ELSE Montant "
                 "END FROM Mouvements WHERE Instrument <> 'Update value'") +
        (hasNature ? " AND IFNULL(Nature, '') IN ('', 'Global')" : ""));
    Sums sums;
    while (rs.NextRow()) {
        // The one category the upgrade renames: an expense note of the oldest format is a group.
        wxString category = rs.GetAsString(1);
        if (category == "Note de frais") category = "Grouped debits";
        AddToSums(sums, rs.GetAsString(0), category, rs.GetAsString(2), rs.GetInt64(3).GetValue());
    }
    return sums;
}

Sums SumsOfStatements(wxSQLite3Database& db) {
    Sums sums;
    for (const wxString& account : {kJoint, kSavings, kLife}) {
        StatementModel model;
        model.ShowAccount(account, "Checking", 0);
        StatementFill fill;
        fill.latestDate = "2024-12-31";
        fill.orderTail = kDefaultStatementOrderTail;
        model.Fill(db, fill);
        for (long i = 0; i < model.LineCount(); ++i) {
            const StatementRow& r = model.Row(i);
            if (r.kind != LineKind::Transaction || r.valueRow) continue;
            AddToSums(sums, account, model.Text(r.category), model.Text(r.operationDate), r.SignedAmount());
        }
    }
    return sums;
}

std::vector<wxString> ShareLines(wxSQLite3Database& db) {
    StatementModel model;
    model.ShowShareAccount("PEA", TransactionFillTotals());
    EXPECT_TRUE(model.FillShares(db, wxString()));
    std::vector<wxString> lines;
    for (long i = 0; i < model.LineCount(); ++i) {
        const StatementRow& r = model.Row(i);
        if (r.kind != LineKind::Transaction) continue;
        const ShareLineFigures& f = model.ShareFigures(i);
        lines.push_back(model.Text(r.instrument) + " " + model.Text(r.thirdParty) +
                        wxString::Format(" %lld %lld %lld %lld", static_cast<long long>(f.quantity),
                                         static_cast<long long>(f.cost), static_cast<long long>(f.fees),
                                         static_cast<long long>(f.dividends)));
    }
    return lines;
}

wxString PendingText(wxSQLite3Database& db, int64_t ordinal) {
    const std::optional<MovementRow> row = ReadPendingRow(db, ordinal);
    if (!row) return "<none>";
    return row->dateComptabilisation + "|" + row->dateOperation + "|" + row->instrument + "|" + row->tier + "|" +
           row->debitCredit + "|" + row->montant;
}

class OldFormatsTest : public ::testing::TestWithParam<OldFormat> {
protected:
    OldFormatsTest() : path(folder.Path("Quendrix2024.db")) {
        settings.programVersion = kProgramVersion;
        settings.recordedVersion = "1.9000";
        settings.dataFolderName = "Quendrix";
        settings.newestYearFile = path;
        settings.principalCurrency = "EUR";
        wxSQLite3Database old;
        old.Open(path);
        LoadSqlFixture(old, GetParam().script);
        before = SumsBeforeUpgrade(old);
    }
    YearUpgradeResult Upgrade() { return UpgradeYearDatabase(db, path, settings, progress); }

    TempDataFolder folder;
    wxString path;
    YearUpgradeSettings settings;
    wxString progress;
    wxSQLite3Database db;
    Sums before;
};

TEST_P(OldFormatsTest, OneOpeningBringsTheFileToTheFinalFormatWithEveryRow) {
    const YearUpgradeResult result = Upgrade();
    ASSERT_EQ(result.outcome, YearUpgradeResult::Outcome::Upgraded)
        << result.error << " at step " << result.failedStep << " (" << result.failureMessage << ")";
    EXPECT_TRUE(MissingYearSchemaParts(db).empty());
    EXPECT_EQ(progress, "Executed 320");

    // Every row kept, in cents.
    EXPECT_EQ(SumsOfStatements(db), before);
    // Each posted row has every column filled, '' where it holds nothing, as the program writes
    // them: a column that the chain adds late is filled by a later pass.
    for (const wxString& column : ColumnTexts(db, "SELECT name FROM pragma_table_info('Mouvements')"))
        EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM Mouvements WHERE \"" + column + "\" IS NULL"),
                  std::vector<wxString>{"0"})
            << "NULL in " << column;

    // Each statement and its balances are those of the same book entered today.
    StatementBook today;
    EnterBookToday(today, GetParam().compositeItems);
    for (const auto& [account, type, opening] :
         {std::make_tuple(kJoint, wxString("Checking"), int64_t(100000)),
          std::make_tuple(kSavings, wxString("Savings"), int64_t(50000)),
          std::make_tuple(kLife, wxString("Life Insurance"), int64_t(0))}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(StatementOf(db, account, type, opening), StatementOf(today.db, account, type, opening));
    }

    // Pending rows: booking dates in ISO, directions from their (renamed) instruments.
    EXPECT_EQ(PendingText(db, 20), "2024-07-01|2024-07-01|Check|Boulangerie|D|600");
    EXPECT_EQ(PendingText(db, 21),
              wxString::FromUTF8("2024-08-01|2024-08-01|Check deposit|L'Épicerie d'en face|C|700"));

    // Share operations: names in capitals, whole costs, the dividend out of its note.
    EXPECT_EQ(ShareLines(db),
              (std::vector<wxString>{"No-cost shares addition AIR LIQUIDE 2 0 0 0", "Buy TOTAL SA 10 152000 1250 0",
                                     "Buy TOTAL SA 5 80000 0 0", "Sell TOTAL SA -3 50000 0 0",
                                     "Dividends TOTAL SA 0 0 0 1250"}));
    const Holdings held = LoadHoldings(wxArrayString(1, &path), "Quendrix", "PEA",
                                       TextList({"TOTAL SA", "AIR LIQUIDE"}), {}, wxArrayString());
    ASSERT_EQ(held.lines.size(), 2u);
    EXPECT_EQ(held.lines[0].quantity, 12);
    EXPECT_EQ(held.lines[1].quantity, 2);

    // A composite group with its items, where the format kept them.
    const CompositeGroup group = LoadCompositeGroup(db, MovementTable::Posted, kJoint, "NF-1");
    if (GetParam().compositeItems) {
        ASSERT_TRUE(group.head);
        EXPECT_EQ(group.head->ordinal, "10");
        ASSERT_EQ(group.items.size(), 2u);
        EXPECT_EQ(group.items[0].tier + "|" + group.items[0].montant, "SNCF|1500");
        EXPECT_EQ(group.items[1].tier + "|" + group.items[1].montant, "Boulangerie|2500");
    }

    // Reference lists of the final format.
    EXPECT_EQ(ColumnTexts(db, "SELECT \"Life Insurance\" || Loan FROM Instruments WHERE Instrument = 'Direct "
                              "debit'"),
              std::vector<wxString>{"YY"});
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM Instruments WHERE Instrument IN ('Year-end value', 'Dividends', "
                              "'No-cost shares withdrawal', 'Card debit', 'Check deposit')"),
              std::vector<wxString>{"5"});
    EXPECT_EQ(ColumnTexts(db, "SELECT PremierJourReleve || DernierJourReleve || Currency FROM ComptesCourants "
                              "ORDER BY RANK"),
              (std::vector<wxString>{"1599EUR", "0199EUR", "0909EUR"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM MouvementsType"), std::vector<wxString>{"Boulangerie"});
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM TypesDeCompte WHERE TypeDeCompte = 'Loan'"),
              std::vector<wxString>{"1"});
}

TEST_P(OldFormatsTest, ASecondOpeningChangesOnlyWhatTheRepairsStillMatch) {
    ASSERT_TRUE(Upgrade().Ok());
    const wxString upgraded = DumpDatabase(db);
    ASSERT_TRUE(Upgrade().Ok());
    EXPECT_EQ(DumpDatabase(db), upgraded);
}

INSTANTIATE_TEST_SUITE_P(Formats, OldFormatsTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<OldFormat>& info) {
                             return info.param.compositeItems ? "Middle" : "Oldest";
                         });

// The general database of an early version with one year of each format: the upgrade reaches its
// end, and the share list holds what the operations of the (upgraded) year hold.
TEST_P(OldFormatsTest, AnEarlyGeneralDatabaseCountsTheSharesOfItsUpgradedYears) {
    const wxString general = folder.Path("Quendrix.db");
    {
        wxSQLite3Database g;
        g.Open(general);
        LoadSqlFixture(g, "general-old-format.sql");
    }
    UpgradingYears hooks;
    GeneralUpgradeInput input;
    input.databaseFiles = ListDatabaseFiles(folder.Root());
    input.dataFolderName = "Quendrix";
    input.programVersion = kProgramVersion;
    input.currenciesFile = wxString(QX_BUILD_DIR) + "/resources/currencies.h";
    wxSQLite3Database g;
    g.Open(general);
    const GeneralUpgradeResult result = UpgradeGeneralDatabase(g, input, hooks);
    EXPECT_TRUE(result.generalUpgraded) << result.error;
    EXPECT_TRUE(result.yearsUpgraded);
    EXPECT_TRUE(result.versionRecorded);

    HeldShareLists held;
    LoadHeldShares(g, held);
    std::vector<wxString> shares;
    for (int i = 0; i < held.HeldCount; ++i)
        shares.push_back(wxString::Format("%s %d %s", held.HeldNames[i], held.HeldQuantities[i],
                                          held.HeldAverageCosts[i]));
    // TOTAL SA: 10 bought for 1520,00 + 12,50 of fees, then 5 for 800,00: (1532,50 + 800,00) / 15.
    EXPECT_EQ(shares, (std::vector<wxString>{"TOTAL SA 12 155.5", "AIR LIQUIDE 2 0.0"}));
}

} // namespace
