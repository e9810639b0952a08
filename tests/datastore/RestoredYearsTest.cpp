// Years put back into a data folder of the current version, from a backup or from another folder:
// their format is known by what they hold, and once they reach the final format their share
// operations join the shares held and their average costs, as if they had always been there.
#include "common/ShareHoldings.h"
#include "datastore/BookYears.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/HeldShares.h"
#include "datastore/YearSchema.h"
#include "datastore/YearUpgrade.h"
#include "exchange/TransactionQuery.h"
#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

class RestoredYearsTest : public ::testing::Test {
protected:
    wxString General() { return folder.Path("Quendrix.db"); }
    wxString Year(const wxString& label) { return folder.Path("Quendrix" + label + ".db"); }

    // A current folder of 2025: its share list and the figures the recordings of 2025 left in it
    // (TOTAL SA sold 10, AIR LIQUIDE bought 2 for 73,00), the earlier years being gone.
    void MakeCurrentFolder() {
        MakeGeneralDatabaseFile(General(), 1, 12);
        wxSQLite3Database general;
        general.Open(General());
        general.ExecuteUpdate(wxString::FromUTF8("INSERT INTO Titres (Nom, CodeISIN, Nombre, NombrePamp, "
                                                 "PAMP) VALUES ('TOTAL SA', 'FR0000120271', -10, "
                                                 "0, 0), ('AIR LIQUIDE', 'FR0000120073', 2, 2, 36.5), "
                                                 "('SOCIÉTÉ GÉNÉRALE', 'FR0000130809', 0, 0, 0)"));
        MakeYearDatabase(Year("2025"));
        wxSQLite3Database year;
        year.Open(Year("2025"));
        AddShareOperation(year, 1, "PEA", "2025-02-03", "Sell", "TOTAL SA", -10, 160000, 0);
        AddShareOperation(year, 2, "PEA", "2025-03-04", "Buy", "AIR LIQUIDE", 2, 7300, 0);
    }
    // 2024 from a backup of an early version: the oldest format, share names in lower case, costs
    // with decimals, a no-cost addition under its old name.
    void PutBackOldestYear() {
        wxSQLite3Database year;
        year.Open(Year("2024"));
        LoadSqlFixture(year, "year-oldest-format.sql");
    }
    // 2023 copied from a folder of a later version: every final table and column, but its share
    // operations as that version wrote them (costs declared DOUBLE, names in lower case) and a value
    // update of 31 December not yet a year-end value.
    void PutBackYearWithFinalColumnsAndOlderData() {
        MakeYearDatabase(Year("2023"));
        wxSQLite3Database year;
        year.Open(Year("2023"));
        year.ExecuteUpdate("DROP TABLE MouvementsTitres");
        year.ExecuteUpdate(
            "CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateOperation "
            "DATE, Operation CHAR(16), Titre CHAR(32), Nombre INT, CoutTitres DOUBLE, Frais DOUBLE, "
            "Cours DOUBLE, Categorie CHAR(32), Rapprochement CHAR(1), Note CHAR(32), Dividends INT)");
        year.ExecuteUpdate(wxString::FromUTF8(
            "INSERT INTO MouvementsTitres VALUES "
            "(60, 'PEA', '2023-03-01', 'Buy', 'total sa', 14, 200000.0, 1750.0, 142.86, 'Buy', '', '', "
            "NULL), "
            "(61, 'PEA', '2023-04-01', 'Buy', 'air liquide', 4, 90000.0, 0.0, 225.0, 'Buy', '', '', NULL), "
            "(62, 'PEA', '2023-05-01', 'Buy', 'société générale', 25, 50250.0, 0.0, 20.1, 'Buy', '', '', "
            "NULL)"));
        AddAccount(year, "Assurance vie", "Life Insurance", 0);
        MovementRow value = Movement(63, "Assurance vie", "2023-12-31", 1500000, "C");
        value.instrument = "Update value";
        value.categorie = "Update value";
        AddMovement(year, MovementTable::Posted, value);
        ASSERT_TRUE(MissingYearSchemaParts(year).empty());
    }

    // 2023 copied from another folder of the current version: purchases of the three shares.
    void PutYearCopiedFromAnotherCurrentFolder() {
        MakeYearDatabase(Year("2023"));
        wxSQLite3Database year;
        year.Open(Year("2023"));
        AddShareOperation(year, 60, "PEA", "2023-03-01", "Buy", "TOTAL SA", 14, 200000, 1750);
        AddShareOperation(year, 61, "PEA", "2023-04-01", "Buy", "AIR LIQUIDE", 4, 90000, 0);
        AddShareOperation(year, 62, "PEA", "2023-05-01", "Buy", wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE"), 25,
                          50250, 0);
    }

    // The opening as the window runs it: the general database and its outdated years upgraded, then
    // the years joined to the book, then the shares read again.
    GeneralDatabaseState Open() {
        GeneralDatabaseOptions options;
        options.currenciesFile = wxString(QX_BUILD_DIR) + "/resources/currencies.h";
        options.today = "2025-06-15";
        GeneralDatabaseState state;
        wxSQLite3Database general;
        EXPECT_TRUE(CreateOrUpgradeGeneralDatabase(general, General(), state, hooks, options));
        BookYearsInput input;
        input.databaseFiles = state.databaseFileList;
        input.dataFolderName = "Quendrix";
        input.leftOut = state.failedYearFiles;
        joined = JoinYearsToBook(general, input);
        EXPECT_TRUE(joined.message.empty()) << joined.message;
        LoadHeldShares(general, state.heldShares);
        return state;
    }
    static std::vector<wxString> Held(const GeneralDatabaseState& state) {
        std::vector<wxString> held;
        for (int i = 0; i < state.heldShares.HeldCount; ++i)
            held.push_back(wxString::Format("%s %d @ %s", state.heldShares.HeldNames[i],
                                            state.heldShares.HeldQuantities[i],
                                            state.heldShares.HeldAverageCosts[i]));
        return held;
    }

    TempDataFolder folder;
    // The window's yearly upgrade, with the current version recorded in the general database.
    UpgradingYears hooks{kProgramVersion};
    BookYearsResult joined;
};

// The figures by the rule of the shares held over every year (quantities summed, the average the
// cost and fees of every purchase and no-cost addition over the quantity they brought):
//   TOTAL SA: 14 (2023) + 10 + 5 - 3 (2024) - 10 (2025) = 16 held; 29 bought for 2 017,50 (2023) and
//             1 532,50 + 800,00 (2024): 4 350,00 / 29 = 150.
//   AIR LIQUIDE: 4 (2023) + 2 no-cost (2024) + 2 (2025) = 8, for 900,00 + 0 + 73,00: 121.625.
//   SOCIÉTÉ GÉNÉRALE: 25 bought in 2023 for 502,50: 20.10.
TEST_F(RestoredYearsTest, YearsPutBackIntoACurrentFolderJoinTheSharesHeld) {
    MakeCurrentFolder();
    PutBackYearWithFinalColumnsAndOlderData();
    PutBackOldestYear();
    EXPECT_FALSE(IsYearFileInFinalFormat(Year("2023"))) << "final columns, older share operations";

    const GeneralDatabaseState state = Open();
    EXPECT_TRUE(state.failedYearFiles.empty());
    EXPECT_EQ(Held(state), (std::vector<wxString>{"TOTAL SA 16 @ 150.0", "AIR LIQUIDE 8 @ 121.625",
                                                  wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE 25 @ 20.1")}));
    wxSQLite3Database general;
    general.Open(General());
    EXPECT_EQ(QueryRows(general, "SELECT Nom, Nombre, NombrePamp FROM Titres ORDER BY Nom"),
              TextList({"AIR LIQUIDE|8|8", "SOCIÉTÉ GÉNÉRALE|25|25", "TOTAL SA|16|29"}));

    // Both years were brought to the final format, the one with every final column too.
    for (const char* label : {"2023", "2024", "2025"})
        EXPECT_TRUE(IsYearFileInFinalFormat(Year(label))) << label;
    wxSQLite3Database y2023;
    y2023.Open(Year("2023"));
    EXPECT_EQ(QueryRows(y2023,
                        "SELECT Titre, CoutTitres, Frais, typeof(CoutTitres) FROM MouvementsTitres ORDER BY "
                        "Ordinal"),
              TextList({"TOTAL SA|200000|1750|integer", "AIR LIQUIDE|90000|0|integer",
                        "SOCIÉTÉ GÉNÉRALE|50250|0|integer"}));
    EXPECT_EQ(QueryRows(y2023, "SELECT Instrument FROM Mouvements WHERE Ordinal = 63"),
              TextList({"Year-end value"}));

    // Nothing joins at the next opening: the figures stay as the recordings keep them.
    general.ExecuteUpdate("UPDATE Titres SET PAMP = 151 WHERE Nom = 'TOTAL SA'");
    hooks.upgradedYears.clear();
    EXPECT_EQ(Held(Open())[0], "TOTAL SA 16 @ 151.0");
    EXPECT_TRUE(hooks.upgradedYears.empty());
    EXPECT_FALSE(joined.sharesRecounted);
}

// A year copied from another folder of the current version needs no upgrade: it joins the book, and
// its share operations with it. By hand: TOTAL SA 14 bought for 2 017,50, 10 sold: 4 @ 144.107143;
// AIR LIQUIDE 4 for 900,00 and 2 for 73,00: 6 @ 162.166667; SOCIÉTÉ GÉNÉRALE 25 for 502,50: 20.10.
TEST_F(RestoredYearsTest, AYearCopiedFromAnotherCurrentFolderJoinsTheSharesHeld) {
    MakeCurrentFolder();
    Open();
    PutYearCopiedFromAnotherCurrentFolder();
    ASSERT_TRUE(IsYearFileInFinalFormat(Year("2023")));
    hooks.upgradedYears.clear();
    const GeneralDatabaseState state = Open();
    EXPECT_TRUE(hooks.upgradedYears.empty());
    EXPECT_TRUE(joined.sharesRecounted);
    EXPECT_EQ(Held(state), (std::vector<wxString>{"TOTAL SA 4 @ 144.107143", "AIR LIQUIDE 6 @ 162.166667",
                                                  wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE 25 @ 20.1")}));
}

// A share that only a year put back holds, no longer in the share list: it joins the list as a share
// to complete (its name as stored, no codes, no exchange, the principal currency) and is held.
TEST_F(RestoredYearsTest, ASharesOnlyAYearPutBackHoldsIsHeld) {
    MakeCurrentFolder();
    {
        wxSQLite3Database general;
        general.Open(General());
        general.ExecuteUpdate(wxString::FromUTF8("DELETE FROM Titres WHERE Nom = 'SOCIÉTÉ GÉNÉRALE'"));
        general.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = 'CHF'");
    }
    Open();
    MakeYearDatabase(Year("2023"));
    {
        wxSQLite3Database year;
        year.Open(Year("2023"));
        AddShareOperation(year, 60, "PEA", "2023-03-01", "Buy", wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE"), 30,
                          60300, 0);
        AddShareOperation(year, 61, "PEA", "2023-09-01", "Sell", wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE"), -5,
                          11000, 0);
    }
    const GeneralDatabaseState state = Open();
    EXPECT_TRUE(joined.sharesRecounted);
    EXPECT_EQ(Held(state), (std::vector<wxString>{"AIR LIQUIDE 2 @ 36.5",
                                                  wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE 25 @ 20.1")}));
    wxSQLite3Database general;
    general.Open(General());
    EXPECT_EQ(QueryRows(general, wxString::FromUTF8("SELECT Nom, CodeISIN, CodeExch, Bourse, Devise, Nombre, "
                                                    "NombrePamp, PAMP FROM Titres WHERE Nom LIKE 'SOCI%'")),
              TextList({"SOCIÉTÉ GÉNÉRALE||||CHF|25|30|20.1"}));
}

// Another program's database, a file manager's copy of a year and files named like years of the
// book that are not (two years apart, or split in a book of calendar years) count for nothing: the
// general upgrade and the joining of a year count the book's years only, and none of those files is
// opened for writing or changed.
TEST_F(RestoredYearsTest, FilesThatAreNotTheBooksYearsCountForNothingAndAreNeverTouched) {
    MakeCurrentFolder();
    Open();
    PutYearCopiedFromAnotherCurrentFolder();
    // Copies of 2025 under names that are not years of the book: counted, its sale would count twice.
    for (const char* copy : {"2025 - Copie", "2023-2025", "2024-2025"})
        ASSERT_TRUE(wxCopyFile(Year("2025"), Year(copy)));
    for (const char* other : {"Carnet", "Carnet2025"}) {
        wxSQLite3Database db;
        db.Open(folder.Path(wxString(other) + ".db"));
        db.ExecuteUpdate("CREATE TABLE Pages (Texte TEXT)");
        db.ExecuteUpdate("INSERT INTO Pages VALUES ('mine')");
    }
    std::map<wxString, wxString> others;
    for (const wxString name : {"Quendrix2025 - Copie.db", "Quendrix2023-2025.db", "Quendrix2024-2025.db",
                                "Carnet.db", "Carnet2025.db"}) {
        wxSQLite3Database db;
        db.Open(folder.Path(name), wxEmptyString, WXSQLITE_OPEN_READONLY);
        others[name] = DumpDatabase(db);
    }
    // An earlier version recorded: the general upgrade runs and counts the shares over the years.
    {
        wxSQLite3Database general;
        general.Open(General());
        general.ExecuteUpdate("UPDATE Versions SET Version = '2.1000'");
    }
    // By hand: TOTAL SA 14 bought for 2 017,50, 10 sold: 4 @ 144.107143; AIR LIQUIDE 4 for 900,00 and
    // 2 for 73,00: 6 @ 162.166667; SOCIÉTÉ GÉNÉRALE 25 for 502,50: 20.10.
    const std::vector<wxString> expected = {"TOTAL SA 4 @ 144.107143", "AIR LIQUIDE 6 @ 162.166667",
                                            wxString::FromUTF8("SOCIÉTÉ GÉNÉRALE 25 @ 20.1")};
    GeneralDatabaseState state;
    ASSERT_NO_THROW(state = Open());
    EXPECT_EQ(Held(state), expected);
    EXPECT_EQ(state.databaseFileList.size(), 3u);
    EXPECT_TRUE(state.failedYearFiles.empty());
    ASSERT_EQ(joined.joined.size(), 1u);
    EXPECT_EQ(joined.joined[0], Year("2023"));
    // The next opening, with nothing to upgrade, finds the same.
    ASSERT_NO_THROW(state = Open());
    EXPECT_EQ(Held(state), expected);
    for (const auto& [name, dump] : others) {
        wxSQLite3Database db;
        db.Open(folder.Path(name), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(DumpDatabase(db), dump) << name;
    }
    // Readers handed the folder's every file take the book's years from it all the same (but for the
    // split label, which only the book's months tell from a year: the opening's list leaves it out).
    wxArrayString everyFile = ListDatabaseFiles(folder.Root());
    everyFile.Remove(Year("2024-2025"));
    ASSERT_EQ(everyFile.size(), 7u);
    wxArrayString shares;
    shares.Add("TOTAL SA");
    shares.Add("AIR LIQUIDE");
    std::vector<int> sums(2, 0);
    SumShareQuantitiesOverYears(everyFile, "PEA", shares, "Quendrix", sums);
    EXPECT_EQ(sums, (std::vector<int>{4, 6}));
    EXPECT_EQ(QueryYearFiles(std::vector<wxString>(everyFile.begin(), everyFile.end()), "Quendrix"),
              (std::vector<wxString>{Year("2023"), Year("2025")}));
}

// Each form of earlier share data is enough for a file with every final column not to be final, and
// an upgrade leaves none of it.
TEST_F(RestoredYearsTest, AYearIsFinalOnlyWhenItsShareOperationsAreToo) {
    struct Case {
        const char* what;
        const char* change;
    };
    const Case cases[] = {
        {"a name in lower case", "UPDATE MouvementsTitres SET Titre = 'Orange'"},
        {"a no-cost addition under its old name",
         "UPDATE MouvementsTitres SET Operation = 'No-cost addition'"},
        {"a no-cost withdrawal under its oldest name",
         "UPDATE MouvementsTitres SET Operation = 'No-cost reduction'"},
        {"costs declared DOUBLE", "ALTER TABLE MouvementsTitres RENAME TO Kept; CREATE TABLE "
                                  "MouvementsTitres (Ordinal INTEGER PRIMARY KEY, "
                                  "Compte CHAR(32), DateOperation DATE, Operation CHAR(16), Titre CHAR(32), "
                                  "Nombre INT, CoutTitres DOUBLE, "
                                  "Frais DOUBLE, Cours DOUBLE, Categorie CHAR(32), Rapprochement CHAR(1), "
                                  "Note CHAR(32), Dividends INT); INSERT "
                                  "INTO MouvementsTitres SELECT * FROM Kept; DROP TABLE Kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = Year("2024");
        if (wxFileExists(path)) wxRemoveFile(path);
        MakeYearDatabase(path);
        {
            wxSQLite3Database year;
            year.Open(path);
            AddShareOperation(year, 1, "PEA", "2024-01-05", "No-cost shares addition", "ORANGE", 3, 0, 0);
            ASSERT_TRUE(IsYearFileInFinalFormat(path));
            for (const wxString& statement : wxSplit(c.change, ';'))
                year.ExecuteUpdate(statement);
            ASSERT_TRUE(MissingYearSchemaParts(year).empty());
        }
        EXPECT_FALSE(IsYearFileInFinalFormat(path));
        // The window's yearly upgrade with the current version recorded runs the chain over it.
        ASSERT_TRUE(hooks.UpgradeYearDatabase(path, WorkProgress()));
        hooks.year.Close();
        EXPECT_TRUE(IsYearFileInFinalFormat(path));
    }
}

// A year with every final column may still hold rows as earlier versions wrote them: each such row
// keeps the year from being final, and the opening converts it as the step that converts it would.
TEST_F(RestoredYearsTest, AYearIsFinalOnlyWhenItsRowsAreToo) {
    struct Case {
        const char* what;
        const char* insert; // statements split at ';'
        const char* query;  // the row, read back after the opening
        const char* expected;
    };
    const Case cases[] = {
        {"a day-first booking date",
         "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) VALUES "
         "(70, "
         "'CCP', '2024-03-14', '15-03-2024', 'Check', 'Boulangerie', 'D', 1200, 'Food', '', '', '', '', '')",
         "SELECT DateComptabilisation FROM Mouvements", "2024-03-15"},
        {"an instrument under its name before the renames",
         "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) VALUES "
         "(70, "
         "'CCP', '2024-03-14', '2024-03-14', 'Debit card', 'Boulangerie', 'D', 1200, 'Food', '', '', '', '', "
         "'')",
         "SELECT Instrument FROM Mouvements", "Card debit"},
        {"the card under its French name",
         "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) VALUES "
         "(70, "
         "'CCP', '2024-03-14', '2024-03-14', 'Carte', 'Boulangerie', 'D', 1200, 'Food', '', '', '', '', '')",
         "SELECT Instrument FROM Mouvements", "Card debit"},
        {"an expense report's group",
         "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) VALUES "
         "(70, "
         "'CCP', '2024-03-14', '2024-03-14', 'Check', 'Hotel', 'D', 3000, 'Note de frais', '', '', 'Global', "
         "'', "
         "'')",
         "SELECT Categorie FROM Mouvements", "Grouped debits"},
        {"blanks stored as NULL",
         "INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, Tier, "
         "DebitCredit, Montant, Categorie, Rapprochement, Note) VALUES (70, 'CCP', '2024-03-14', "
         "'2024-03-14', "
         "'Check', 'Boulangerie', 'D', 1200, 'Food', '', '')",
         "SELECT COUNT(*) FROM Mouvements WHERE Nature = '' AND NumGrandLivre = '' AND NoteDetail = ''", "1"},
        {"a pending row without a direction",
         "INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, "
         "Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) "
         "VALUES "
         "(70, 'CCP', '2024-04-05', '2024-04-05', 'Direct debit', 'Loyer', '', 50000, 'Rent', '', '', '', "
         "'', "
         "'')",
         "SELECT DebitCredit FROM MouvementsEnAttente", "D"},
        {"a pending row with a day-first booking date",
         "INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateOperation, DateComptabilisation, Instrument, "
         "Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, NoteDetail) "
         "VALUES "
         "(70, 'CCP', '2024-04-05', '05-04-2024', 'Direct debit', 'Loyer', 'D', 50000, 'Rent', '', '', '', "
         "'', "
         "'')",
         "SELECT DateComptabilisation FROM MouvementsEnAttente", "2024-04-05"},
        {"a prototype with the old deposit",
         "INSERT INTO Tiers (Tier) VALUES ('Banque'); INSERT INTO MouvementsType (Tier, Instrument, "
         "Categorie, "
         "Banque) VALUES ('Banque', 'Deposit (Check, cash)', 'Income', '')",
         "SELECT Instrument FROM MouvementsType WHERE Tier = 'Banque'", "Deposit Check or Cash"},
        {"a dividend's amount in its note beside an empty Dividends",
         "INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, Operation, Titre, Categorie, Note) "
         "VALUES (71, 'PEA', '2024-05-02', 'Dividends', 'ORANGE', 'Dividends', '1250')",
         "SELECT ifnull(Dividends, 'NULL') || '/' || Note FROM MouvementsTitres", "1250/"},
        {"a cash twin under the share's name as typed",
         "INSERT INTO ComptesTitres (Compte, Type, Rank, Modifiable, Matched, CompteAssocie) VALUES ('PEA', "
         "'Stocks', 1, 'Y', 'N', 'CCP'); INSERT INTO MouvementsTitres (Ordinal, Compte, DateOperation, "
         "Operation, Titre, Categorie, Note, Dividends) VALUES (71, 'PEA', '2024-05-02', 'Dividends', 'ORANGE', "
         "'Dividends', '', 1250); INSERT INTO Mouvements (Ordinal, Compte, DateOperation, DateComptabilisation, "
         "Instrument, Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, NumGrandLivre, "
         "NoteDetail) VALUES (70, 'CCP', '2024-05-02', '2024-05-02', 'Transfer received', 'PEA', 'C', 1250, "
         "'Revenues:Dividends', '', 'Orange', '', '', '')",
         "SELECT Note FROM Mouvements", "ORANGE"},
    };
    MakeCurrentFolder();
    Open();
    // Each case is a year of its own, put back beside the others.
    int label = 2010;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = Year(wxString::Format("%d", label++));
        MakeYearDatabase(path);
        {
            wxSQLite3Database year;
            year.Open(path);
            AddAccount(year, "CCP", "Checking", 0);
            for (const wxString& statement : wxSplit(c.insert, ';'))
                year.ExecuteUpdate(statement);
            ASSERT_TRUE(MissingYearSchemaParts(year).empty());
        }
        EXPECT_FALSE(IsYearFileInFinalFormat(path));
        hooks.upgradedYears.clear();
        Open();
        EXPECT_NE(hooks.upgradedYears.Index(path), wxNOT_FOUND);
        EXPECT_TRUE(IsYearFileInFinalFormat(path));
        wxSQLite3Database year;
        year.Open(path);
        EXPECT_EQ(QueryRows(year, c.query), TextList({c.expected}));
    }

    // An instrument and a category the user made under such a name are the user's own: the rows that
    // use them are no older data, and stay as they are.
    const wxString own = Year("2009");
    MakeYearDatabase(own);
    {
        wxSQLite3Database year;
        year.Open(own);
        AddAccount(year, "CCP", "Checking", 0);
        year.ExecuteUpdate(
            "INSERT INTO Instruments (Instrument, Sens, Display, Checking, \"Checking Pro\", "
            "\"Life Insurance\", Savings, Stocks, Loan) VALUES ('Carte', 'D', 'Y', 'Y', 'N', 'N', "
            "'N', 'N', 'N')");
        year.ExecuteUpdate("INSERT INTO Categories (Categorie, ClasseTVA) VALUES ('Note de frais', '0')");
        MovementRow row = Movement(80, "CCP", "2009-05-04", 4500, "D");
        row.instrument = "Carte";
        row.categorie = "Note de frais";
        AddMovement(year, MovementTable::Posted, row);
    }
    EXPECT_TRUE(IsYearFileInFinalFormat(own));
    Open();
    wxSQLite3Database year;
    year.Open(own);
    EXPECT_EQ(QueryRows(year, "SELECT Instrument, Categorie FROM Mouvements"),
              TextList({"Carte|Note de frais"}));
}

} // namespace
