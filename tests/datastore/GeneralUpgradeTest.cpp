#include "datastore/GeneralUpgrade.h"

#include "common/DatabaseHelpers.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/GeneralSchema.h"
#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "datastore/YearSchema.h"
#include "tests/support/YearFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/wxsqlite3.h>

namespace {

const wxString kShippedCurrencies = wxString(QX_BUILD_DIR) + "/resources/currencies.h";

class GeneralUpgradeTest : public ::testing::Test {
protected:
    wxString GeneralPath() { return folder.Path("Quendrix.db"); }
    wxString YearPath(const wxString& label) { return folder.Path("Quendrix" + label + ".db"); }

    // A general database as an early version left it: few preference columns, the group tables,
    // an old Titres, and none of the later tables.
    void MakeOldGeneral(bool withAverageColumn = false) {
        wxSQLite3Database old;
        old.Open(GeneralPath());
        old.ExecuteUpdate("CREATE TABLE Versions (Version CHAR(6) UNIQUE NOT NULL)");
        old.ExecuteUpdate("INSERT INTO Versions VALUES ('2.1000')");
        old.ExecuteUpdate("CREATE TABLE Preferences (SeparatorComma CHAR(1), DateYYYYMMDD INT, DaysInAdvance INT, "
                          "DisplayAntiVirusMessage CHAR(1), BaseFontSize INT)");
        old.ExecuteUpdate("INSERT INTO Preferences VALUES ('Y', 1, 10, 'N', 12)");
        for (const char* t : {"CompositeAccounts", "CompositeCategories", "CompositeTiers"})
            old.ExecuteUpdate(wxString::Format("CREATE TABLE %s (Name CHAR(64))", t));
        old.ExecuteUpdate(wxString("CREATE TABLE Titres (Nom CHAR(32) UNIQUE NOT NULL, CodeISIN CHAR(16), Nombre INT, "
                                   "PAMP DOUBLE") +
                          (withAverageColumn ? ", NombrePamp INT" : "") + ")");
        old.ExecuteUpdate("INSERT INTO Titres (Nom, CodeISIN, Nombre, PAMP) VALUES ('ORANGE', 'FR1', 0, 0), "
                          "('total', 'FR2', 3, 50.5)");
    }
    void Exec(const wxString& path, const wxString& sql) {
        wxSQLite3Database d;
        d.Open(path);
        d.ExecuteUpdate(sql);
    }
    GeneralUpgradeInput Input() {
        GeneralUpgradeInput input;
        input.databaseFiles = ListDatabaseFiles(folder.Root());
        input.dataFolderName = "Quendrix";
        input.programVersion = kProgramVersion;
        input.currenciesFile = kShippedCurrencies;
        return input;
    }
    TempDataFolder folder;
    RecordingGeneralHooks hooks;
};

TEST_F(GeneralUpgradeTest, RenumberingGivesEveryYearANumberAboveAllOldOnes) {
    MakeOldGeneral(true);
    {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2023")).ok);
        year.Open(YearPath("2023"));
        AddMovement(year, "Mouvements", 1, "one");
        AddMovement(year, "Mouvements", 2, "two");
        AddMovement(year, "Mouvements", 5, "five");
    }
    wxSQLite3Database general;
    general.Open(GeneralPath());
    UpgradeGeneralSchema(general, Input());

    wxSQLite3Database year;
    year.Open(YearPath("2023"));
    // Taken from the highest number down: 5, 2, 1 become 15, 16, 17.
    EXPECT_EQ(QueryRows(year, "SELECT Ordinal, Note FROM Mouvements ORDER BY Ordinal"),
              TextList({"15|five", "16|two", "17|one"}));
    EXPECT_EQ(QueryRows(general, "SELECT Ordinal FROM Ordinals"), TextList({"18"}));
    EXPECT_EQ(GetNextOrdinal(general), "19");
}

TEST_F(GeneralUpgradeTest, RenumberingCoversEveryNumberedTableOfEveryYear) {
    MakeOldGeneral(true);
    {
        wxSQLite3Database y1;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2022")).ok);
        y1.Open(YearPath("2022"));
        AddMovement(y1, "Mouvements", 3, "a");
        AddMovement(y1, "MouvementsEnAttente", 3, "pending");
        AddMovement(y1, "MouvementsEnAttente", 40, "pending2");
        // Two recurring rows sharing a number still get one each.
        y1.ExecuteUpdate("CREATE TABLE MouvementsMensualises (Ordinal INT, Note TEXT)");
        y1.ExecuteUpdate("INSERT INTO MouvementsMensualises VALUES (7, 'r1'), (7, 'r2')");
        wxSQLite3Database y2;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2023")).ok);
        y2.Open(YearPath("2023"));
        AddMovement(y2, "Mouvements", 100, "b");
        AddShareOperation(y2, 60, "PEA", "2023-01-01", "Buy", "ORANGE", 1, 1, 0);
    }
    wxSQLite3Database general;
    general.Open(GeneralPath());
    UpgradeGeneralSchema(general, Input());
    // Highest old number 100, so counting starts at 110, file by file, table by table.
    wxSQLite3Database y1, y2;
    y1.Open(YearPath("2022"));
    y2.Open(YearPath("2023"));
    EXPECT_EQ(QueryRows(y1, "SELECT Ordinal, Note FROM MouvementsMensualises ORDER BY Ordinal"),
              TextList({"110|r1", "111|r2"}));
    EXPECT_EQ(QueryRows(y1, "SELECT Ordinal, Note FROM MouvementsEnAttente ORDER BY Ordinal"),
              TextList({"112|pending2", "113|pending"}));
    EXPECT_EQ(QueryRows(y1, "SELECT Ordinal, Note FROM Mouvements"), TextList({"114|a"}));
    EXPECT_EQ(QueryRows(y2, "SELECT Ordinal, Note FROM Mouvements"), TextList({"115|b"}));
    EXPECT_EQ(QueryRows(y2, "SELECT Ordinal FROM MouvementsTitres"), TextList({"116"}));
    EXPECT_EQ(QueryRows(general, "SELECT Ordinal FROM Ordinals"), TextList({"117"}));
}

TEST_F(GeneralUpgradeTest, OldFolderIsBroughtUpToDateThenLoaded) {
    MakeOldGeneral();
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath(label)).ok);
        year.Open(YearPath(label));
    }
    {
        wxSQLite3Database y2023, y2024;
        y2023.Open(YearPath("2023"));
        y2024.Open(YearPath("2024"));
        AddShareOperation(y2023, 1, "PEA", "2023-02-01", "Buy", "ORANGE", 10, 100000, 1000);
        AddShareOperation(y2024, 2, "PEA", "2024-03-01", "Buy", "ORANGE", 10, 120000, 1000);
    }
    wxSQLite3Database general;
    GeneralDatabaseState state;
    GeneralDatabaseOptions options;
    options.today = "2024-03-15";
    options.currenciesFile = kShippedCurrencies;
    hooks.currencyAnswer = "EUR";
    ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(general, GeneralPath(), state, hooks, options));

    EXPECT_EQ(hooks.started, 1);
    EXPECT_EQ(hooks.finished, 1);
    EXPECT_EQ(hooks.failures.size(), 0u);
    wxArrayString years;
    years.Add(YearPath("2023"));
    years.Add(YearPath("2024"));
    EXPECT_EQ(hooks.upgradedYears, years);
    EXPECT_EQ(QueryRows(general, "SELECT Version FROM Versions"), TextList({kProgramVersion}));
    // Recorded: the opening does not take the open year through the upgrade a second time.
    EXPECT_EQ(state.recordedVersion, wxString(kProgramVersion));

    for (const char* gone : {"CompositeAccounts", "CompositeCategories", "CompositeTiers"})
        EXPECT_FALSE(TableExists(general, gone)) << gone;
    for (const char* column : {"CardPaymentSystem", "PrincipalCurrency", "DisplayTotalsToDate", "PrintFontSize",
                               "ListControlFontSize", "ApplicationFontSize", "MaxApplicationFontSize",
                               "DisplayFutureTransactionWarning", "DisplayPageSetupDialog"})
        EXPECT_TRUE(ColumnExists(general, "Preferences", column)) << column;
    EXPECT_EQ(
        QueryRows(general,
                  "SELECT PrintFontSize, ListControlFontSize, ApplicationFontSize, MaxApplicationFontSize, "
                  "DisplayFutureTransactionWarning, DisplayPageSetupDialog, BaseFontSize FROM Preferences"),
        TextList({"8|11|11|0|Y|Y|12"}));
    EXPECT_TRUE(ColumnExists(general, "Versions", "LastShortlistUpdateMonth"));
    EXPECT_EQ(QueryRows(general, "SELECT * FROM ExerciseDates"), TextList({"1|12"}));
    EXPECT_EQ(QueryRows(general, "SELECT * FROM Exchanges ORDER BY ShortName"),
              TextList({"Euronext|euronext-paris|0", "LSE|london-stock-exchange|0",
                        "NYSE|new-york-stock-exchange-inc|0", "TSE|tokyo-stock-exchange|0"}));
    EXPECT_EQ(QueryRows(general, "SELECT * FROM ClassesTVA"),
              TextList({"0|20.0", "1|10.0", "2|5.5", "3|2.1", "4|0.0"}));
    EXPECT_TRUE(TableExists(general, "StatBourse"));
    // The share operations held the highest numbers, 1 and 2; they became 12 and 13.
    EXPECT_EQ(QueryRows(general, "SELECT Ordinal FROM Ordinals"), TextList({"14"}));

    // Currencies from the file shipped with the program.
    const std::vector<wxString> shipped = ReadCurrencyCodesFile(kShippedCurrencies);
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies"), static_cast<int>(shipped.size()));
    EXPECT_EQ(general.ExecuteScalar("SELECT COUNT(*) FROM Currencies WHERE Currency IN ('AED','EUR','USD','CHF')"), 4);

    // Names in upper case; quantities over all years, average of the buys.
    EXPECT_EQ(
        QueryRows(general,
                  "SELECT Nom, Nombre, NombrePamp, PAMP, CodeExch, Devise, Bourse FROM Titres ORDER BY Nom"),
        TextList({"ORANGE|20|20|111.0|||", "TOTAL|0|0|50.5|||"}));

    // Then loaded like any other.
    EXPECT_EQ(state.currencyList.size(), shipped.size());
    EXPECT_EQ(state.exercisePeriod.startMonth, 1);
    EXPECT_TRUE(state.exercisePeriod.calendarYear);
    EXPECT_EQ(state.heldShares.HeldNames, TextList({"ORANGE"}));
    EXPECT_EQ(hooks.currencyQuestions, 1);
    EXPECT_EQ(state.preferences.principalCurrency, "EUR");
}

TEST_F(GeneralUpgradeTest, AFailedGeneralUpgradeIsReportedUndoneAndTriedAgain) {
    MakeOldGeneral();
    // A currency list that cannot be written: the step that fills it fails.
    Exec(GeneralPath(), "CREATE VIEW Currencies AS SELECT 'EUR' AS Currency WHERE 0");
    {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2024")).ok);
        year.Open(YearPath("2024"));
        AddMovement(year, "Mouvements", 4, "kept");
    }
    wxSQLite3Database general;
    general.Open(GeneralPath());
    const GeneralUpgradeResult result = UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_FALSE(result.generalUpgraded);
    EXPECT_FALSE(result.versionRecorded);
    EXPECT_FALSE(result.error.empty());
    ASSERT_EQ(hooks.failures.size(), 1u);
    EXPECT_TRUE(hooks.failures[0].Contains(result.error));
    EXPECT_EQ(hooks.finished, 1);
    EXPECT_TRUE(general.GetAutoCommit());
    // Rolled back: nothing of the general steps stayed, and the old version asks for another try.
    EXPECT_FALSE(ColumnExists(general, "Preferences", "CardPaymentSystem"));
    EXPECT_TRUE(TableExists(general, "CompositeAccounts"));
    EXPECT_FALSE(TableExists(general, "Ordinals"));
    EXPECT_EQ(QueryRows(general, "SELECT Version FROM Versions"), TextList({"2.1000"}));
    wxSQLite3Database year;
    year.Open(YearPath("2024"));
    EXPECT_EQ(QueryRows(year, "SELECT Ordinal, Note FROM Mouvements"), TextList({"4|kept"}));
    EXPECT_EQ(hooks.upgradedYears.size(), 1u);

    Exec(GeneralPath(), "DROP VIEW Currencies");
    const GeneralUpgradeResult again = UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_TRUE(again.generalUpgraded);
    EXPECT_TRUE(again.versionRecorded);
    EXPECT_EQ(QueryRows(general, "SELECT Version FROM Versions"), TextList({kProgramVersion}));
    EXPECT_EQ(QueryRows(year, "SELECT Ordinal FROM Mouvements"), TextList({"14"}));
}

TEST_F(GeneralUpgradeTest, AnOldFolderWhoseUpgradeFailedIsStillLoaded) {
    MakeOldGeneral();
    Exec(GeneralPath(), "CREATE VIEW Currencies AS SELECT 'EUR' AS Currency WHERE 0");
    {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2024")).ok);
        year.Open(YearPath("2024"));
        AddShareOperation(year, 1, "PEA", "2024-01-01", "Buy", "total", 2, 100, 0);
    }
    wxSQLite3Database general;
    GeneralDatabaseState state;
    state.currencyList.Add("left over from another base");
    GeneralDatabaseOptions options;
    options.today = "2024-03-15";
    options.currenciesFile = kShippedCurrencies;
    ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(general, GeneralPath(), state, hooks, options));
    EXPECT_EQ(hooks.failures.size(), 1u);
    // What the old base has is read; what it lacks reads as empty.
    EXPECT_EQ(state.preferences.daysInAdvance, 10);
    EXPECT_EQ(state.preferences.baseFontSize, 12);
    EXPECT_EQ(state.preferences.applicationFontSize, 11);
    EXPECT_EQ(state.currencyList.size(), 0u);
    EXPECT_EQ(state.exchangeList.size(), 0u);
    EXPECT_EQ(state.exercisePeriod.startMonth, 0);
    // The recount ran on its own before the failed steps.
    EXPECT_EQ(state.heldShares.HeldNames, TextList({"total"}));
    EXPECT_EQ(state.heldShares.HeldQuantities, std::vector<int32_t>{2});
    EXPECT_EQ(hooks.currencyQuestions, 1);
}

TEST_F(GeneralUpgradeTest, ARenumberingFailureNeverGivesANumberTwice) {
    MakeOldGeneral(true);
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath(label)).ok);
        year.Open(YearPath(label));
    }
    Exec(YearPath("2023"), "INSERT INTO Mouvements (Ordinal, Note) VALUES (4, 'first')");
    Exec(YearPath("2024"), "INSERT INTO Mouvements (Ordinal, Note) VALUES (9, 'second')");
    // The second file refuses its renumbering once the first one has been committed.
    Exec(YearPath("2024"), "CREATE TRIGGER Refuse BEFORE UPDATE ON Mouvements BEGIN SELECT RAISE(ABORT, 'refused'); END");
    wxSQLite3Database general;
    general.Open(GeneralPath());
    const GeneralUpgradeResult failed = UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_FALSE(failed.generalUpgraded);
    EXPECT_FALSE(failed.versionRecorded);
    EXPECT_TRUE(failed.error.Contains("refused"));
    EXPECT_FALSE(TableExists(general, "Ordinals"));
    wxSQLite3Database y2023, y2024;
    y2023.Open(YearPath("2023"));
    y2024.Open(YearPath("2024"));
    EXPECT_EQ(QueryRows(y2023, "SELECT Ordinal FROM Mouvements"), TextList({"19"}));
    EXPECT_EQ(QueryRows(y2024, "SELECT Ordinal FROM Mouvements"), TextList({"9"}));

    // The next try counts from above the numbers the first file got.
    y2024.ExecuteUpdate("DROP TRIGGER Refuse");
    ASSERT_TRUE(UpgradeGeneralDatabase(general, Input(), hooks).versionRecorded);
    EXPECT_EQ(QueryRows(y2023, "SELECT Ordinal FROM Mouvements"), TextList({"29"}));
    EXPECT_EQ(QueryRows(y2024, "SELECT Ordinal FROM Mouvements"), TextList({"30"}));
    EXPECT_EQ(GetNextOrdinal(general), "32");
}

// A damaged year does not keep the later ones in an earlier format, which the program could not read
// when the user switches to them; the version stays unrecorded, so the next start tries it again.
TEST_F(GeneralUpgradeTest, AFailedYearlyUpgradeLeavesTheOthersUpgradedAndRecordsNoVersion) {
    MakeOldGeneral(true);
    for (const char* label : {"2022", "2023", "2024"}) {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath(label)).ok);
        year.Open(YearPath(label));
    }
    hooks.failingYears.insert(YearPath("2023"));
    wxSQLite3Database general;
    general.Open(GeneralPath());
    const GeneralUpgradeResult result = UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_TRUE(result.generalUpgraded);
    EXPECT_FALSE(result.yearsUpgraded);
    EXPECT_FALSE(result.versionRecorded);
    EXPECT_EQ(hooks.upgradedYears.size(), 3u);
    EXPECT_EQ(result.failedYears, TextList({YearPath("2023").utf8_str()}));
    EXPECT_EQ(hooks.finished, 1);
    EXPECT_EQ(QueryRows(general, "SELECT Version FROM Versions"), TextList({"2.1000"}));
}

// The average-cost column is added once: its averages are computed over the upgraded years even
// when one year failed, without the failed year's operations, which may not be in the form counted.
// Once that year is repaired from a backup, the next start, which upgrades it, counts its operations
// into the averages as into the quantities.
TEST_F(GeneralUpgradeTest, AveragesAreComputedEvenWhenAYearlyUpgradeFails) {
    // The yearly upgrade puts share names in capitals, as the real one does.
    struct CapitalisingHooks : RecordingGeneralHooks {
        bool UpgradeYearDatabase(const wxString& path, const WorkProgress& progress) override {
            if (!RecordingGeneralHooks::UpgradeYearDatabase(path, progress)) return false;
            wxSQLite3Database year;
            year.Open(path);
            year.ExecuteUpdate("UPDATE MouvementsTitres SET Titre = UPPER(Titre)");
            return true;
        }
    } capitalising;
    MakeOldGeneral(false);
    for (const char* label : {"2023", "2024"}) {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath(label)).ok);
    }
    {
        wxSQLite3Database year;
        year.Open(YearPath("2023"));
        AddShareOperation(year, 1, "PEA", "2023-01-01", "Buy", "orange", 4, 18000, 0);
        AddShareOperation(year, 2, "PEA", "2023-02-01", "Buy", "orange", 6, 27000, 500);
    }
    {
        wxSQLite3Database year;
        year.Open(YearPath("2024"));
        AddShareOperation(year, 3, "PEA", "2024-01-01", "Buy", "orange", 20, 80000, 1000);
        AddShareOperation(year, 4, "PEA", "2024-03-01", "Sell", "ORANGE", -5, 30000, 0);
    }
    capitalising.failingYears.insert(YearPath("2024"));
    wxSQLite3Database general;
    general.Open(GeneralPath());
    GeneralUpgradeResult result = UpgradeGeneralDatabase(general, Input(), capitalising);
    ASSERT_TRUE(result.generalUpgraded);
    EXPECT_FALSE(result.versionRecorded);
    // 2023 alone: 10 bought for 180,00 + 270,00 + 5,00 of fees.
    EXPECT_EQ(QueryRows(general, "SELECT Nom, Nombre, NombrePamp, PAMP FROM Titres ORDER BY Nom"),
              TextList({"ORANGE|10|10|45.5", "TOTAL|0|0|50.5"}));

    // 2024 put back from a good backup: 20 more bought for 810,00, 5 sold.
    capitalising.failingYears.clear();
    result = UpgradeGeneralDatabase(general, Input(), capitalising);
    EXPECT_TRUE(result.versionRecorded);
    // 30 bought for 455,00 + 810,00: 42.166667; 25 held.
    EXPECT_EQ(QueryRows(general, "SELECT Nom, Nombre, NombrePamp, PAMP FROM Titres ORDER BY Nom"),
              TextList({"ORANGE|25|30|42.166667", "TOTAL|0|0|50.5"}));
}

// "total" and "TOTAL" are one share once in capitals: the capitals' row stays, with what it lacked
// of the other row (codes, currency, market, average cost and the bought quantity it weighs) and its
// own values where it has them, instead of a unique-name failure that would undo the whole upgrade at
// every start.
TEST_F(GeneralUpgradeTest, TwoShareNamesAlikeInCapitalsBecomeOneShare) {
    MakeOldGeneral(true);
    for (const char* column : {"CodeExch", "Devise", "Bourse"})
        Exec(GeneralPath(), wxString::Format("ALTER TABLE Titres ADD COLUMN %s TEXT DEFAULT ''", column));
    Exec(GeneralPath(),
         "UPDATE Titres SET CodeExch = 'FP', Devise = 'EUR', Bourse = 'Euronext', NombrePamp = 3 "
         "WHERE Nom = 'total'");
    Exec(GeneralPath(),
         "UPDATE Titres SET CodeExch = 'ORA', Devise = 'EUR', Bourse = 'Euronext' WHERE Nom = 'ORANGE'");
    // The kept rows: one lacking everything, one with a market and an average of its own.
    Exec(GeneralPath(),
         "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Nombre, NombrePamp, PAMP, Devise, Bourse) VALUES "
         "('TOTAL', '', NULL, 0, 0, 0, NULL, ''), ('ORANGE SA', 'FR9', '', 0, 7, 12.5, '', 'NYSE')");
    Exec(GeneralPath(),
         "INSERT INTO Titres (Nom, CodeISIN, CodeExch, Nombre, NombrePamp, PAMP, Devise, Bourse) VALUES "
         "('orange sa', 'FR8', 'OSA', 0, 4, 20, 'USD', 'LSE')");
    wxSQLite3Database general;
    general.Open(GeneralPath());
    ASSERT_NO_THROW(UpgradeGeneralSchema(general, Input()));
    EXPECT_EQ(QueryRows(general,
                        "SELECT Nom, CodeISIN, CodeExch, Devise, Bourse, NombrePamp, PAMP FROM Titres ORDER "
                        "BY Nom"),
              TextList({"ORANGE|FR1|ORA|EUR|Euronext||0.0", "ORANGE SA|FR9|OSA|USD|NYSE|7|12.5",
                        "TOTAL|FR2|FP|EUR|Euronext|3|50.5"}));
}

TEST_F(GeneralUpgradeTest, CurrenciesAreReplacedOnlyByValidCodes) {
    const wxString file = folder.Path("currencies.h");
    {
        wxFFile out(file, "w");
        out.Write("eur\nEURO\nUS$\n\n  CHF  \r\nCHF\nSEK\n'); DROP TABLE Titres; --\n");
    }
    const std::vector<wxString> codes = ReadCurrencyCodesFile(file);
    EXPECT_EQ(codes, (std::vector<wxString>{"CHF", "SEK"}));
    EXPECT_TRUE(ReadCurrencyCodesFile(folder.Path("none.h")).empty());

    MakeOldGeneral(true);
    Exec(GeneralPath(), "CREATE TABLE Currencies (Currency TEXT)");
    Exec(GeneralPath(), "INSERT INTO Currencies VALUES ('EUR'), ('USD')");
    wxSQLite3Database general;
    general.Open(GeneralPath());
    GeneralUpgradeInput input = Input();
    // Without a usable file the list in place is kept.
    input.currenciesFile = folder.Path("none.h");
    UpgradeGeneralSchema(general, input);
    EXPECT_EQ(QueryRows(general, "SELECT Currency FROM Currencies"), TextList({"EUR", "USD"}));

    // Still no AED, so the next upgrade reloads from a usable file.
    input.currenciesFile = file;
    UpgradeGeneralSchema(general, input);
    EXPECT_EQ(QueryRows(general, "SELECT Currency FROM Currencies"), TextList({"CHF", "SEK"}));
    EXPECT_TRUE(TableExists(general, "Titres"));
}

TEST_F(GeneralUpgradeTest, PreferenceColumnsAreLookedForInTheWholeTable) {
    MakeOldGeneral(true);
    // Columns after DisplayAntiSpamMessage exist already and must not be added a second time.
    Exec(GeneralPath(), "ALTER TABLE Preferences ADD DisplayAntiSpamMessage CHAR(1)");
    Exec(GeneralPath(), "ALTER TABLE Preferences ADD ListControlFontSize INT");
    Exec(GeneralPath(), "UPDATE Preferences SET ListControlFontSize = 14");
    wxSQLite3Database general;
    general.Open(GeneralPath());
    UpgradeGeneralSchema(general, Input());
    EXPECT_EQ(QueryRows(general, "SELECT ListControlFontSize, ApplicationFontSize FROM Preferences"),
              TextList({"14|11"}));
}

TEST_F(GeneralUpgradeTest, AnOldShareTableIsRebuiltWithTheColumnsTheProgramReads) {
    {
        wxSQLite3Database old;
        old.Open(GeneralPath());
        old.ExecuteUpdate("CREATE TABLE Titres (Nom CHAR(32) UNIQUE NOT NULL, CodeISIN CHAR, Nombre INT, PAMP DOUBLE, "
                          "DerniereCotation DOUBLE)");
        old.ExecuteUpdate("INSERT INTO Titres VALUES ('ORANGE', 'FR0000133308', 5, 12.25, 13.1)");
        old.ExecuteUpdate("CREATE TABLE Preferences (SeparatorComma CHAR(1))");
        old.ExecuteUpdate("INSERT INTO Preferences VALUES ('Y')");
        old.ExecuteUpdate("CREATE TABLE Versions (Version CHAR(6) UNIQUE NOT NULL)");
        old.ExecuteUpdate("INSERT INTO Versions VALUES ('1.0')");
    }
    wxSQLite3Database general;
    general.Open(GeneralPath());
    UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_FALSE(ColumnExists(general, "Titres", "DerniereCotation"));
    for (const char* column : {"Nom", "CodeISIN", "CodeExch", "Nombre", "NombrePamp", "PAMP", "Devise", "Bourse"})
        EXPECT_TRUE(ColumnExists(general, "Titres", column)) << column;
    // No yearly file: no operation, so quantity 0 and the average as it was.
    EXPECT_EQ(QueryRows(general, "SELECT Nom, CodeISIN, Nombre, NombrePamp, PAMP FROM Titres"),
              TextList({"ORANGE|FR0000133308|0|0|12.25"}));
    HeldShareLists held;
    LoadHeldShares(general, held);
    EXPECT_EQ(held.HeldCount, 0);
}

TEST_F(GeneralUpgradeTest, AnUpToDateDatabaseStillRecountsAndUpperCases) {
    wxSQLite3Database general;
    ASSERT_TRUE(CreateGeneralDatabase(general, GeneralPath()));
    general.ExecuteUpdate("UPDATE Versions SET Version = '2.2000'");
    general.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre) VALUES ('orange', 99)");
    {
        wxSQLite3Database year;
        ASSERT_TRUE(CreateYearDatabase(YearPath("2024")).ok);
        year.Open(YearPath("2024"));
        // In capitals, as the yearly upgrade leaves it (these hooks do not run it): the count is
        // taken once the names of both sides agree.
        AddShareOperation(year, 1, "PEA", "2024-01-01", "Buy", "ORANGE", 6, 100, 0);
    }
    const GeneralUpgradeResult result = UpgradeGeneralDatabase(general, Input(), hooks);
    EXPECT_TRUE(result.versionRecorded);
    EXPECT_EQ(QueryRows(general, "SELECT Nom, Nombre FROM Titres"), TextList({"ORANGE|6"}));
    EXPECT_EQ(QueryRows(general, "SELECT Version FROM Versions"), TextList({kProgramVersion}));
    EXPECT_EQ(hooks.upgradedYears.size(), 1u);
}

TEST(GeneralSchema, ShippedCurrenciesFileHoldsValidCodes) {
    const std::vector<wxString> codes = ReadCurrencyCodesFile(kShippedCurrencies);
    EXPECT_GT(codes.size(), 100u);
    for (const char* code : {"AED", "EUR", "GBP", "JPY", "USD", "CHF"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), wxString(code)), codes.end()) << code;
    // The program looks for it beside itself, never in the working folder.
    const wxString besideProgram =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/resources/currencies.h";
    EXPECT_EQ(DefaultCurrenciesFile(), besideProgram);
    TempDataFolder elsewhere;
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.Root()));
    const wxString fromElsewhere = DefaultCurrenciesFile();
    ASSERT_TRUE(wxSetWorkingDirectory(previous));
    EXPECT_EQ(fromElsewhere, besideProgram);
}

} // namespace

// The first start after an upgrade runs for seconds over a book of many years: the upgrade says which
// year it is on and, inside the year, which step, and how far the whole is, never moving back, also
// over a year of the oldest format, which the chain goes through more than once.
TEST_F(GeneralUpgradeTest, TheUpgradeSaysWhichYearAndWhichStepItIsOnWithoutMovingBack) {
    MakeOldGeneral(true);
    {
        wxSQLite3Database oldest;
        oldest.Open(YearPath("2022"));
        LoadSqlFixture(oldest, "year-oldest-format.sql");
    }
    for (const char* label : {"2023", "2024"})
        ASSERT_TRUE(CreateYearDatabase(YearPath(label)).ok);
    UpgradingYears upgrading;
    RecordingProgress shown;
    upgrading.shownProgress = shown.Progress();
    wxSQLite3Database general;
    general.Open(GeneralPath());
    ASSERT_TRUE(UpgradeGeneralDatabase(general, Input(), upgrading).versionRecorded);

    const std::vector<wxString> years{"Year 2022 (1 of 3)", "Year 2023 (2 of 3)", "Year 2024 (3 of 3)"};
    EXPECT_EQ(shown.Parts(), (std::vector<wxString>{years[0], years[1], years[2], ""}));
    EXPECT_EQ(shown.FirstStepBack(), -1);
    for (size_t i = 0; i < years.size(); ++i) {
        const std::vector<wxString> steps = shown.DetailsOf(years[i]);
        ASSERT_FALSE(steps.empty()) << years[i];
        long count = 0;
        ASSERT_TRUE(steps.front().StartsWith("Step 1 of ") && steps.front().AfterLast(' ').ToLong(&count))
            << steps.front();
        const wxString last = wxString::Format("Step %ld of %ld", count, count);
        EXPECT_NE(std::find(steps.begin(), steps.end(), last), steps.end()) << years[i];
        // Each year moves the gauge through its own share of the years' part.
        for (const RecordingProgress::Seen& s : shown.seen)
            if (s.part == years[i]) {
                EXPECT_GE(s.done, 0.95 * i / 3 - 1e-9) << s.detail;
                EXPECT_LE(s.done, 0.95 * (i + 1) / 3 + 1e-9) << s.detail;
            }
    }
    // The oldest format's further passes are said as such.
    const std::vector<wxString> oldest = shown.DetailsOf(years[0]);
    EXPECT_TRUE(std::any_of(oldest.begin(), oldest.end(),
                            [](const wxString& step) { return step.StartsWith("Step 1 of ") && step.EndsWith(" (check 2)"); }));
    EXPECT_EQ(shown.seen.back().detail, "Counting the shares held");
}
