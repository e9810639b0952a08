#include "datastore/SharedLists.h"

#include "common/DatabaseOpening.h"
#include "statement/CashAccount.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <gtest/gtest.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

std::vector<wxString> Strings(const wxArrayString& list) {
    return std::vector<wxString>(list.begin(), list.end());
}

class SharedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.Path("Quendrix2024.db");
        MakeYearDatabase(path);
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        watcher.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    // Changes whenever another connection commits a write to the file.
    int DataVersion() { return watcher.ExecuteScalar("PRAGMA data_version"); }
    void Exec(const wxString& sql, const wxString& value = wxString()) {
        wxSQLite3Statement st = db.PrepareStatement(sql);
        if (sql.Contains("?")) st.Bind(1, value);
        st.ExecuteUpdate();
    }

    TempDataFolder folder;
    wxString path;
    wxSQLite3Database db;
    wxSQLite3Database watcher;
    SharedLists lists;
};

TEST_F(SharedListsTest, MissingMainCategoriesAreAddedAndNothingElseIsRewritten) {
    db.ExecuteUpdate(
        "INSERT INTO Categories (Categorie, ClasseTVA) VALUES ('Car:Fuel', 2), ('Car:Insurance', 0), "
        "('Food', 1), ('Food:Bakery', 3)");
    const SharedListsLoadResult first = LoadSharedLists(db, lists);
    EXPECT_FALSE(first.categoryRepairFailed);
    EXPECT_EQ(Strings(lists.categories),
              (std::vector<wxString>{"Car", "Car:Fuel", "Car:Insurance", "Food", "Food:Bakery"}));
    // Only Car was written: every other row keeps its VAT class.
    EXPECT_EQ(ColumnTexts(db, "SELECT Categorie || '=' || ClasseTVA FROM Categories ORDER BY Categorie"),
              (std::vector<wxString>{"Car=0", "Car:Fuel=2", "Car:Insurance=0", "Food=1", "Food:Bakery=3"}));

    const int version = DataVersion();
    const wxString before = DumpDatabase(watcher);
    LoadSharedLists(db, lists);
    EXPECT_EQ(DataVersion(), version) << "a second load wrote to the file";
    EXPECT_EQ(DumpDatabase(watcher), before);
    EXPECT_EQ(lists.categories.size(), 5u);
}

TEST_F(SharedListsTest, AFailedCategoryRepairKeepsTheTableAndTheLoadGoesOn) {
    db.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Car:Fuel')");
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Grocer')");
    db.ExecuteUpdate(
        "CREATE TRIGGER Refuse BEFORE INSERT ON Categories BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const SharedListsLoadResult result = LoadSharedLists(db, lists);
    EXPECT_TRUE(result.categoryRepairFailed);
    EXPECT_TRUE(result.error.Contains("refused"));
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(Strings(lists.categories), (std::vector<wxString>{"Car", "Car:Fuel"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM Categories WHERE Categorie = 'Car'"),
              (std::vector<wxString>{"0"}));
    EXPECT_EQ(Strings(lists.thirdParties.Of(db)), (std::vector<wxString>{"Grocer"}));
}

// Another program's write lock, a full disk: the user is told which file and why, as for every
// other write, and the list holds the missing main category all the same.
TEST_F(SharedListsTest, ARefusedCategoryRepairNamesTheFileAndTheCause) {
    db.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Car:Fuel')");
    db.Close();
    watcher.Close();
    enum class Fault { OtherProgramsLock, FullDisk };
    for (const Fault fault : {Fault::OtherProgramsLock, Fault::FullDisk}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FullDisk disk; // only the connections opened from here on
        OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
        wxSQLite3Database other;
        wxString expected;
        if (fault == Fault::OtherProgramsLock) {
            db.SetBusyTimeout(0);
            other.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
            other.ExecuteUpdate("BEGIN IMMEDIATE");
            expected = FileInUseMessage(path);
        } else {
            disk.Fill();
            expected = DiskFullMessage(path);
        }
        const SharedListsLoadResult result = LoadSharedLists(db, lists);
        EXPECT_TRUE(result.categoryRepairFailed);
        EXPECT_EQ(result.error, expected);
        EXPECT_EQ(Strings(lists.categories), (std::vector<wxString>{"Car", "Car:Fuel"}));
        EXPECT_TRUE(db.GetAutoCommit());
        if (other.IsOpen()) {
            other.ExecuteUpdate("ROLLBACK");
            other.Close();
        }
        db.Close();
    }
}

TEST_F(SharedListsTest, InvestmentCategoriesAreInvestmentAndDividends) {
    db.ExecuteUpdate(
        "INSERT INTO Categories (Categorie) VALUES ('Investment'), ('Investment:Shares'), "
        "('Revenues'), ('Revenues:Interest'), ('Revenues:Dividends'), ('Investments'), ('investment:Bonds')");
    LoadSharedLists(db, lists);
    EXPECT_EQ(Strings(lists.investmentCategories),
              (std::vector<wxString>{"Investment", "Investment:Shares", "Revenues:Dividends"}));
}

TEST_F(SharedListsTest, InvestmentCategoriesAreNamedInTheUsersLanguage) {
    db.ExecuteUpdate(
        "INSERT INTO Categories (Categorie) VALUES ('Investissement:Actions'), ('Revenus:Dividendes'), "
        "('Investment:Shares'), ('Revenues:Dividends')");
    // The French catalog built next to the program.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage("fr");
    const bool loaded = translations->AddCatalog("fr_FR");
    LoadSharedLists(db, lists);
    wxTranslations::Set(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Strings(lists.investmentCategories),
              (std::vector<wxString>{"Investissement:Actions", "Revenus:Dividendes"}));
}

TEST_F(SharedListsTest, AThirdPartyTakesItsProperFormEverywhereAndMergesWithAnExistingOne) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers) VALUES ('jean DUPONT', 'note'), ('Zoe', ''), "
                     "('paul MARTIN', 'old'), ('Paul Martin', 'kept')");
    for (MovementTable table : {MovementTable::Posted, MovementTable::Pending}) {
        MovementRow row = Movement(table == MovementTable::Posted ? 1 : 2, "Bank", "2024-03-01", 1000);
        row.tier = "jean DUPONT";
        AddMovement(db, table, row);
    }
    MovementRow other = Movement(3, "Bank", "2024-03-02", 500);
    other.tier = "paul MARTIN";
    AddMovement(db, MovementTable::Posted, other);
    db.ExecuteUpdate(
        "INSERT INTO MouvementsType (Tier, Instrument, Categorie) VALUES ('jean DUPONT', 'Check', 'Food')");
    db.ExecuteUpdate("INSERT INTO CompositeTiers (CompositeTier) VALUES ('Family'), ('Family:jean DUPONT'), "
                     "('Family:paul MARTIN'), ('Family:Paul Martin'), ('jean DUPONT')");

    LoadSharedLists(db, lists);
    EXPECT_EQ(Strings(lists.thirdParties.Of(db)),
              (std::vector<wxString>{"Jean Dupont", "Paul Martin", "Zoe"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier || '=' || InfoDivers FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{"Jean Dupont=note", "Paul Martin=kept", "Zoe="}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"Jean Dupont", "Paul Martin"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM MouvementsEnAttente"),
              (std::vector<wxString>{"Jean Dupont"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM MouvementsType"), (std::vector<wxString>{"Jean Dupont"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT CompositeTier FROM CompositeTiers ORDER BY CompositeTier"),
              (std::vector<wxString>{"Family", "Family:Jean Dupont", "Family:Paul Martin", "Jean Dupont"}));
    EXPECT_EQ(Strings(lists.thirdPartyGroups),
              (std::vector<wxString>{"Family", "Family:Jean Dupont", "Family:Paul Martin", "Jean Dupont"}));

    const int version = DataVersion();
    LoadSharedLists(db, lists);
    EXPECT_EQ(DataVersion(), version);
}

// A name stored before capitals after an apostrophe were limited to one-letter words stays as
// stored, in this year as in the others, while a name in capitals still takes its proper form.
TEST_F(SharedListsTest, ANameStoredUnderTheEarlierApostropheRuleStaysAsStored) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Dave''S Checking'), ('ROCK''N''ROLL CAFE')");
    MovementRow row = Movement(1, "Bank", "2024-03-01", 1000);
    row.tier = "Dave'S Checking";
    AddMovement(db, MovementTable::Posted, row);

    LoadSharedLists(db, lists);
    EXPECT_EQ(Strings(lists.thirdParties.Of(db)),
              (std::vector<wxString>{"Dave'S Checking", "Rock'n'roll Cafe"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{"Dave'S Checking", "Rock'n'roll Cafe"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM Mouvements"), (std::vector<wxString>{"Dave'S Checking"}));
}

// A QIF import of transfers leaves the other account's name in Tiers: the transfers name their
// account by it, so the opening keeps it as the account is named, while a third party beside it
// takes its proper form.
TEST_F(SharedListsTest, AnAccountsNameInTiersKeepsTheAccountsSpelling) {
    AddAccount(db, "Bank", "Checking", 0);
    AddAccount(db, "CCP livret jeune", "Savings", 1);
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('CCP livret jeune'), ('ccp livret jeune ami')");
    MovementRow sent = Movement(1, "Bank", "2024-03-01", 1000);
    sent.tier = "CCP livret jeune";
    sent.instrument = "Transfer sent";
    AddMovement(db, MovementTable::Posted, sent);
    MovementRow received = Movement(2, "CCP livret jeune", "2024-03-01", 1000, "C");
    received.tier = "Bank";
    received.instrument = "Transfer received";
    AddMovement(db, MovementTable::Posted, received);

    LoadSharedLists(db, lists);
    EXPECT_EQ(Strings(lists.thirdParties.Of(db)),
              (std::vector<wxString>{"CCP livret jeune", "Ccp Livret Jeune Ami"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM Tiers ORDER BY Tier"),
              (std::vector<wxString>{"CCP livret jeune", "Ccp Livret Jeune Ami"}));
    EXPECT_EQ(ColumnTexts(db, "SELECT Tier FROM Mouvements ORDER BY Ordinal"),
              (std::vector<wxString>{"CCP livret jeune", "Bank"}));
}

TEST_F(SharedListsTest, AccountsAndGroupsFollowTheirTablesAndReloadInPlace) {
    AddAccount(db, "Savings", "Savings", 2);
    AddAccount(db, "Bank", "Checking", 0);
    AddAccount(db, "PEA", "Stocks", 1);
    LoadSharedLists(db, lists);
    EXPECT_TRUE(lists.accountGroups.empty());
    EXPECT_TRUE(lists.categoryGroups.empty());
    EXPECT_TRUE(lists.thirdPartyGroups.empty());
    EXPECT_TRUE(lists.consolidatedAccounts.empty());

    AddAccount(db, "All", "Consolidation", 3);
    db.ExecuteUpdate("INSERT INTO ComptesConsolides (CompteConsolide) VALUES ('All:Savings'), ('All:Bank')");
    db.ExecuteUpdate("INSERT INTO CompositeAccounts (CompositeAccount) VALUES ('Daily:Bank'), ('Daily')");
    db.ExecuteUpdate("INSERT INTO CompositeCategories (CompositeCategorie) VALUES ('Home'), ('Home:Food')");
    const wxArrayString* names = &lists.accountNames;
    LoadSharedLists(db, lists);
    EXPECT_EQ(names, &lists.accountNames);
    EXPECT_EQ(Strings(lists.accountNames), (std::vector<wxString>{"Bank", "PEA", "Savings", "All"}));
    EXPECT_EQ(Strings(lists.accountTypes),
              (std::vector<wxString>{"Checking", "Stocks", "Savings", "Consolidation"}));
    EXPECT_EQ(lists.accountCount, 4);
    EXPECT_EQ(Strings(lists.cashAccounts), (std::vector<wxString>{"Bank", "Savings"}));
    EXPECT_EQ(Strings(lists.shareAccounts), (std::vector<wxString>{"PEA"}));
    EXPECT_EQ(Strings(lists.accountGroups),
              (std::vector<wxString>{"Daily", "Daily:Bank", "All:Savings", "All:Bank"}));
    EXPECT_EQ(Strings(lists.categoryGroups), (std::vector<wxString>{"Home", "Home:Food"}));
    EXPECT_EQ(Strings(lists.consolidatedAccounts), (std::vector<wxString>{"All:Bank", "All:Savings"}));
}

// The opening of a year: its names are read and repaired at the first opening by this version, and
// left unread at the later ones, to be read when a list first needs them. Whichever way they were
// loaded, every reader gets the list the repairing load gave, the transaction dialog's own reader
// of Tiers included.
class OpenYearLoadTest : public SharedListsTest {
protected:
    void SetUp() override {
        SharedListsTest::SetUp();
        generalPath = folder.Path("Quendrix.db");
        MakeGeneralDatabaseFile(generalPath);
        general.Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    }
    std::vector<wxString> Stored() { return ColumnTexts(db, "SELECT Tier FROM Tiers ORDER BY Tier"); }

    wxString generalPath;
    wxSQLite3Database general;
};

// A window drawing the start of the list reads that start alone, in the list's order (character
// codes: an accented capital after Z), and the list as it stands once read, additions included.
TEST_F(SharedListsTest, TheFirstNamesBeginTheWholeListWhetherItWasReadOrNot) {
    db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO Tiers (Tier) VALUES ('Zoe'), ('Abel'), ('\xC3\x89mile Zola'), "
                                        "('Conseil D\xC3\xA9partemental'), ('abbey'), ('L''Atelier')"));
    const std::vector<wxString> whole{"Abel", wxString::FromUTF8("Conseil D\xC3\xA9partemental"), "L'Atelier",
                                      "Zoe", "abbey", wxString::FromUTF8("\xC3\x89mile Zola")};
    OpenYearThirdParties names;
    EXPECT_TRUE(names.First(db, 0).empty());
    EXPECT_EQ(Strings(names.First(db, 4)), std::vector<wxString>(whole.begin(), whole.begin() + 4));
    EXPECT_EQ(Strings(names.First(db, 100)), whole);
    EXPECT_FALSE(names.IsRead()) << "the first names read the whole list";
    EXPECT_EQ(Strings(names.Of(db)), whole);

    names.Of(db).Insert("Aaron", 0);
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Aa Stored Since')");
    EXPECT_EQ(Strings(names.First(db, 2)), (std::vector<wxString>{"Aaron", "Abel"}));
}

TEST_F(OpenYearLoadTest, EveryReaderGetsTheListOfTheRepairingLoadThroughTheLaterOpeningsUnreadList) {
    AddAccount(db, "CCP livret jeune", "Savings", 0);
    // Letter cases, an apostrophe under each rule, blanks around a hyphen, accents, two spellings
    // of one name, an account's name, a quote, and names whose order depends on case and accents.
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('jean DUPONT'), ('Jean Dupont'), ('o''brien'), "
                     "('Dave''S Checking'), ('saint - malo'), ('CCP livret jeune'), ('émile zola'), "
                     "('Zoe'), ('abel'), ('conseil DÉPARTEMENTAL'), ('l''atelier de la gare')");
    std::vector<wxString> expected;
    for (const char* name :
         {"Abel", "CCP livret jeune", "Conseil Départemental", "Dave'S Checking", "Jean Dupont",
          "L'Atelier de la Gare", "O'Brien", "Saint-Malo", "Zoe", "Émile Zola"})
        expected.push_back(wxString::FromUTF8(name));

    SharedLists first;
    LoadSharedListsOfOpenYear(db, general, first);
    EXPECT_EQ(Strings(first.thirdParties.Of(db)), expected);
    EXPECT_EQ(Stored(), expected);

    const int version = DataVersion();
    SharedLists later;
    LoadSharedListsOfOpenYear(db, general, later);
    EXPECT_FALSE(later.thirdParties.IsRead()) << "a later opening read the names";
    EXPECT_EQ(DataVersion(), version) << "a later opening wrote to the year";
    const wxArrayString* list = &later.thirdParties.Of(db);
    EXPECT_EQ(Strings(*list), expected);
    // The transaction dialog reads Tiers itself when its lists are due: the same names.
    wxArrayString dialogList, cards;
    ReadThirdPartiesAndCardNumbers(db, dialogList, cards);
    EXPECT_EQ(Strings(dialogList), expected);

    // A list a dialog extended stays as it was until another year opens, and keeps its place.
    list = &later.thirdParties.Of(db);
    later.thirdParties.Of(db).Add("Zz Added");
    EXPECT_EQ(later.thirdParties.Of(db).size(), expected.size() + 1);
    LoadSharedListsOfOpenYear(db, general, later);
    EXPECT_EQ(&later.thirdParties.Of(db), list);
    EXPECT_EQ(Strings(*list), expected);
}

// The occasions of a repair: the first opening by this version, a year whose record was forgotten
// (what the joining of a changed year and an import do), and an opening whose record could not be
// written (another program held the general database).
TEST_F(OpenYearLoadTest, NamesAreRepairedAtTheFirstOpeningAndAgainOnlyOnceTheRecordIsGone) {
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('jean DUPONT')");
    SharedLists lists;
    {
        // The general database held by another program: the repair is done, its record is not.
        wxSQLite3Database other;
        other.Open(generalPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        other.ExecuteUpdate("BEGIN IMMEDIATE");
        general.SetBusyTimeout(0);
        LoadSharedListsOfOpenYear(db, general, lists);
        EXPECT_TRUE(general.GetAutoCommit());
        other.ExecuteUpdate("ROLLBACK");
    }
    EXPECT_EQ(Stored(), (std::vector<wxString>{"Jean Dupont"}));

    // A name another program wrote the way users type it.
    const auto writtenElsewhere = [this](const char* name) {
        Exec("INSERT INTO Tiers (Tier) VALUES (?)", name);
    };
    writtenElsewhere("paul MARTIN");
    LoadSharedListsOfOpenYear(db, general, lists);
    EXPECT_EQ(Stored(), (std::vector<wxString>{"Jean Dupont", "Paul Martin"})) << "no record: repaired again";

    writtenElsewhere("zoe ROUX");
    LoadSharedListsOfOpenYear(db, general, lists);
    EXPECT_EQ(Stored(), (std::vector<wxString>{"Jean Dupont", "Paul Martin", "zoe ROUX"}))
        << "recorded: the names are trusted";

    wxArrayString years;
    years.Add(path);
    EXPECT_TRUE(ForgetThirdPartiesSpelled(general, years));
    LoadSharedListsOfOpenYear(db, general, lists);
    EXPECT_EQ(Stored(), (std::vector<wxString>{"Jean Dupont", "Paul Martin", "Zoe Roux"}));
    EXPECT_EQ(Strings(lists.thirdParties.Of(db)), Stored());
}

} // namespace
