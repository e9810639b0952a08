#include "exchange/ImportYears.h"
#include "exchange/QifImport.h"

#include "datastore/GeneralDatabase.h"
#include "datastore/OpeningData.h"
#include "datastore/SharedLists.h"
#include "reports/ReportEngine.h"
#include "statement/CashAccount.h"
#include "statement/StatementModel.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

wxArrayString Strings(std::initializer_list<const char*> items) {
    wxArrayString all;
    for (const char* item : items)
        all.Add(item);
    return all;
}

QifTerms Terms() {
    return {"Opening balance", "Account to account transfer", "Unspecified"};
}
QifDocument Read(const std::string& bytes) {
    return QifDocument::FromBytes(bytes, Terms(), 2023);
}

// Answers the code questions from a list; an answer past the end cancels.
class ScriptedQuestions : public QifImportQuestions {
public:
    explicit ScriptedQuestions(std::vector<wxString> answers = {}) : m_answers(std::move(answers)) {}
    bool TranslateCode(const wxString& code, const wxArrayString& names, wxString& chosen) override {
        asked.push_back(code);
        offered = names;
        if (asked.size() > m_answers.size()) return false;
        chosen = m_answers[asked.size() - 1];
        return true;
    }
    void Recorded(size_t count) override { lastCount = count; }
    std::vector<wxString> asked;
    wxArrayString offered;
    size_t lastCount = 0;

private:
    std::vector<wxString> m_answers;
};

// The opening balance, then two rows netting +250.00.
const char* const kThreeRecords = "!Type:Bank\n"
                                  "D1/1/23\nPOpening balance\nT1,000.00\nL[Livret]\n^\n"
                                  "D1/5/23\nT-1,234.56\nPGrocer\nLFood\nNCheck\n^\n"
                                  "D1/6'23\nT1.484,56\n^\n";

class QifImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral();
        for (const char* label : {"2021", "2022", "2023", "2024"})
            data.MakeYear(label);
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        newest.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(newest, "Livret", "Savings", 3);
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 41");
        target.account = "Livret";
        target.accountType = "Savings";
        target.accountRank = 3;
        target.yearText = "2023";
    }
    QifImportResult Import(const std::string& text, QifImportQuestions& questions) {
        const QifDocument doc = Read(text);
        EXPECT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
        return ImportQifDocument(doc, year, newest, general, target, questions);
    }
    // Everything an import may change in the import year, as text.
    std::vector<wxString> Snapshot() {
        std::vector<wxString> all;
        for (const char* sql :
             {"SELECT Ordinal || Tier || Montant || Note FROM Mouvements ORDER BY Ordinal",
              "SELECT Compte || ':' || SoldeInitial FROM ComptesCourants ORDER BY Compte",
              "SELECT Tier FROM Tiers ORDER BY Tier", "SELECT Categorie FROM Categories ORDER BY 1"}) {
            for (const wxString& t : ColumnTexts(year, sql))
                all.push_back(t);
            all.push_back("--");
        }
        return all;
    }

    DataFolderFixture data;
    wxSQLite3Database general, year, newest;
    QifImportTarget target;
};

TEST_F(QifImportTest, IntoANewAccountCreatesItWithTheFileOpeningBalance) {
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_EQ(result.recorded, 2u);
    EXPECT_EQ(questions.lastCount, 2u);
    EXPECT_FALSE(result.accountExisted);
    EXPECT_EQ(QifImportMessage(result, target),
              "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023");

    EXPECT_EQ(ColumnTexts(year,
                          "SELECT SoldeInitial || Type || RANK || Etablissement || '/' || NumeroDeCompte || "
                          "SoldeReel || Modifiable || CardCutoffDay || CardDebitDay FROM ComptesCourants "
                          "WHERE Compte = 'Livret'"),
              std::vector<wxString>{"100000Savings3Unspecified/YN00"});
    // Numbers follow the counter, which moved past them; "Check" is an instrument of the newest year.
    EXPECT_EQ(ColumnTexts(year,
                          "SELECT Ordinal || '|' || Compte || '|' || DateComptabilisation || '|' || "
                          "DateOperation || '|' || Instrument || '|' || Tier || '|' || DebitCredit || '|' || "
                          "Montant || '|' || Categorie || '|' || Rapprochement || '|' || Note "
                          "FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{
                  "42|Livret|2023-01-05|2023-01-05|Check|Grocer|D|123456|Food|R|",
                  "43|Livret|2023-01-06|2023-01-06|Unspecified|Unspecified|C|148456|Unspecified|R|"}));
    EXPECT_EQ(ColumnTexts(general, "SELECT Ordinal FROM Ordinals"), std::vector<wxString>{"43"});
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{"Grocer", "Unspecified"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Categorie FROM Categories ORDER BY Categorie"),
              (std::vector<wxString>{"Food", "Unspecified"}));
    EXPECT_TRUE(questions.asked.empty());
}

// Split lines are not imported and a file's other sections are skipped: the end message says so,
// so that a report that differs from the file is understood.
TEST_F(QifImportTest, TheEndMessageSaysWhatWasNotImported) {
    ScriptedQuestions questions;
    const QifImportResult result =
        Import("!Type:Bank\nD1/5/23\nT-1,000.00\nPGarage\nLCar\nSCar:Fuel\n$-182.00\nSCar:Repairs\n$-818.00\n^\n"
               "D1/6/23\nT-5.00\nPBaker\nLFood\n^\n!Account\nNBrokerage\nTInvst\n^\n!Type:Invst\nD1/7/23\nNBuy\n^\n",
               questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_EQ(QifImportMessage(result, target),
              "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023\n\n"
              "Transactions split over several categories in the file, recorded whole under their own category: "
              "1.\n\nSections of the file not imported (only bank transactions are): !Account, !Type:Invst.");
    EXPECT_EQ(ColumnTexts(year, "SELECT Categorie || Montant FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Car100000", "Food500"}));
}

TEST_F(QifImportTest, IntoAnAccountWithRowsMovesItsOpeningBalanceAndLowersTheEarlierYears) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    for (const char* label : {"2021", "2022", "2024"}) {
        wxSQLite3Database other;
        other.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        if (wxString(label) != "2024") AddAccount(other, "Livret", "Savings", 3, 70000);
        other.ExecuteUpdate("UPDATE ComptesCourants SET SoldeInitial = 70000 WHERE Compte = 'Livret'");
    }
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_TRUE(result.accountExisted);
    EXPECT_EQ(result.net, 25000);
    EXPECT_EQ(result.openingBalance, 25000);
    EXPECT_EQ(ColumnTexts(year, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Livret'"),
              std::vector<wxString>{"25000"});

    wxArrayString files;
    files.Add(data.GeneralPath());
    for (const char* label : {"2024", "2021", "2023", "2022"})
        files.Add(data.YearPath(label));
    const wxArrayString before = files;
    const EarlierYearsOutcome lowered =
        LowerOpeningBalanceInEarlierYears(files, data.name, "Livret", 2023, result.net);
    ASSERT_TRUE(lowered.ok) << lowered.error;
    EXPECT_EQ(lowered.corrected, Strings({"2021", "2022"}));
    EXPECT_EQ(files, before); // the caller's list keeps its order
    for (const auto& [label, expected] : std::vector<std::pair<const char*, const char*>>{
             {"2021", "45000"}, {"2022", "45000"}, {"2023", "25000"}, {"2024", "70000"}}) {
        wxSQLite3Database other;
        other.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(other, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Livret'"),
                  std::vector<wxString>{expected})
            << label;
    }
}

TEST_F(QifImportTest, AnExistingAccountWithoutRowsTakesTheFileOpeningBalance) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    ScriptedQuestions questions;
    const QifImportResult result =
        Import("!Type:Bank\nD1/1/23\nPOpening balance\nT-80\nL[Livret]\n^\n", questions);
    ASSERT_TRUE(result.Imported());
    EXPECT_EQ(result.recorded, 0u);
    EXPECT_EQ(ColumnTexts(year, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Livret'"),
              std::vector<wxString>{"-8000"});
}

TEST_F(QifImportTest, CodesAreTranslatedOnceEachAndAnswersSurviveACancel) {
    newest.ExecuteUpdate(
        "INSERT INTO QuickenTransactionCodes (CodeQuicken, CodeQX) VALUES ('DEP', 'Transfer')");
    const std::string file = "!Type:Bank\n"
                             "D1/5/23\nT-1\nN101\nPNew payee\nLNew category\n^\n"
                             "D1/5/23\nT-1\nNDEP\n^\n"
                             "D1/5/23\nT-1\nN101\n^\n"
                             "D1/5/23\nT-1\nCX\n^\n"
                             "D1/5/23\nT-1\nNcheck\n^\n";
    const std::vector<wxString> before = Snapshot();
    ScriptedQuestions cancelling({"Withdrawal"});
    const QifImportResult cancelled = Import(file, cancelling);
    EXPECT_EQ(cancelled.outcome, QifImportResult::Outcome::Cancelled);
    EXPECT_EQ(QifImportMessage(cancelled, target), "Aborting the import of the Quicken file");
    // "101" asked, "DEP" known, "check" (an instrument but for case) asked and cancelled.
    EXPECT_EQ(cancelling.asked, (std::vector<wxString>{"101", "check"}));
    EXPECT_NE(cancelling.offered.Index("Check", true), wxNOT_FOUND);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(
        ColumnTexts(newest, "SELECT CodeQuicken || '=' || CodeQX FROM QuickenTransactionCodes ORDER BY 1"),
        (std::vector<wxString>{"101=Withdrawal", "DEP=Transfer"}));

    // The next import asks only what is still unknown.
    ScriptedQuestions answering({"check"});
    const QifImportResult imported = Import(file, answering);
    ASSERT_TRUE(imported.Imported()) << imported.error;
    EXPECT_EQ(answering.asked, std::vector<wxString>{"check"});
    EXPECT_EQ(ColumnTexts(year, "SELECT Instrument FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Withdrawal", "Transfer", "Withdrawal", "Unspecified", "check"}));
}

TEST_F(QifImportTest, AFailureHalfWayLeavesTheYearAsItWas) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('grocer')");
    std::string file = "!Type:Bank\n";
    for (int i = 0; i < 100; ++i)
        file += "D1/5/23\nT-1\nPPayee " + std::to_string(i) + "\nLCat\n^\n";
    const std::vector<wxString> before = Snapshot();
    year.ExecuteUpdate("CREATE TRIGGER fail AFTER INSERT ON Mouvements WHEN NEW.Ordinal = 92 "
                       "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    ScriptedQuestions questions;
    const QifImportResult failed = Import(file, questions);
    EXPECT_EQ(failed.outcome, QifImportResult::Outcome::Failed);
    EXPECT_EQ(failed.recorded, 0u);
    EXPECT_NE(QifImportMessage(failed, target).Find("the file was not imported"), wxNOT_FOUND);
    EXPECT_NE(failed.error.Find("disk trouble"), wxNOT_FOUND);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(year.GetAutoCommit()); // no transaction left open
}

TEST_F(QifImportTest, NoNumbersNoImport) {
    general.ExecuteUpdate("DROP TABLE Ordinals");
    const std::vector<wxString> before = Snapshot();
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    EXPECT_EQ(result.outcome, QifImportResult::Outcome::OrdinalsFailed);
    EXPECT_EQ(QifImportMessage(result, target),
              "Update Error in Ordinals\n\nOperation abandoned\n\nno such table: main.Ordinals");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(QifImportTest, HostileTextsAreStoredAsRead) {
    const std::string payee = "O'Brien *Note '); DROP TABLE Tiers;--";
    std::string memo;
    while (memo.size() < 10000)
        memo += "50% *Categorie '";
    memo.resize(10000);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('grocer')");
    target.account = wxString::FromUTF8("L'épargne $ 100%");
    ScriptedQuestions questions;
    const QifImportResult result = Import("!Type:Bank\nD1/5/23\nT-3.50\nPCaf\xE9 \x80\n^\nD1/5/23\nT1\nP" +
                                              payee + "\nM" + memo + "\nL*Note\n^\nD1/6/23\nT1\nPGROCER\n^\n",
                                          questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"),
                                     wxString::FromUTF8(payee), "GROCER"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM Mouvements WHERE Tier LIKE 'O''Brien%'"),
              std::vector<wxString>{wxString::FromUTF8(memo)});
    // A known name in another case is not added again.
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"),
                                     wxString::FromUTF8(payee), "grocer"}));
    EXPECT_EQ(QifImportMessage(result, target),
              wxString::FromUTF8("Processing terminated.\n\n3 transactions were recorded in account "
                                 "'L'épargne $ 100%' of year 2023"));
}

TEST(ImportYears, ResolvesTheYearFileInTheFolderLabelForm) {
    const wxString folder = "/d/Quendrix/";
    const wxArrayString twoYears = Strings(
        {"/d/Quendrix/Quendrix.db", "/d/Quendrix/Quendrix2022-2023.db", "/d/Quendrix/Quendrix2023-2024.db"});
    ImportYearFile found = ResolveImportYearFile(twoYears, folder, "Quendrix", 2023);
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2023-2024.db");
    found = ResolveImportYearFile(twoYears, folder, "Quendrix", 2025);
    EXPECT_FALSE(found.exists);
    EXPECT_EQ(found.label, "2025-2026");
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2025-2026.db");
    const wxArrayString calendar = Strings({"/d/Quendrix/Quendrix.db", "/d/Quendrix/Quendrix2024.db"});
    found = ResolveImportYearFile(calendar, folder, "Quendrix", 2020);
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2020.db");
    EXPECT_EQ(NewestYearLabel(twoYears, "Quendrix"), "2023-2024");
    EXPECT_EQ(NewestYearLabel(Strings({"/d/Quendrix/Quendrix.db"}), "Quendrix"), "");
}

TEST(ImportYears, OnlyACompleteFourDigitYearCounts) {
    for (const char* partial : {"", "2", "20", "202", "20234", "2O23", "0999", " 2023"})
        EXPECT_EQ(ParseImportYear(partial), 0) << partial;
    EXPECT_EQ(ParseImportYear("2023"), 2023);
}

TEST(ImportYears, EarlierYearsGoInBatchesAndAFailureSaysWhichWereCorrected) {
    DataFolderFixture data;
    wxArrayString files;
    for (const char* label : {"2018", "2019", "2020", "2021", "2022-2023", "2023-2024"}) {
        data.MakeYear(label);
        wxSQLite3Database y;
        y.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(y, "Bank", "Checking", 0, 1000);
        files.Add(data.YearPath(label));
    }
    EarlierYearsOutcome outcome = LowerOpeningBalanceInEarlierYears(files, data.name, "Bank", 2023, 300, 2);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // "2022-2023" counts as 2022.
    EXPECT_EQ(outcome.corrected, Strings({"2018", "2019", "2020", "2021", "2022-2023"}));
    EXPECT_TRUE(outcome.uncorrected.empty());

    {
        wxSQLite3Database y;
        y.Open(data.YearPath("2020"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        y.ExecuteUpdate("DROP TABLE ComptesCourants");
    }
    outcome = LowerOpeningBalanceInEarlierYears(files, data.name, "Bank", 2023, 300, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.corrected, Strings({"2018", "2019"}));
    EXPECT_EQ(outcome.uncorrected, Strings({"2020", "2021", "2022-2023"}));
    const wxString message = EarlierYearsFailureMessage(outcome);
    EXPECT_NE(message.Find("2018 2019"), wxNOT_FOUND);
    EXPECT_NE(message.Find("2020 2021 2022-2023"), wxNOT_FOUND);
    for (const auto& [label, expected] : std::vector<std::pair<const char*, const char*>>{
             {"2018", "400"}, {"2019", "400"}, {"2021", "700"}, {"2023-2024", "1000"}}) {
        wxSQLite3Database y;
        y.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(y, "SELECT SoldeInitial FROM ComptesCourants"), std::vector<wxString>{expected})
            << label;
    }
}

// The imported rows and account are read back with the program's own readers: the year's account
// list offers the account (the year opens on it), its statement lists every row, the reports count
// them. A second account of that year takes the next rank.
TEST_F(QifImportTest, AnImportIntoANewYearIsOfferedShownAndReported) {
    ScriptedQuestions questions;
    ASSERT_TRUE(Import(kThreeRecords, questions).Imported());
    // The columns the file does not fill are stored as every other writer stores them.
    EXPECT_EQ(ColumnTexts(year, "SELECT DISTINCT quote(Nature) || quote(NumGrandLivre) || quote(NoteDetail) "
                                "FROM Mouvements"),
              std::vector<wxString>{"''0''"});

    SharedLists lists;
    LoadSharedLists(year, lists);
    ASSERT_EQ(lists.accountNames, Strings({"Livret"}));
    EXPECT_EQ(lists.accountTypes, Strings({"Savings"}));
    wxString account, type;
    ASSERT_TRUE(AccountOfRankZero(year, account, type));
    EXPECT_EQ(account, "Livret");
    EXPECT_EQ(type, "Savings");

    const CashAccountSettings settings = ReadCashAccountSettings(year, account);
    ASSERT_TRUE(settings.found);
    StatementModel statement;
    statement.ShowAccount(account, type, settings.openingBalance);
    StatementDisplaySettings display;
    display.today = "2023-12-31";
    statement.SetDisplaySettings(display);
    StatementFill fill;
    fill.latestDate = "2023-12-31";
    ASSERT_TRUE(statement.Fill(year, fill));
    EXPECT_EQ(statement.TransactionLineCount(), 2L);
    EXPECT_EQ(statement.BalanceToDate(), 100000 - 123456 + 148456);

    ReportRequest request;
    request.startYear = request.endYear = 2023;
    request.excludedCategories = DefaultExcludedCategories();
    const ReportData byCategory = BuildReportData(year, request);
    ASSERT_EQ(byCategory.rows, (std::vector<wxString>{"Food", "Unspecified"}));
    EXPECT_EQ(byCategory.categoryAmounts[1][0], -123456);
    EXPECT_EQ(byCategory.categoryAmounts[1][1], 148456);
    request.kind = ReportKind::ByThirdParties;
    const ReportData byThirdParty = BuildReportData(year, request);
    ASSERT_EQ(byThirdParty.thirdPartyRows.size(), 3u);
    EXPECT_EQ(byThirdParty.debitTotals[0], 123456);
    EXPECT_EQ(byThirdParty.creditTotals[0], 148456);

    target.account = "Courant";
    target.accountType = "Checking";
    target.accountRank = 0;
    ASSERT_TRUE(Import("!Type:Bank\nD2/1/23\nT-10.00\nPBaker\n^\n", questions).Imported());
    EXPECT_EQ(
        ColumnTexts(year, "SELECT Compte || ' ' || Type || ' ' || Rank FROM TousLesComptes ORDER BY Rank"),
        (std::vector<wxString>{"Livret Savings 0", "Courant Checking 1"}));
}

} // namespace
