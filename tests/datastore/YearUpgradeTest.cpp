/*
 * Runs UpgradeYearDatabase on yearly files in different states: missing, new, in an old format,
 * already current, or blocked in the middle of the chain. The fixture holds the path, the
 * settings, the progress text and one connection; an upgrade that did its work leaves that
 * connection open, and the assertions read through it. A recorded version older than the program's
 * sends the file through the chain of steps, while an equal or empty one leaves a file alone only
 * if it is already in the final format. Steps are committed as they succeed, so tests also run the
 * chain twice, or again after a failure, on the same file. The last test carries upgraded share
 * operations on to DeleteShareOperation.
 */
#include "datastore/YearUpgrade.h"

#include "datastore/YearSchema.h"
#include "shares/ShareOperations.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

using Outcome = YearUpgradeResult::Outcome;

// The marker for no row keeps a missing row apart from an empty text; without it, an expectation
// of "" would also pass when the row is gone.
wxString Text(wxSQLite3Database& db, const wxString& sql) {
    std::vector<wxString> all = ColumnTexts(db, sql);
    return all.empty() ? wxString("<no row>") : all.front();
}

// Columns come in their stored order, and a table that does not exist gives an empty list rather
// than an error.
std::vector<wxString> ColumnNames(wxSQLite3Database& db, const wxString& table) {
    return ColumnTexts(db, "SELECT name FROM pragma_table_info('" + table + "')");
}

// Every table of the final format with its columns in their final order.
void ExpectFinalFormat(wxSQLite3Database& db) {
    for (const YearTable& table : YearTables()) {
        // The whole lists are compared, so an extra column or a changed order fails too. Tables
        // outside YearTables go unnoticed, such as the MouvementsTitresOld copy an old file keeps.
        std::vector<wxString> expected;
        for (const YearColumn& c : table.columns)
            expected.push_back(c.name);
        EXPECT_EQ(ColumnNames(db, table.name), expected) << table.name;
    }
}

// Members are built in the order they are declared, so folder has to stay before path, which is
// computed from it. The connection comes last and is therefore destroyed, and closed, before the
// folder object.
class YearUpgradeTest : public ::testing::Test {
protected:
    YearUpgradeTest() : path(folder.Path("Quendrix2024.db")) {
        settings.programVersion = "2.2088";
        // The folder was last upgraded by an older version, so existing files go through the chain.
        settings.recordedVersion = "2.2000";
        settings.dataFolderName = "Quendrix";
        // Makes the tested file the newest year. That decides how far the chain goes, and whether
        // prototypes of deleted third parties are removed.
        settings.newestYearFile = path;
        // The upgrade writes this into the Currency column of TousLesComptes; the old-format test
        // reads it back from the row of rank 0.
        settings.principalCurrency = "EUR";
    }
    // Reads the members at the time of the call, so a test can change path or settings between two
    // calls. It clears neither progress nor the connection.
    YearUpgradeResult Upgrade() { return UpgradeYearDatabase(db, path, settings, progress); }
    // Has to run before Upgrade, which would otherwise find no file and create one in the final
    // format. The local connection closes on return, leaving the file free for the upgrade's own.
    void LoadOldFormat() {
        wxSQLite3Database old;
        old.Open(path);
        LoadSqlFixture(old, "year-old-format.sql");
    }

    TempDataFolder folder;
    wxString path;
    YearUpgradeSettings settings;
    // Holds the latest message only, as each one replaces the one before; the tests compare it
    // with a single "Executed" text.
    wxString progress;
    wxSQLite3Database db;
};

TEST_F(YearUpgradeTest, ANewFileReachesTheFinalFormatInOnePass) {
    for (bool newest : {true, false}) {
        SCOPED_TRACE(newest ? "newest year" : "older year");
        // Each round has its own folder, and path and newestYearFile are pointed into it. In the
        // second round the newest year is a 2024 file that is named but does not exist, which is
        // enough to make 2023 an older year.
        TempDataFolder own;
        path = own.Path("Quendrix2023.db");
        settings.newestYearFile = newest ? path : own.Path("Quendrix2024.db");
        ASSERT_TRUE(CreateYearDatabase(path).ok);
        YearUpgradeResult result = Upgrade();
        ASSERT_EQ(result.outcome, Outcome::Upgraded) << result.error;
        ASSERT_TRUE(db.IsOpen());
        // The chain reports up to 320 for the newest year and stops at 310 for an older one.
        EXPECT_EQ(progress, newest ? "Executed 320" : "Executed 310");

        ExpectFinalFormat(db);
        const std::vector<wxString> accounts = ColumnNames(db, "ComptesCourants");
        EXPECT_EQ(
            std::vector<wxString>(accounts.end() - 4, accounts.end()),
            (std::vector<wxString>{"AuthorizedLimit", "PremierJourReleve", "DernierJourReleve", "Currency"}));
        // The 20 tables of a new file and MostUsedTiers, which the upgrade adds.
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 21);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM MostUsedTiers"), 0);

        // The 29 terms of a new file, less the four old names, plus the six new ones checked
        // below: 29 - 4 + 6 = 31.
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM DBTerms"), 31);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM DBTerms WHERE en IN ('Card debit', 'Card credit', "
                                   "'Check deposit', 'Cash deposit', 'Grouped credits', 'Grouped debits')"),
                  6);
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM DBTerms WHERE en IN ('Debit card', 'Card refund', "
                                   "'Deposit check', 'Deposit cash')"),
                  0);
        // Still 23, since instruments are renamed in place. "Deposit Check or Cash" keeps its name
        // although "Deposit check" changes: whole names are matched, not beginnings.
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Instruments"), 23);
        EXPECT_EQ(
            db.ExecuteScalar("SELECT COUNT(*) FROM Instruments WHERE Instrument IN ('Card debit', "
                             "'Card credit', 'Check deposit', 'Cash deposit', 'Deposit Check or Cash')"),
            5);
        EXPECT_EQ(Text(db, "SELECT \"Life Insurance\" FROM Instruments WHERE Instrument = 'Direct debit'"),
                  "Y");
        // Nothing was added that a user did not have: no category, no account.
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Categories"), 0);
        // The connection is shared by both rounds, so it is let go before the next one works on
        // another file.
        db.Close();
    }
}

// A missing file is reported as Created rather than Upgraded, but it goes through the same steps
// up to 320.
TEST_F(YearUpgradeTest, AMissingFileIsCreatedInTheFinalFormat) {
    YearUpgradeResult result = Upgrade();
    ASSERT_EQ(result.outcome, Outcome::Created) << result.error;
    ASSERT_TRUE(db.IsOpen());
    ExpectFinalFormat(db);
    EXPECT_EQ(progress, "Executed 320");
}

TEST_F(YearUpgradeTest, CurrentFilesAndTheGeneralDatabaseAreNotTouched) {
    ASSERT_EQ(Upgrade().outcome, Outcome::Created);
    // Closed, so that the IsOpen checks below show whether the upgrade opened the file. For a
    // current file it does not, and a caller has to open it itself.
    db.Close();
    progress.clear();
    settings.recordedVersion = settings.programVersion;
    EXPECT_EQ(Upgrade().outcome, Outcome::UpToDate);
    EXPECT_FALSE(db.IsOpen());
    // A general database made by this version records no version: that is current too, so an
    // existing file is not upgraded again at every opening.
    settings.recordedVersion = "";
    EXPECT_EQ(Upgrade().outcome, Outcome::UpToDate);
    EXPECT_FALSE(db.IsOpen());

    // The general database of the folder, with a version still to record.
    settings.recordedVersion = "2.2000";
    const wxString general = folder.Path("Quendrix.db");
    {
        wxSQLite3Database g;
        g.Open(general);
        g.ExecuteUpdate("CREATE TABLE Versions (Version TEXT)");
    }
    // Opened on the yearly file beforehand, so that a call for the general database can be seen to
    // leave this connection where it was.
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    // Called directly, since Upgrade() would pass the yearly path.
    EXPECT_EQ(UpgradeYearDatabase(db, general, settings, progress).outcome, Outcome::UpToDate);
    EXPECT_EQ(db.GetDatabaseFilename("main"), path);
    // Cleared after the first upgrade and still empty after three calls, so none of them ran a
    // step.
    EXPECT_TRUE(progress.empty());
}

// The expected values below depend on the rows in year-old-format.sql; a change to that script has
// to be followed here.
TEST_F(YearUpgradeTest, AnOldFormatIsBroughtToTheFinalOne) {
    LoadOldFormat();
    YearUpgradeResult result = Upgrade();
    ASSERT_EQ(result.outcome, Outcome::Upgraded) << result.error << " at step " << result.failedStep;
    ExpectFinalFormat(db);

    // Statement days become a range.
    EXPECT_EQ(
        ColumnTexts(
            db, "SELECT PremierJourReleve || ',' || DernierJourReleve FROM ComptesCourants ORDER BY RANK"),
        (std::vector<wxString>{"15,99", "01,99", "09,09"}));
    // An apostrophe and an accent in one name show that the text comes through the upgrade's SQL
    // unharmed.
    EXPECT_EQ(Text(db, "SELECT Compte FROM ComptesCourants WHERE RANK = 1"),
              wxString::FromUTF8("Livret d'Anaïs"));
    EXPECT_EQ(Text(db, "SELECT Currency FROM TousLesComptes WHERE Rank = 0"), "EUR");

    // Posted transactions.
    EXPECT_EQ(ColumnTexts(db, "SELECT Instrument FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Card debit", "Year-end value", "Update value", "Card debit",
                                     "Card debit", "Deposit Check or Cash"}));
    EXPECT_EQ(Text(db, "SELECT Categorie FROM Mouvements WHERE Ordinal = 2"), "Year-end value");
    EXPECT_EQ(Text(db, "SELECT DateComptabilisation FROM Mouvements WHERE Ordinal = 4"), "2023-03-16");
    EXPECT_EQ(Text(db, "SELECT Categorie FROM Mouvements WHERE Ordinal = 5"), "Grouped debits");
    // The type is read along with the value because a NULL would turn the whole expression into
    // NULL and a number would show another type. Only an empty text gives "text:".
    EXPECT_EQ(
        Text(db, "SELECT typeof(NumGrandLivre) || ':' || NumGrandLivre FROM Mouvements WHERE Ordinal = 1"),
        "text:");
    EXPECT_EQ(Text(db, "SELECT NumGrandLivre FROM Mouvements WHERE Ordinal = 4"), "125");
    EXPECT_EQ(Text(db, "SELECT Nature FROM Mouvements WHERE Ordinal = 1"), "");
    EXPECT_EQ(Text(db, "SELECT DateValidationRap FROM Mouvements WHERE Ordinal = 1"), "2023-04-01");
    EXPECT_EQ(Text(db, "SELECT Tier || '/' || Note FROM Mouvements WHERE Ordinal = 6"),
              wxString::FromUTF8("L'Épicerie d'en face/l'acompte"));

    // Pending transactions: direction from the instrument (renamed first), ISO booking dates.
    EXPECT_EQ(ColumnTexts(db, "SELECT DebitCredit FROM MouvementsEnAttente ORDER BY Ordinal"),
              (std::vector<wxString>{"D", "C", ""}));
    EXPECT_EQ(ColumnTexts(db, "SELECT DateComptabilisation FROM MouvementsEnAttente ORDER BY Ordinal"),
              (std::vector<wxString>{"2024-02-01", "2024-02-03", "2024-02-05"}));
    EXPECT_EQ(Text(db, "SELECT Instrument FROM MouvementsEnAttente WHERE Ordinal = 11"), "Check deposit");
    // Both tables were rebuilt; the indexes the statement reads through are there afterwards.
    EXPECT_EQ(ColumnTexts(db, "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND sql LIKE "
                              "'%(Compte, DateOperation)%' ORDER BY tbl_name"),
              (std::vector<wxString>{"Mouvements", "MouvementsEnAttente"}));

    // Share operations: only a dividend's note moves, costs are whole, names in capitals.
    EXPECT_EQ(
        ColumnTexts(db,
                    "SELECT ifnull(Dividends, 'NULL') || '/' || Note FROM MouvementsTitres ORDER BY Ordinal"),
        (std::vector<wxString>{"1250/", "NULL/1250", "NULL/", "NULL/acompte"}));
    // A cost must be stored as a whole number, which typeof proves; the price beside it keeps its
    // fraction, 45.5.
    EXPECT_EQ(Text(db, "SELECT typeof(CoutTitres) || ':' || CoutTitres || ':' || Frais || ':' || Cours "
                       "FROM MouvementsTitres WHERE Ordinal = 21"),
              "integer:152000:12:45.5");
    // DISTINCT compares letter case, so a name left in small letters would appear here as a
    // further entry.
    EXPECT_EQ(ColumnTexts(db, "SELECT DISTINCT Titre FROM MouvementsTitres ORDER BY Titre"),
              (std::vector<wxString>{"AIR LIQUIDE", "TOTAL SA"}));
    EXPECT_EQ(Text(db, "SELECT Operation || '/' || Categorie FROM MouvementsTitres WHERE Ordinal = 22"),
              "No-cost shares addition/No-cost shares addition");

    // Reference lists.
    EXPECT_EQ(
        ColumnTexts(db, "SELECT Instrument FROM Instruments ORDER BY Instrument"),
        (std::vector<wxString>{"Card credit", "Card debit", "Cash deposit", "Check", "Check deposit",
                               "Deposit Check or Cash", "Direct debit", "Dividends",
                               "No-cost shares addition", "No-cost shares withdrawal", "Transfer received",
                               "Transfer sent", "Update value", "Year-end value"}));
    EXPECT_EQ(
        ColumnTexts(db, "SELECT Instrument || ':' || Loan || \"Life Insurance\" FROM Instruments "
                        "WHERE Instrument IN ('Direct debit', 'Check', 'Transfer sent') ORDER BY Instrument"),
        (std::vector<wxString>{"Check:NN", "Direct debit:YY", "Transfer sent:YY"}));
    EXPECT_EQ(Text(db, "SELECT Sens || \"Checking Pro\" FROM Instruments WHERE Instrument = 'No-cost shares "
                       "withdrawal'"),
              "CN");
    // The list must hold "Loan" once: neither missing nor entered a second time by the upgrade.
    EXPECT_EQ(ColumnTexts(db, "SELECT TypeDeCompte FROM TypesDeCompte WHERE TypeDeCompte = 'Loan'").size(),
              1u);
    EXPECT_EQ(ColumnTexts(db, "SELECT Categorie FROM Categories"),
              std::vector<wxString>{"Revenues:Dividends"});
    EXPECT_EQ(ColumnTexts(db, "SELECT en FROM DBTerms ORDER BY en"),
              (std::vector<wxString>{"Card credit", "Card debit", "Cash deposit", "Check deposit", "Checking",
                                     "Dividends", "Grouped credits", "Grouped debits", "Loan",
                                     "No-cost shares addition", "Year-end value"}));
    EXPECT_EQ(Text(db, "SELECT fr FROM DBTerms WHERE en = 'No-cost shares addition'"),
              "Apport titres sans cout");

    // Prototypes of deleted third parties go (newest year); the others follow the renames.
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier || '/' || Instrument FROM MouvementsType ORDER BY rowid"),
              (std::vector<wxString>{"Boulangerie/Check",
                                     wxString::FromUTF8("L'Épicerie d'en face/Deposit Check or Cash")}));

    // Tables of earlier formats: dropped, emptied, or kept as a copy until closing.
    EXPECT_FALSE(db.TableExists("Frequency"));
    EXPECT_FALSE(db.TableExists("DetailNoteDeFrais"));
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM MostUsedTiers"), 0);
    EXPECT_TRUE(db.TableExists("MouvementsTitresOld"));
    // The New names belong to the rebuilding of the two transaction tables; once a rebuild is
    // complete, no table of such a name may be left.
    EXPECT_FALSE(db.TableExists("MouvementsEnAttenteNew"));
    EXPECT_FALSE(db.TableExists("MouvementsNew"));
}

// The recorded version in the settings stays at the older one, so each call goes through the chain
// again, on the connection left open by the call before.
TEST_F(YearUpgradeTest, ASecondPassChangesOnlyWhatStillMatchesARepair) {
    LoadOldFormat();
    ASSERT_TRUE(Upgrade().Ok());
    // Comparing full dumps catches any row or table a repeated step would add, not only those
    // tested by name.
    const wxString before = DumpDatabase(db);
    ASSERT_TRUE(Upgrade().Ok());
    EXPECT_EQ(DumpDatabase(db), before);

    // Data typed since the last pass is repaired again.
    db.ExecuteUpdate("INSERT INTO MouvementsTitres (Ordinal, Titre, Operation) VALUES (30, 'bnp', 'Buy')");
    // Dated on the last day of the year and numbered 0, so two repairs meet in one row: "Update
    // value" becomes "Year-end value", and the 0 becomes an empty text.
    db.ExecuteUpdate("INSERT INTO Mouvements (Ordinal, Instrument, DateOperation, NumGrandLivre) "
                     "VALUES (31, 'Update value', '2024-12-31', 0)");
    // This table is emptied at every pass, so a row put in here must not survive the next one.
    db.ExecuteUpdate("INSERT INTO MostUsedTiers VALUES ('Boulangerie', 3)");
    ASSERT_TRUE(Upgrade().Ok());
    EXPECT_EQ(Text(db, "SELECT Titre FROM MouvementsTitres WHERE Ordinal = 30"), "BNP");
    EXPECT_EQ(Text(db, "SELECT Instrument || '/' || NumGrandLivre FROM Mouvements WHERE Ordinal = 31"),
              "Year-end value/");
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM MostUsedTiers"), 0);
}

// The trigger makes one step fail in a file that is otherwise ordinary. What the earlier steps did
// must stay, the failed step must leave nothing, and a second run must reach the end.
TEST_F(YearUpgradeTest, AFailedStepIsUndoneAndTheNextPassResumes) {
    ASSERT_TRUE(CreateYearDatabase(path).ok);
    {
        wxSQLite3Database setup;
        setup.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // In small letters on purpose: with a name already in capitals the step might have nothing
        // to update, and the trigger would not fire.
        setup.ExecuteUpdate(
            "INSERT INTO MouvementsTitres (Ordinal, Titre, Operation) VALUES (1, 'total', 'Buy')");
        // Refuses the capitalisation of share names, a step in the middle of the chain.
        setup.ExecuteUpdate("CREATE TRIGGER NoRename BEFORE UPDATE OF Titre ON MouvementsTitres "
                            "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    }
    YearUpgradeResult failed = Upgrade();
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    // The message gives the last progress mark reached and the file. It counts differently from
    // failedStep below, so 250 and 30 describe the same failure.
    EXPECT_EQ(failed.failureMessage, "Executed 250 " + path);
    EXPECT_EQ(failed.failedStep, 30);
    EXPECT_NE(failed.error.Find("injected"), wxNOT_FOUND);
    // After a failure the caller gets no open connection, hence the separate one below.
    EXPECT_FALSE(db.IsOpen());

    wxSQLite3Database check;
    check.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    // The steps before it are committed; the failed one left no trace, nor did any after it.
    EXPECT_EQ(check.ExecuteScalar(
                  "SELECT COUNT(*) FROM pragma_table_info('MouvementsTitres') WHERE name = 'Dividends'"),
              1);
    EXPECT_EQ(check.ExecuteScalar(
                  "SELECT COUNT(*) FROM pragma_table_info('ComptesCourants') WHERE name = 'Currency'"),
              1);
    EXPECT_EQ(check.ExecuteScalar("SELECT COUNT(*) FROM DBTerms WHERE en = 'Card debit'"), 1);
    // This column comes from a step after the failed one, so its absence shows that the chain
    // stopped there.
    EXPECT_EQ(
        check.ExecuteScalar("SELECT COUNT(*) FROM pragma_table_info('Categories') WHERE name = 'ClasseTVA'"),
        0);
    // The name is unchanged, so the refused step was undone.
    EXPECT_EQ(Text(check, "SELECT Titre FROM MouvementsTitres"), "total");
    check.ExecuteUpdate("DROP TRIGGER NoRename");
    check.Close();

    // The steps already committed meet their own results here and must accept them for the chain
    // to reach 320.
    YearUpgradeResult resumed = Upgrade();
    ASSERT_EQ(resumed.outcome, Outcome::Upgraded) << resumed.error;
    ExpectFinalFormat(db);
    EXPECT_EQ(Text(db, "SELECT Titre FROM MouvementsTitres"), "TOTAL");
    EXPECT_EQ(progress, "Executed 320");
}

// Share operations as earlier versions left them beside their cash twins in the associated current
// account: the twins' notes name the share as it was typed, a dividend's amount sits in its note
// under an empty Dividends column. Either as the earlier version left them (names as typed, an older
// version recorded) or in a year the previous version already called final (names in capitals, the
// current version recorded) with one of the two forms: the upgrade gives each twin the stored name and
// the dividend its amount, changes no other note, and each operation can then be deleted with its
// cash row.
TEST_F(YearUpgradeTest, EarlierShareOperationsAreDeletedWithTheirCashRowsOnceUpgraded) {
    // The é matters: SQLite's built-in upper() changes ASCII letters only and would give
    // "L'ORéAL". The apostrophe tests the quoting in the upgrade's SQL.
    const wxString typed = wxString::FromUTF8("l'oréal"), stored = wxString::FromUTF8("L'ORÉAL");
    // Each case has at least one of dividendInNote and typedNotes set, so there is always
    // something to repair. With both false the data would already be final, and the check before
    // the upgrade would fail.
    struct Case {
        const char* label;
        bool calledFinal;    // names in capitals, the current version recorded
        bool dividendInNote; // else its amount in Dividends
        bool typedNotes;     // twins' notes with the name as typed, else as stored
    } cases[] = {
        {"as the earlier version left it", false, true, true},
        {"called final, the twins' notes as typed", true, false, true},
        {"called final, a dividend in its note", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDataFolder own;
        path = own.Path("Quendrix2024.db");
        settings.newestYearFile = path;
        // An earlier case may have left the program's own version here, so each one starts again
        // from the older version.
        settings.recordedVersion = "2.2000";
        ASSERT_TRUE(CreateYearDatabase(path).ok);
        // The file is brought to the final format first and gets its old-style rows afterwards, so
        // only data, not tables or columns, can make it unfinished.
        ASSERT_TRUE(Upgrade().Ok());
        // In the first case both are the typed name; in the second the operation has capitals and
        // the notes do not; in the third both have capitals.
        const wxString share = c.calledFinal ? stored : typed, noteName = c.typedNotes ? typed : share;
        // CompteAssocie ties the share account to "Compte joint", the account in which the upgrade
        // looks for the cash twins.
        db.ExecuteUpdate("INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) "
                         "VALUES ('PEA', 'Stocks', 1, 'Y', 'N', 'Compte joint')");
        wxSQLite3Statement op =
            db.PrepareStatement("INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, "
                                "Titre, Nombre, CoutTitres, "
                                "Frais, Note, Dividends) VALUES (?, 'PEA', ?, ?, ?, ?, ?, ?, ?, ?)");
        // A null pointer stores NULL and "" stores an empty text. The difference counts for
        // Dividends, as an amount is taken from the note only where that column is NULL.
        auto addOperation = [&](int ordinal, const char* date, const char* operation, const char* quantity,
                                const char* cost, const char* fees, const char* note, const char* dividends) {
            op.Bind(1, ordinal);
            op.Bind(2, date);
            op.Bind(3, operation);
            op.Bind(4, share);
            const char* const values[] = {quantity, cost, fees, note, dividends};
            // The values fill placeholders 5 to 9. NULL has to be bound explicitly, because
            // bindings outlive a Reset and a skipped one would keep the value of the row before.
            for (int i = 0; i < 5; ++i) {
                const char* value = values[i];
                if (value)
                    op.Bind(5 + i, value);
                else
                    op.BindNull(5 + i);
            }
            op.ExecuteUpdate();
            op.Reset();
        };
        // Cost and fees give the amount of the cash twin: the purchase takes 50000 + 100 = 50100
        // from the account, and the sale below brings in 30000 - 100 = 29900.
        addOperation(1, "2024-02-01", "Buy", "5", "50000", "100", "", nullptr);
        addOperation(3, "2024-03-01", "Sell", "-2", "30000", "100", "", nullptr);
        addOperation(5, "2024-04-01", "Dividends", nullptr, nullptr, nullptr, c.dividendInNote ? "1250" : "",
                     c.dividendInNote ? nullptr : "1250");
        // A Dividends value stays whatever the note holds; a note that is not a number is the user's.
        addOperation(11, "2024-05-01", "Dividends", nullptr, nullptr, nullptr, "1250", "300");
        addOperation(12, "2024-05-02", "Dividends", nullptr, nullptr, nullptr, "acompte", nullptr);
        // The twin of operation 1. Its note is the quantity, a space and the share name, and this
        // text is what links the two rows along with account, date and amount.
        AddMovement(db, MovementTable::Posted,
                    Movement(7, "Compte joint", "2024-02-01", 50100, "D", "5 " + noteName));
        // The twin of the sale gives the quantity without its sign: -2 in the operation, 2 in the
        // note.
        AddMovement(db, MovementTable::Posted,
                    Movement(4, "Compte joint", "2024-03-01", 29900, "C", "2 " + noteName));
        // A dividend has no quantity, so the note of its twin is the share name alone.
        AddMovement(db, MovementTable::Posted,
                    Movement(6, "Compte joint", "2024-04-01", 1250, "C", noteName));
        // The user's notes: another text (numbered before the twin, so that it is met first), another
        // account, another amount, and a second row like the twin after it.
        AddMovement(db, MovementTable::Posted,
                    Movement(2, "Compte joint", "2024-02-01", 50100, "D", "5 " + typed + " !"));
        AddMovement(db, MovementTable::Posted, Movement(8, "Livret", "2024-02-01", 50100, "D", "5 " + typed));
        AddMovement(db, MovementTable::Posted,
                    Movement(9, "Compte joint", "2024-02-01", 999, "D", "5 " + typed));
        // Differs from the twin, row 7, only by its number when the notes are as typed. One
        // operation has one twin and the lower number is taken, so this row must keep its note.
        AddMovement(db, MovementTable::Posted,
                    Movement(10, "Compte joint", "2024-02-01", 50100, "D", "5 " + typed));
        db.Close();
        if (c.calledFinal) settings.recordedVersion = settings.programVersion;
        // All tables and columns are there, so it is the rows that make the file unfinished: the
        // check looks at data too.
        EXPECT_FALSE(IsYearFileInFinalFormat(path));

        YearUpgradeResult result = Upgrade();
        ASSERT_EQ(result.outcome, Outcome::Upgraded) << result.error << " at step " << result.failedStep;
        // The same list holds for all three cases. Only the twins 4, 6 and 7 carry the stored
        // name; the user's rows keep the typed one.
        EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal || ' ' || Note FROM Mouvements ORDER BY Ordinal"),
                  (std::vector<wxString>{"2 5 " + typed + " !", "4 2 " + stored, "6 " + stored,
                                         "7 5 " + stored, "8 5 " + typed, "9 5 " + typed, "10 5 " + typed}));
        // Row 5 has its amount moved and its note emptied, or had it in place already. Row 11
        // keeps 300 although its note is a number, and row 12 keeps a note that is not one.
        EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal || ' ' || ifnull(Dividends, 'NULL') || '/' || Note FROM "
                                  "MouvementsTitres WHERE Operation = 'Dividends' ORDER BY Ordinal"),
                  (std::vector<wxString>{"5 1250/", "11 300/1250", "12 NULL/acompte"}));
        db.Close();
        // The rows 8, 9 and 10 still hold the typed name, so the check must not take them for
        // unrepaired twins; otherwise the file would be upgraded again at each opening.
        EXPECT_TRUE(IsYearFileInFinalFormat(path));

        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Deleting a share operation needs the folder's general database beside the yearly one.
        MakeGeneralDatabaseFile(own.Path("Quendrix.db"));
        wxSQLite3Database general;
        general.Open(own.Path("Quendrix.db"), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // Each deletion has to find its cash row through the repaired note, or through the amount
        // now in Dividends.
        for (const char* ordinal : {"1", "3", "5"})
            EXPECT_EQ(DeleteShareOperation(db, general, ordinal, "Compte joint").status,
                      ShareDeleteStatus::Deleted)
                << ordinal;
        // The twins 7, 4 and 6 are gone with operations 1, 3 and 5, while the four rows of the
        // user remain, row 10 included, though it resembles a twin.
        EXPECT_EQ(ColumnTexts(db, "SELECT Ordinal FROM Mouvements ORDER BY Ordinal"),
                  (std::vector<wxString>{"2", "8", "9", "10"}));
        db.Close();
    }
}

} // namespace
