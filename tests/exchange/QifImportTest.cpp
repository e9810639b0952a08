/*
 * Runs QIF texts through the parser and the importer against real SQLite files, then reads the
 * year, newest-year and general databases back to see what was stored. The fixture parses the text
 * first and hands the result to the importer with a target that names the account, its type and
 * the year. Rows, accounts and names land in the import year, transaction numbers come from the
 * general database, and code translations are kept in the newest year. Further tests cover how a
 * date or a typed text becomes a fiscal year, how that year's file is found, and how earlier
 * years' opening balances are lowered afterwards by the import's net amount. The last ones load
 * the imported year through the shared lists, the statement and the reports, to show that the
 * stored rows are readable there.
 */
#include "exchange/ImportYears.h"
#include "exchange/QifImport.h"
#include "exchange/TransactionQuery.h"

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

// Gives expected lists the same type as the results, so that EXPECT_EQ compares length, order and
// content in one step.
wxArrayString Strings(std::initializer_list<const char*> items) {
    wxArrayString all;
    for (const char* item : items)
        all.Add(item);
    return all;
}

// The words the parser is told to recognise or fill in. A record whose payee is the first one sets
// the opening balance and makes no row; the last one stands in for a missing payee, category or
// instrument.
QifTerms Terms() {
    return {"Opening balance", "Account to account transfer", "Unspecified"};
}
// Takes raw bytes rather than a wxString, so that a test can pass text in Windows-1252, where \xE9
// is an accented e and \x80 the euro sign.
QifDocument Read(const std::string& bytes) {
    return QifDocument::FromBytes(bytes, Terms(), 2023);
}

// Answers the code questions from a list; an answer past the end cancels.
class ScriptedQuestions : public QifImportQuestions {
public:
    // With the default empty list the first question already cancels, so a test that passes no
    // answers and still gets an import has also shown that no code was in doubt.
    explicit ScriptedQuestions(std::vector<wxString> answers = {}) : m_answers(std::move(answers)) {}
    // The code is noted before the answer is looked up, so the question that cancels appears in
    // the list too. With one answer, the first call sees size 1 and takes element 0; the second
    // sees size 2, returns false and leaves chosen untouched.
    bool TranslateCode(const wxString& code, const wxArrayString& names, wxString& chosen) override {
        asked.push_back(code);
        offered = names;
        if (asked.size() > m_answers.size()) return false;
        chosen = m_answers[asked.size() - 1];
        return true;
    }
    // Keeps the latest count alone, which after an import should equal the number of rows
    // recorded.
    void Recorded(size_t count) override { lastCount = count; }
    // Codes in the order they were put. A code that occurs on several rows should appear here
    // once.
    std::vector<wxString> asked;
    // The names offered with the latest question, overwritten by the next one.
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

// Gives each test its own general database and four year files. The import goes into 2023 while
// 2024 is the newest year, so a value written to the wrong one of the two shows up.
class QifImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral();
        for (const char* label : {"2021", "2022", "2023", "2024"})
            data.MakeYear(label);
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        year.Open(data.YearPath("2023"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        newest.Open(data.YearPath("2024"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The account exists in the newest year and nowhere else, so an import into 2023 has to
        // create it unless the test adds it there first.
        AddAccount(newest, "Livret", "Savings", 3);
        // A known counter makes the stored numbers predictable: the first imported row gets 42.
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 41");
        // The target's first day and next year's start are left at their defaults here; tests that
        // depend on the year's bounds set them.
        target.account = "Livret";
        target.accountType = "Savings";
        target.accountRank = 3;
        target.yearText = "2023";
    }
    // The scan is checked with EXPECT because a gtest ASSERT cannot be used in a function that
    // returns a value. A parse problem is therefore reported with its message, and the import
    // still runs.
    QifImportResult Import(const std::string& text, QifImportQuestions& questions) {
        const QifDocument doc = Read(text);
        EXPECT_TRUE(doc.Scan().Ok()) << doc.ProblemMessage();
        return ImportQifDocument(doc, year, newest, general, target, questions);
    }
    // Everything an import may change in the import year, as text.
    std::vector<wxString> Snapshot() {
        // Each query is ordered, so two snapshots differ when the content differs and not because
        // SQLite returned the rows in another order.
        std::vector<wxString> all;
        for (const char* sql :
             {"SELECT Ordinal || Tier || Montant || Note FROM Mouvements ORDER BY Ordinal",
              "SELECT Compte || ':' || SoldeInitial FROM ComptesCourants ORDER BY Compte",
              "SELECT Tier FROM Tiers ORDER BY Tier", "SELECT Categorie FROM Categories ORDER BY 1"}) {
            for (const wxString& t : ColumnTexts(year, sql))
                all.push_back(t);
            // Marks the end of each query's results, so that a text missing from one table and
            // added to the next cannot give the same list.
            all.push_back("--");
        }
        return all;
    }

    // Members are destroyed in reverse order of declaration, so the three databases below go
    // before the folder object that holds their files.
    DataFolderFixture data;
    wxSQLite3Database general, year, newest;
    QifImportTarget target;
};

// Three records give two rows, because the first one only sets the opening balance. The other two
// also mix notations: 1,234.56 and 1.484,56 must both be read with the last separator as the
// decimal one, giving 123456 and 148456 cents, and 1/6'23 must be the same kind of date as 1/5/23.
TEST_F(QifImportTest, IntoANewAccountCreatesItWithTheFileOpeningBalance) {
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_EQ(result.recorded, 2u);
    EXPECT_EQ(questions.lastCount, 2u);
    EXPECT_FALSE(result.accountExisted);
    EXPECT_EQ(QifImportMessage(result, target),
              "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023");

    // The columns run together as 100000, Savings, 3, Unspecified, a slash, an empty account
    // number, Y, N, 0 and 0. The account number has to be empty text and not NULL, since in SQLite
    // one NULL operand makes the whole concatenation NULL.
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
    // 41 plus the two rows: the opening balance record takes no number.
    EXPECT_EQ(ColumnTexts(general, "SELECT Ordinal FROM Ordinals"), std::vector<wxString>{"43"});
    // The opening record's payee must not turn up among the third parties, just as it makes no
    // row.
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
    // The split count covers transactions, not split lines: the first record has two split parts
    // and counts once. The account named in the header before the skipped section goes into the
    // message.
    EXPECT_EQ(
        QifImportMessage(result, target),
        "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023\n\n"
        "Transactions split over several categories in the file, recorded whole under their own category: "
        "1.\n\nNot imported: the section !Type:Invst of account 'Brokerage'.");
    // The row keeps the record's own category Car and the whole 1,000.00, although the parts of
    // 182.00 and 818.00 name Car:Fuel and Car:Repairs.
    EXPECT_EQ(ColumnTexts(year, "SELECT Categorie || Montant FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Car100000", "Food500"}));
}

// A file of two accounts: the rows of the second bank section, its opening balance and its side of
// the transfers are no rows of the chosen account, and its dates (one of them in 2022) do not keep
// the first section's rows out of 2023. The message names each section left, one a line.
TEST_F(QifImportTest, OnlyTheFirstBankSectionIsImportedAndTheOthersAreNamed) {
    // With the bounds set, the second section's record of 12/31/22 would get the whole file
    // refused if its date were counted.
    target.firstDay = "2023-01-01";
    target.nextYearStart = "2024-01-01";
    ScriptedQuestions questions;
    const QifImportResult result =
        Import("!Type:Class\nNHome\n^\n!Type:Cat\nNFood\nE\n^\n!Option:AutoSwitch\n!Account\nNMain Street "
               "Bank\nTBank\n^\nNDave's Checking\nTBank\n^\n!Clear:AutoSwitch\n!Account\nNMain Street Bank\n"
               "TBank\n^\n!Type:Bank\nD1/2/23\nT-45.20\nPGrocer\nLFood\n^\n"
               "D1/9/23\nT-200.00\nPTo savings\nL[Dave's Checking]\n^\n"
               "!Account\nNDave's Checking\nTBank\n^\n!Type:Bank\n"
               "D12/31/22\nPOpening balance\nT500.00\nL[Dave's Checking]\n^\n"
               "D1/9/23\nT200.00\nL[Main Street Bank]\n^\nD1/15/23\nT-80.00\nL[Main Street Bank]\n^\n",
               questions);
    ASSERT_TRUE(result.Imported()) << QifImportMessage(result, target);
    // The figure of 3 transactions for the section left out includes its opening balance record,
    // unlike the count of rows recorded.
    EXPECT_EQ(QifImportMessage(result, target),
              "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023\n\n"
              "Not imported: the list of classes.\nNot imported: the list of categories.\n"
              "Not imported: the list of accounts.\n"
              "Not imported: the bank section of account 'Dave's Checking' (3 transactions).");
    // Amounts are stored without a sign and the letter carries the direction, so -45.20 becomes D
    // and 4520.
    EXPECT_EQ(
        ColumnTexts(year,
                    "SELECT DateOperation || ' ' || DebitCredit || Montant FROM Mouvements ORDER BY Ordinal"),
        (std::vector<wxString>{"2023-01-02 D4520", "2023-01-09 D20000"}));
    // The first section has no opening record, so the new account starts at 0. A value of 50000
    // here would mean that the other section's opening balance had leaked in.
    EXPECT_EQ(ColumnTexts(year, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Livret'"),
              std::vector<wxString>{"0"});
}

// The shape of a file a known free accounting program publishes as its example: a list of
// categories, a list of accounts under "!Option:AutoSwitch" never cleared, then one "!Account"
// header before each section, bank headers with a trailing blank. Each section left is named by its
// header's account, the list of accounts is told once, and the other account a transfer names is
// stored as a new third party with its apostrophe's lower case.
TEST_F(QifImportTest, EachSectionLeftIsNamedByTheAccountHeaderBeforeIt) {
    target.firstDay = "2023-01-01";
    target.nextYearStart = "2024-01-01";
    ScriptedQuestions questions;
    const QifImportResult result =
        Import("!Type:Cat\nNBank Charge\nDBank Charge\nE\n^\nNSalary\nI\n^\n"
               "!Option:AutoSwitch\n!Account\nNDave's Checking\nTBank\n^\nNDave's Savings\nTBank\n^\n"
               "NDave's 401K\nTInvst\n^\n"
               "!Account\nNDave's Checking\nTBank\n^\n!Type:Bank \n"
               "D1/2/23\nT-45.20\nPGrocer\nLBank Charge\n^\nD1/9/23\nT-200.00\nL[Dave's Savings]\n^\n"
               "!Account\nNDave's Savings\nTBank\n^\n!Type:Bank \n"
               "D1/9/23\nT200.00\nL[Dave's Checking]\n^\nD1/10/23\nT5.00\nPInterest\n^\nD1/11/23\nT-1.00\n^\n"
               "!Account\nNDave's 401K\nTInvst\n^\n!Type:Invst\nD1/12/23\nNBuy\nYACME\n^\n",
               questions);
    ASSERT_TRUE(result.Imported()) << QifImportMessage(result, target);
    // The switch is still on when the single account headers follow, yet those must be taken as
    // headers and not as more lists: the accounts are told once, and each later section keeps its
    // own account name.
    EXPECT_EQ(QifImportMessage(result, target),
              "Processing terminated.\n\n2 transactions were recorded in account 'Livret' of year 2023\n\n"
              "Not imported: the list of categories.\nNot imported: the list of accounts.\n"
              "Not imported: the bank section of account 'Dave's Savings' (3 transactions).\n"
              "Not imported: the section !Type:Invst of account 'Dave's 401K'.");
    // The second record has no payee, so the account named in its transfer line becomes the third
    // party.
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Grocer", "Dave's Savings"}));
}

// The file states an opening balance of 1,000.00, but the account already exists with 500.00 and
// the file brings rows, so the file's figure is not used. The rows net -1,234.56 + 1,484.56 =
// +250.00, and the stored opening goes down by that much to 250.00. Opening plus rows still gives
// the 500.00 the account had before.
TEST_F(QifImportTest, IntoAnAccountWithRowsMovesItsOpeningBalanceAndLowersTheEarlierYears) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    for (const char* label : {"2021", "2022", "2024"}) {
        wxSQLite3Database other;
        other.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // The newest year already got this account in SetUp, so it is not added twice. The update
        // below then puts all three years at the same 70000.
        if (wxString(label) != "2024") AddAccount(other, "Livret", "Savings", 3, 70000);
        other.ExecuteUpdate("UPDATE ComptesCourants SET SoldeInitial = 70000 WHERE Compte = 'Livret'");
    }
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    EXPECT_TRUE(result.accountExisted);
    // Net is in signed cents, credits less debits. The caller passes it on to correct the earlier
    // years.
    EXPECT_EQ(result.net, 25000);
    EXPECT_EQ(result.openingBalance, 25000);
    EXPECT_EQ(ColumnTexts(year, "SELECT SoldeInitial FROM ComptesCourants WHERE Compte = 'Livret'"),
              std::vector<wxString>{"25000"});

    // The list holds the general database, the import year and a later year, out of order, so the
    // function has to pick out the earlier years and sort them itself.
    wxArrayString files;
    files.Add(data.GeneralPath());
    for (const char* label : {"2024", "2021", "2023", "2022"})
        files.Add(data.YearPath(label));
    const wxArrayString before = files;
    // The year given is an exclusive limit: 2021 and 2022 go from 70000 to 45000, while 2023,
    // which the import has already corrected, stays at 25000 and 2024 keeps 70000.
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

// A file holding nothing but an opening balance brings no rows, so there is no net amount to take
// off. The account's 50000 is replaced outright by the file's -80.00, and the import counts as
// done with 0 rows.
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
    // Translations are looked up in the newest year's database, not in the year being imported
    // into, so an answer given once serves imports into other years as well.
    newest.ExecuteUpdate(
        "INSERT INTO QuickenTransactionCodes (CodeQuicken, CodeQX) VALUES ('DEP', 'Transfer')");
    // The fourth record has a cleared mark on its C line and no N line. The mark must not be taken
    // for a code, and the row's instrument becomes Unspecified.
    const std::string file = "!Type:Bank\n"
                             "D1/5/23\nT-1\nN101\nPNew payee\nLNew category\n^\n"
                             "D1/5/23\nT-1\nNDEP\n^\n"
                             "D1/5/23\nT-1\nN101\n^\n"
                             "D1/5/23\nT-1\nCX\n^\n"
                             "D1/5/23\nT-1\nNcheck\n^\n";
    const std::vector<wxString> before = Snapshot();
    // One answer is enough for 101; the next unknown code, check, then cancels the import.
    ScriptedQuestions cancelling({"Withdrawal"});
    const QifImportResult cancelled = Import(file, cancelling);
    EXPECT_EQ(cancelled.outcome, QifImportResult::Outcome::Cancelled);
    EXPECT_EQ(QifImportMessage(cancelled, target), "Aborting the import of the Quicken file");
    // "101" asked, "DEP" known, "check" (an instrument but for case) asked and cancelled.
    EXPECT_EQ(cancelling.asked, (std::vector<wxString>{"101", "check"}));
    // The second argument makes the search case sensitive, so the offered list must hold this
    // exact spelling.
    EXPECT_NE(cancelling.offered.Index("Check", true), wxNOT_FOUND);
    // The new payee and category of the first record must be absent as well, not just its row.
    EXPECT_EQ(Snapshot(), before);
    // The answer for 101 outlives the cancelled import because it is stored apart from the year's
    // rows, and the second import below relies on it.
    EXPECT_EQ(
        ColumnTexts(newest, "SELECT CodeQuicken || '=' || CodeQX FROM QuickenTransactionCodes ORDER BY 1"),
        (std::vector<wxString>{"101=Withdrawal", "DEP=Transfer"}));

    // The next import asks only what is still unknown.
    ScriptedQuestions answering({"check"});
    // The stored answer is used as given: check stays in lower case on its row and is not turned
    // into the instrument Check.
    const QifImportResult imported = Import(file, answering);
    ASSERT_TRUE(imported.Imported()) << imported.error;
    EXPECT_EQ(answering.asked, std::vector<wxString>{"check"});
    EXPECT_EQ(ColumnTexts(year, "SELECT Instrument FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Withdrawal", "Transfer", "Withdrawal", "Unspecified", "check"}));
}

// One hundred rows would take numbers 42 to 141, so the trigger on 92 stops the import at its 51st
// row, with 50 already inserted.
TEST_F(QifImportTest, AFailureHalfWayLeavesTheYearAsItWas) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('grocer')");
    std::string file = "!Type:Bank\n";
    for (int i = 0; i < 100; ++i)
        file += "D1/5/23\nT-1\nPPayee " + std::to_string(i) + "\nLCat\n^\n";
    const std::vector<wxString> before = Snapshot();
    // ABORT undoes just the failing statement and leaves the transaction open, so removing the 50
    // earlier rows, the payees and the category is up to the importer's own rollback.
    year.ExecuteUpdate("CREATE TRIGGER fail AFTER INSERT ON Mouvements WHEN NEW.Ordinal = 92 "
                       "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    ScriptedQuestions questions;
    const QifImportResult failed = Import(file, questions);
    EXPECT_EQ(failed.outcome, QifImportResult::Outcome::Failed);
    EXPECT_EQ(failed.recorded, 0u);
    // The message must say that the import did not happen, while the error below has to carry
    // SQLite's own text through to the user.
    EXPECT_NE(QifImportMessage(failed, target).Find("the file was not imported"), wxNOT_FOUND);
    EXPECT_NE(failed.error.Find("disk trouble"), wxNOT_FOUND);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(year.GetAutoCommit()); // no transaction left open
}

// Numbers come from the general database, which is separate from the year. When they cannot be
// taken, the import has its own outcome and message, and the year must not have been touched.
TEST_F(QifImportTest, NoNumbersNoImport) {
    general.ExecuteUpdate("DROP TABLE Ordinals");
    const std::vector<wxString> before = Snapshot();
    ScriptedQuestions questions;
    const QifImportResult result = Import(kThreeRecords, questions);
    EXPECT_EQ(result.outcome, QifImportResult::Outcome::OrdinalsFailed);
    EXPECT_EQ(
        QifImportMessage(result, target),
        "Importing the QIF file: nothing was imported.\nUpdate Error in Ordinals\n\nOperation abandoned\n\n"
        "no such table: main.Ordinals");
    EXPECT_EQ(Snapshot(), before);
}

// A file whose rows do not all fall in the import year is refused whole, before any code question:
// no row, no account change, no number taken, no answer stored.
TEST_F(QifImportTest, RowsOutsideTheYearAreSaidAndNothingIsRecorded) {
    AddAccount(year, "Livret", "Savings", 3, 50000);
    // Runs from 1 September 2022 up to, but not including, 1 September 2023.
    const ImportYear split = ImportYearStarting(2022, 9); // 2022-2023
    target.yearText = split.label;
    target.firstDay = split.firstDay;
    target.nextYearStart = split.nextYearStart;
    // Both rows sit on the year's edge days and carry an unknown code, so a question would be
    // asked if codes were handled before dates.
    const std::string inside = "D9/1/22\nT-1\nPFirst day\nNQQQ\n^\nD8/31/23\nT-2\nPLast day\nNQQQ\n^\n";
    const std::vector<wxString> before = Snapshot();
    const int counter = general.ExecuteScalar("SELECT Ordinal FROM Ordinals");
    struct Case {
        std::string rows;
        size_t count;
        const char* said;
    };
    // The second case lists its dates out of order, to show that the message gives the earliest
    // and the latest and not the first and last read. A single row gets the singular wording and
    // one date.
    for (const Case& c : std::vector<Case>{
             {"D9/1/23\nT-3\nPNext year\n^\n", 1,
              "Nothing was recorded: 1 transaction of the file is dated outside the year 2022-2023 "
              "(2023-09-01)."},
             {"D9/15/23\nT-3\n^\nD8/31/22\nT-4\n^\nD9/2/23\nT-5\n^\n", 3,
              "Nothing was recorded: 3 transactions of the file are dated outside the year 2022-2023 (from "
              "2022-08-31 to 2023-09-15)."},
         }) {
        // An answer is ready on purpose: if the code were asked after all, the import would get
        // further and leave a stored translation, which the count below would reveal.
        ScriptedQuestions questions({"Check"});
        const QifImportResult result = Import("!Type:Bank\n" + inside + c.rows, questions);
        EXPECT_EQ(result.outcome, QifImportResult::Outcome::OutsideYear);
        EXPECT_EQ(result.outside.count, c.count);
        EXPECT_TRUE(QifImportMessage(result, target).StartsWith(wxString(c.said) + "\n\n"))
            << QifImportMessage(result, target);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(Snapshot(), before);
        // The counter is in the general database and so outside the snapshot; it is checked
        // separately because refused rows must not use up numbers.
        EXPECT_EQ(general.ExecuteScalar("SELECT Ordinal FROM Ordinals"), counter);
        EXPECT_EQ(ColumnTexts(newest, "SELECT COUNT(*) FROM QuickenTransactionCodes"),
                  std::vector<wxString>{"0"});
    }
    // Its first and last days are the year's own.
    ScriptedQuestions questions({"Check"});
    // The same two edge rows without the outside one are accepted, which shows that it was the
    // added row that caused the refusal.
    const QifImportResult result = Import("!Type:Bank\n" + inside, questions);
    ASSERT_TRUE(result.Imported()) << QifImportMessage(result, target);
    EXPECT_EQ(result.recorded, 2u);
}

TEST_F(QifImportTest, HostileTextsAreStoredAsRead) {
    // In the form a new third party is stored in, so that the row holds it as read.
    const std::string payee = "O'Brien *Note'); Drop Table Tiers;--";
    // A long note full of quotes, percent signs and asterisks, to show that it is neither
    // shortened nor altered on its way into the column.
    std::string memo;
    while (memo.size() < 10000)
        memo += "50% *Categorie '";
    memo.resize(10000);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('grocer')");
    // The account name carries a quote, which would break SQL put together by pasting text, and a
    // percent sign, which would disturb a message that used the name as a format.
    target.account = wxString::FromUTF8("L'épargne $ 100%");
    ScriptedQuestions questions;
    const QifImportResult result = Import("!Type:Bank\nD1/5/23\nT-3.50\nPCaf\xE9 \x80\n^\nD1/5/23\nT1\nP" +
                                              payee + "\nM" + memo + "\nL*Note\n^\nD1/6/23\nT1\nPGROCER\n^\n",
                                          questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    // The Windows-1252 bytes of the first payee come back as the right Unicode characters, and
    // GROCER has taken the spelling already stored.
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"),
                                     wxString::FromUTF8(payee), "grocer"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Note FROM Mouvements WHERE Tier LIKE 'O''Brien%'"),
              std::vector<wxString>{wxString::FromUTF8(memo)});
    // A known name in another case is not added again: its row took the stored spelling.
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"),
                                     wxString::FromUTF8(payee), "grocer"}));
    EXPECT_EQ(QifImportMessage(result, target),
              wxString::FromUTF8("Processing terminated.\n\n3 transactions were recorded in account "
                                 "'L'épargne $ 100%' of year 2023"));
}

// A third party is one name whatever the file writes: a payee in another case takes the year's
// spelling, a new one the stored form, a transfer the name of the account it names. The query for
// the name over every year then finds the imported rows beside the older ones.
TEST_F(QifImportTest, EachThirdPartyTakesTheSpellingTheYearStores) {
    const wxString fees = "Frais de Tenue de Compte";
    {
        // The block closes this connection before the query below opens the same file.
        wxSQLite3Database older;
        older.Open(data.YearPath("2022"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        MovementRow row = Movement(7, "Livret", "2022-12-31", 600);
        row.tier = fees;
        AddMovement(older, MovementTable::Posted, row);
    }
    // Puts the spelling in the import year itself, since that is where the importer looks for
    // known names.
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Frais de Tenue de Compte')");
    AddAccount(year, "Compte joint", "Checking", 0);
    ScriptedQuestions questions;
    const QifImportResult result = Import("!Type:Bank\nD1/31/23\nT-6.00\nPfrais de tenue de compte\n^\n"
                                          "D2/28/23\nT-6.10\nPFRAIS DE TENUE DE COMPTE\n^\n"
                                          "D3/1/23\nT-2.10\nPboulangerie du centre\n^\n"
                                          "D3/2/23\nT-100\nL[COMPTE JOINT]\n^\n"
                                          "D3/3/23\nT-1.10\nPBoulangerie du Centre\n^\n",
                                          questions);
    ASSERT_TRUE(result.Imported()) << result.error;
    // A new name gets capitals except on small words such as du, so the two spellings of the
    // bakery become one third party. The transfer takes the account's own spelling in place of the
    // file's capitals.
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{fees, fees, "Boulangerie du Centre", "Compte joint", "Boulangerie du Centre"}));
    EXPECT_EQ(ColumnTexts(year, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{"Boulangerie du Centre", "Compte joint", fees}));

    std::vector<wxString> files;
    for (const char* label : {"2021", "2022", "2023", "2024"})
        files.push_back(data.YearPath(label));
    QueryCriteria criteria;
    criteria.thirdParties = {fees};
    const QueryResult found = RunTransactionQuery(files, criteria);
    ASSERT_TRUE(found.ok) << found.error;
    EXPECT_EQ(found.rows.size(), 3u);
    // 6.00 from the 2022 row, then 6.00 and 6.10 from the two imported ones.
    EXPECT_EQ(found.debitCents, 600 + 600 + 610);
}

// The year of a file's first row is the fiscal year whose dates hold it, under the book's start
// month: in a September-August book, June 2026 belongs to 2025-2026.
TEST(ImportYears, TheYearHoldingADateIsTheFiscalYearUnderItsOwnLabel) {
    struct Case {
        int year, month, startMonth;
        const char *label, *firstDay, *nextYearStart;
    };
    // A month before the start month belongs to the year that began the calendar year before: with
    // a start in September, August 2026 gives 2025-2026 and September 2026 gives 2026-2027. A
    // start in January, or a start month of 0, gives a label of one year.
    for (const Case& c : std::vector<Case>{
             {2026, 6, 9, "2025-2026", "2025-09-01", "2026-09-01"},
             {2026, 8, 9, "2025-2026", "2025-09-01", "2026-09-01"},
             {2026, 9, 9, "2026-2027", "2026-09-01", "2027-09-01"},
             {2026, 1, 2, "2025-2026", "2025-02-01", "2026-02-01"},
             {2026, 2, 2, "2026-2027", "2026-02-01", "2027-02-01"},
             {2026, 12, 12, "2026-2027", "2026-12-01", "2027-12-01"},
             {2026, 12, 1, "2026", "2026-01-01", "2027-01-01"},
             {2026, 6, 0, "2026", "2026-01-01", "2027-01-01"}, // months never stored: a calendar year
         }) {
        SCOPED_TRACE(wxString::Format("%d-%02d from month %d", c.year, c.month, c.startMonth));
        const ImportYear year = ImportYearHolding(c.year, c.month, c.startMonth);
        EXPECT_EQ(year.label, c.label);
        EXPECT_EQ(year.firstDay, c.firstDay);
        EXPECT_EQ(year.nextYearStart, c.nextYearStart);
    }
    // Callers must test IsSet before using the year, because a file without dates leads here with
    // zeros.
    EXPECT_FALSE(ImportYearHolding(0, 0, 9).IsSet()); // a file whose only record has no date
}

// What the user types in the year field means what the field shows: the year's label, or its first
// calendar year alone, as the data folder counts its files. A part of one, or a label the book
// cannot have, means nothing.
TEST(ImportYears, ATypedYearIsTheYearsLabelOrItsFirstYear) {
    struct Case {
        const char* typed;
        int startMonth;
        const char* label; // "" for no year
    };
    // The same text can be right or wrong depending on the start month: 2025-2026 is a year of a
    // September book but not of a calendar one. Nothing is trimmed or repaired, so a leading
    // blank, a letter O among the digits or a fifth digit gives no year.
    for (const Case& c : std::vector<Case>{
             {"2025", 9, "2025-2026"},
             {"2025-2026", 9, "2025-2026"},
             {"2025", 1, "2025"},
             {"2025-2026", 1, ""},
             {"2025-2027", 9, ""},
             {"2026-2025", 9, ""},
             {"2025-", 9, ""},
             {"", 9, ""},
             {"2", 1, ""},
             {"202", 1, ""},
             {"20234", 1, ""},
             {"2O23", 1, ""},
             {"0999", 1, ""},
             {" 2023", 1, ""},
         }) {
        SCOPED_TRACE(wxString::Format("'%s' from month %d", c.typed, c.startMonth));
        const ImportYear year = ParseImportYear(c.typed, c.startMonth);
        EXPECT_EQ(year.label, c.label);
        // IsSet has to agree with the label: an empty label is the mark of no year.
        EXPECT_EQ(year.IsSet(), *c.label != 0);
    }
}

TEST(ImportYears, TheYearsFileIsTheOneOfItsLabel) {
    const wxString folder = "/d/Quendrix/";
    // These are names only, and the test creates no files, so whether a year exists must be
    // decided from the list passed in and not from the disk.
    const wxArrayString split =
        Strings({"/d/Quendrix/Quendrix.db", "/d/Quendrix/Quendrix2024-2025.db",
                 "/d/Quendrix/Quendrix2025-2026.db", "/d/Quendrix/Quendrix2026-2027.db"});
    ImportYearFile found = ResolveImportYearFile(split, folder, "Quendrix", ImportYearHolding(2026, 6, 9));
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.label, "2025-2026");
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2025-2026.db");
    // A year without a file still gets its label and the path it would have, built from the
    // folder, the base name and the label.
    found = ResolveImportYearFile(split, folder, "Quendrix", ImportYearHolding(2027, 9, 9));
    EXPECT_FALSE(found.exists);
    EXPECT_EQ(found.label, "2027-2028");
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2027-2028.db");
    const wxArrayString calendar = Strings({"/d/Quendrix/Quendrix.db", "/d/Quendrix/Quendrix2024.db"});
    found = ResolveImportYearFile(calendar, folder, "Quendrix", ParseImportYear("2024", 1));
    EXPECT_TRUE(found.exists);
    found = ResolveImportYearFile(calendar, folder, "Quendrix", ParseImportYear("2020", 1));
    EXPECT_FALSE(found.exists);
    EXPECT_EQ(found.path, "/d/Quendrix/Quendrix2020.db");
    EXPECT_EQ(NewestYearLabel(split, "Quendrix"), "2026-2027");
    // The general database has no year in its name, so a list holding just that file has no newest
    // year.
    EXPECT_EQ(NewestYearLabel(Strings({"/d/Quendrix/Quendrix.db"}), "Quendrix"), "");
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
    // The last argument is the batch size. The five years before 2023 go as 2018 and 2019, then
    // 2020 and 2021, then 2022-2023, and each opening balance drops from 1000 to 700.
    EarlierYearsOutcome outcome = LowerOpeningBalanceInEarlierYears(files, data.name, "Bank", 2023, 300, 2);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    // "2022-2023" counts as 2022.
    EXPECT_EQ(outcome.corrected, Strings({"2018", "2019", "2020", "2021", "2022-2023"}));
    EXPECT_TRUE(outcome.uncorrected.empty());

    {
        wxSQLite3Database y;
        y.Open(data.YearPath("2020"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Breaks the first year of the second batch, so that one batch is complete, one fails and
        // one is still to come.
        y.ExecuteUpdate("DROP TABLE ComptesCourants");
    }
    outcome = LowerOpeningBalanceInEarlierYears(files, data.name, "Bank", 2023, 300, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.corrected, Strings({"2018", "2019"}));
    // 2021 is listed although its own file is intact, because it shares a batch with 2020 and the
    // batch stands or falls as a whole. 2022-2023 is listed because the run stops at the failure.
    EXPECT_EQ(outcome.uncorrected, Strings({"2020", "2021", "2022-2023"}));
    const wxString message = EarlierYearsFailureMessage(outcome);
    EXPECT_NE(message.Find("2018 2019"), wxNOT_FOUND);
    EXPECT_NE(message.Find("2020 2021 2022-2023"), wxNOT_FOUND);
    // 2018 and 2019 were lowered twice, 1000 to 700 to 400. 2021 keeps the 700 of the first run,
    // and 2023-2024, which counts as 2023, was outside the limit both times.
    for (const auto& [label, expected] : std::vector<std::pair<const char*, const char*>>{
             {"2018", "400"}, {"2019", "400"}, {"2021", "700"}, {"2023-2024", "1000"}}) {
        wxSQLite3Database y;
        y.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(y, "SELECT SoldeInitial FROM ComptesCourants"), std::vector<wxString>{expected})
            << label;
    }
}

// An import writes names into its year: the year's next opening checks every name again, even in a
// year this version had spelled.
TEST_F(QifImportTest, TheNextOpeningOfTheImportsYearSpellsItsThirdPartiesAgain) {
    // Reads the table afresh at each call. LIKE ignores case for ASCII letters in SQLite, so the
    // pattern finds the name before and after it is respelled.
    const auto jean = [this] { return ColumnTexts(year, "SELECT Tier FROM Tiers WHERE Tier LIKE 'jean%'"); };
    SharedLists lists;
    // This first load checks the year's names and marks them as done; the name inserted next goes
    // in behind that mark.
    LoadSharedListsOfOpenYear(year, general, lists);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('jean DUPONT')");
    LoadSharedListsOfOpenYear(year, general, lists);
    // Without this the final check would prove nothing: the second load must leave the name alone,
    // so that the respelling can be put down to the import.
    ASSERT_EQ(jean(), std::vector<wxString>{"jean DUPONT"}) << "spelled once, the year's names are trusted";

    ScriptedQuestions questions;
    ASSERT_TRUE(Import(kThreeRecords, questions).Imported());
    LoadSharedListsOfOpenYear(year, general, lists);
    EXPECT_EQ(jean(), std::vector<wxString>{"Jean Dupont"});
    // The imported payee is in the loaded list as well as in the table.
    EXPECT_NE(lists.thirdParties.Of(year).Index("Grocer"), wxNOT_FOUND);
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
    // The target asked for rank 3, but the list of all accounts was empty, so the new account gets
    // rank 0 there. Without an account at rank 0 this lookup would have nothing to return.
    ASSERT_TRUE(AccountOfRankZero(year, account, type));
    EXPECT_EQ(account, "Livret");
    EXPECT_EQ(type, "Savings");

    const CashAccountSettings settings = ReadCashAccountSettings(year, account);
    ASSERT_TRUE(settings.found);
    StatementModel statement;
    statement.ShowAccount(account, type, settings.openingBalance);
    StatementDisplaySettings display;
    // Both dates are set to the end of the year, so the January rows do not fall after today and
    // count in the balance to date.
    display.today = "2023-12-31";
    statement.SetDisplaySettings(display);
    StatementFill fill;
    fill.latestDate = "2023-12-31";
    ASSERT_TRUE(statement.Fill(year, fill));
    EXPECT_EQ(statement.TransactionLineCount(), 2L);
    // 1,000.00 less 1,234.56 plus 1,484.56 is 1,250.00, so the file's opening balance and both
    // rows are included.
    EXPECT_EQ(statement.BalanceToDate(), 100000 - 123456 + 148456);

    ReportRequest request;
    request.startYear = request.endYear = 2023;
    request.excludedCategories = DefaultExcludedCategories();
    const ReportData byCategory = BuildReportData(year, request);
    ASSERT_EQ(byCategory.rows, (std::vector<wxString>{"Food", "Unspecified"}));
    // Category amounts carry a sign, while the third-party report below gives debits and credits
    // as separate positive totals.
    EXPECT_EQ(byCategory.categoryAmounts[1][0], -123456);
    EXPECT_EQ(byCategory.categoryAmounts[1][1], 148456);
    request.kind = ReportKind::ByThirdParties;
    const ReportData byThirdParty = BuildReportData(year, request);
    ASSERT_EQ(byThirdParty.thirdPartyRows.size(), 3u);
    EXPECT_EQ(byThirdParty.debitTotals[0], 123456);
    EXPECT_EQ(byThirdParty.creditTotals[0], 148456);

    target.account = "Courant";
    target.accountType = "Checking";
    // Asks for rank 0, which the first account already holds in the list of all accounts. The
    // importer has to give the next free one, 1, so that the year keeps a single account to open
    // on.
    target.accountRank = 0;
    ASSERT_TRUE(Import("!Type:Bank\nD2/1/23\nT-10.00\nPBaker\n^\n", questions).Imported());
    EXPECT_EQ(
        ColumnTexts(year, "SELECT Compte || ' ' || Type || ' ' || Rank FROM TousLesComptes ORDER BY Rank"),
        (std::vector<wxString>{"Livret Savings 0", "Courant Checking 1"}));
}

} // namespace
