/*
 * Checks the general database of a data folder from its creation through its later openings: the
 * tables and default rows, the settings and lists loaded into the state, and the upgrades that an
 * opening sets off. Most tests prepare a file through a connection of their own, let it close,
 * then open the file through the fixture and look at the state and at what the recording hooks
 * were asked. The hooks keep their counts across openings, so a test that opens several times has
 * to reset them or expect the running total.
 */
#include "datastore/GeneralDatabase.h"
#include "datastore/YearSchema.h"

#include "common/DatabaseHelpers.h"
#include "common/Dates.h"
#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

class GeneralDatabaseTest : public ::testing::Test {
protected:
    wxString GeneralPath() { return folder.Path("Quendrix.db"); }
    // The fixed date makes results that depend on today repeatable, such as the pending cutoff
    // date.
    bool Open(GeneralDatabaseState& into) {
        GeneralDatabaseOptions options;
        options.today = "2024-03-15";
        return CreateOrUpgradeGeneralDatabase(db, GeneralPath(), into, hooks, options);
    }
    // A general database made earlier, closed again, so that the next Open loads an existing file.
    void MakeExisting() {
        // This connection is local so that it closes on return; the fixture's own db is left
        // unopened for the test.
        wxSQLite3Database made;
        ASSERT_TRUE(CreateGeneralDatabase(made, GeneralPath()));
    }
    // Loads the file again into the given state without clearing it first, so values left from an
    // earlier opening would show up in the checks.
    void Reopen(GeneralDatabaseState& into) {
        if (db.IsOpen()) db.Close();
        ASSERT_TRUE(Open(into));
    }
    // Each row comes back as one text with its columns joined by "|", which is the form the
    // expected lists are written in. An empty last column leaves a trailing "|".
    wxArrayString Column(const wxString& sql) { return QueryRows(db, sql); }
    // Members are destroyed in reverse order, so db, declared after the folder, closes its file
    // before the temporary folder goes.
    TempDataFolder folder;
    wxSQLite3Database db;
    RecordingGeneralHooks hooks;
    GeneralDatabaseState state;
};

TEST_F(GeneralDatabaseTest, NewDatabaseHasItsTablesAndDefaultRows) {
    ASSERT_TRUE(Open(state));
    EXPECT_EQ(Column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              TextList({"ClassesTVA", "CompositeAccounts", "CompositeCategories", "CompositeTiers",
                        "Currencies", "Exchanges", "ExerciseDates", "Ordinals", "Preferences", "StatBourse",
                        "Titres", "Versions"}));
    // The types are checked along with the values because SQLite can store a number as text, which
    // would print the same here but compare and sort differently.
    EXPECT_EQ(Column("SELECT Classe, typeof(Classe), Taux, typeof(Taux) FROM ClassesTVA"),
              TextList({"0|integer|20.0|real", "1|integer|10.0|real", "2|integer|5.5|real",
                        "3|integer|2.1|real", "4|integer|0.0|real"}));
    EXPECT_EQ(Column("SELECT Currency FROM Currencies"), TextList({"EUR", "GBP", "JPY", "USD"}));
    // Without an ORDER BY these are the rows as the table returns them; the list loaded into the
    // state is sorted by name instead.
    EXPECT_EQ(Column("SELECT * FROM Exchanges"),
              TextList({"NYSE|new-york-stock-exchange-inc|", "Euronext|euronext-paris|",
                        "TSE|tokyo-stock-exchange|", "LSE|london-stock-exchange|"}));
    EXPECT_EQ(
        Column("SELECT SeparatorComma, DateYYYYMMDD, DaysInAdvance, DisplayAntiVirusMessage, BaseFontSize, "
               "DisplayPageSetupDialog, ListControlFontSize, PrintFontSize, ApplicationFontSize, "
               "MaxApplicationFontSize, DisplayFutureTransactionWarning, DisplayTotalsToDate, "
               "PrincipalCurrency, CardPaymentSystem FROM Preferences"),
        TextList({"Y|1|15|N|11|Y|11|8|11|11|Y|N|EUR|"}));
    EXPECT_EQ(Column("SELECT Ordinal FROM Ordinals"), TextList({"0"}));
    // The Versions row holds the empty version (current), so the shortlist month can be stored.
    EXPECT_EQ(Column("SELECT Version, LastShortlistUpdateMonth FROM Versions"), TextList({"|0"}));
    // The update returns the number of rows it changed: 1 proves that the row is there, where an
    // empty table would give 0 without any error.
    EXPECT_EQ(db.ExecuteUpdate("UPDATE Versions SET LastShortlistUpdateMonth = 3"), 1);
    for (const char* empty : {"ExerciseDates", "Titres", "StatBourse"})
        EXPECT_EQ(db.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM %s", empty)), 0) << empty;
    // The first transaction numbers of a new data folder.
    EXPECT_EQ(GetNextOrdinal(db), "1");
    EXPECT_EQ(GetNextOrdinal(db), "2");
}

TEST_F(GeneralDatabaseTest, NewDatabaseIsLoadedLikeAnExistingOne) {
    ASSERT_TRUE(Open(state));
    const UserPreferences& p = state.preferences;
    EXPECT_TRUE(p.separatorComma);
    EXPECT_EQ(p.dateOrder, 1);
    EXPECT_EQ(p.daysInAdvance, 15);
    EXPECT_EQ(p.daysInAdvanceText, "15");
    // The 15 days in advance of a new database, counted from 2024-03-15.
    EXPECT_EQ(state.pendingCutoffDate, "2024-03-30");
    EXPECT_EQ(p.applicationFontSize, 11);
    EXPECT_EQ(p.listControlFontSize, 11);
    EXPECT_EQ(p.baseFontSize, 11);
    EXPECT_EQ(p.maxApplicationFontSize, 11);
    EXPECT_TRUE(p.displayPageSetupDialog);
    EXPECT_FALSE(p.displayAntiVirusMessage);
    EXPECT_FALSE(p.displayTotalsToDate);
    EXPECT_EQ(p.principalCurrency, "EUR");
    EXPECT_EQ(state.currencyList, TextList({"EUR", "GBP", "JPY", "USD"}));
    // Each exchange is shown as its name, a colon and its identifier, in the order of the names
    // and not that of the table.
    EXPECT_EQ(state.exchangeList, TextList({"Euronext:euronext-paris", "LSE:london-stock-exchange",
                                            "NYSE:new-york-stock-exchange-inc", "TSE:tokyo-stock-exchange"}));
    // No months are stored yet, which loads as 0 and 0, and such a period does not count as a
    // calendar year.
    EXPECT_EQ(state.exercisePeriod.startMonth, 0);
    EXPECT_EQ(state.exercisePeriod.endMonth, 0);
    EXPECT_FALSE(state.exercisePeriod.calendarYear);
    EXPECT_FALSE(state.sharesHistoryEnabled);
    EXPECT_FALSE(state.sharesPortfolioEnabled);
    EXPECT_EQ(state.heldShares.HeldCount, 0);
    EXPECT_EQ(state.recordedVersion, "");
    EXPECT_EQ(state.databaseFileList.size(), 0u); // listed before the file was made
    // The default currency is already set, so nothing is asked; the empty recorded version does
    // not start an upgrade either.
    EXPECT_EQ(hooks.currencyQuestions, 0);
    EXPECT_EQ(hooks.started, 0);
}

TEST_F(GeneralDatabaseTest, CreationInAMissingFolderFailsAndLeavesNoFile) {
    const wxString path = folder.Path("missing/Quendrix.db");
    GeneralDatabaseOptions options;
    // The missing parent folder is not made on the way: the opening fails, and the connection is
    // left closed.
    EXPECT_FALSE(CreateOrUpgradeGeneralDatabase(db, path, state, hooks, options));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(wxFileName::FileExists(path));
}

TEST_F(GeneralDatabaseTest, AFailedCreationRemovesOnlyTheFileItMade) {
    // The journal cannot be made, so the creation fails once the file being made exists.
    const wxString journal = FileBeingMadePath(GeneralPath()) + "-journal";
    // A folder standing at the journal's path keeps SQLite from creating its journal file there.
    ASSERT_TRUE(wxFileName::Mkdir(journal));
    wxSQLite3Database made;
    EXPECT_FALSE(CreateGeneralDatabase(made, GeneralPath()));
    EXPECT_FALSE(made.IsOpen());
    EXPECT_FALSE(wxFileName::FileExists(GeneralPath()));
    // The base is built under a temporary name, so a failure has two paths to leave clear: this
    // one and the final one.
    EXPECT_FALSE(wxFileName::FileExists(FileBeingMadePath(GeneralPath())));
    // The obstacle has to go, or the creation in MakeExisting would fail in the same way.
    ASSERT_TRUE(wxFileName::Rmdir(journal));

    // Creating over a base already there fails and leaves that base and its rows alone.
    MakeExisting();
    {
        wxSQLite3Database existing;
        existing.Open(GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // A value that a new base does not have (it starts at 0), so the last check can tell the
        // old base from one made again in its place.
        existing.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 41");
    }
    EXPECT_FALSE(CreateGeneralDatabase(made, GeneralPath()));
    ASSERT_TRUE(wxFileName::FileExists(GeneralPath()));
    // Opened without the create flag: if the base had been removed, this would fail instead of
    // making an empty file.
    db.Open(GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
    EXPECT_EQ(Column("SELECT Ordinal FROM Ordinals"), TextList({"41"}));
}

TEST_F(GeneralDatabaseTest, FilesAreListedSortedWithTheGeneralDatabaseFirst) {
    MakeExisting();
    // Each temporary wxFile creates an empty file and closes it at once; the listing goes by
    // names, so no real database is needed.
    for (const char* name : {"Quendrix2024.db", "Quendrix2023-2024.db", "notes.txt", "Quendrix2022.db"})
        wxFile(folder.Path(name), wxFile::write);
    // A folder whose name ends like a database, with a database name inside: neither belongs in
    // the list, which takes files directly in the folder only.
    wxFileName::Mkdir(folder.Path("sub.db"));
    wxFile(folder.Path("sub.db/Quendrix2020.db"), wxFile::write);
    wxArrayString expected;
    for (const char* name : {"Quendrix.db", "Quendrix2022.db", "Quendrix2023-2024.db", "Quendrix2024.db"})
        expected.Add(folder.Path(name));
    EXPECT_EQ(ListDatabaseFiles(folder.Root()), expected);
}

TEST_F(GeneralDatabaseTest, AttachLimitFollowsTheNumberOfFiles) {
    // Up to 10 files the limit stays at 10; above that it is one more than the number of files,
    // and it stops at 30. So 11 files give 12, 29 give 30, and 40 still give 30.
    const size_t cases[][2] = {{0, 10}, {10, 10}, {11, 12}, {14, 15}, {29, 30}, {40, 30}};
    for (const auto& c : cases) EXPECT_EQ(AttachLimitFor(c[0]), static_cast<int>(c[1])) << c[0];

    MakeExisting();
    // Ten years and the general database make 11 files, just past the point where the limit begins
    // to grow.
    for (int year = 2014; year < 2024; ++year) wxFile(folder.Path(wxString::Format("Quendrix%d.db", year)), wxFile::write);
    ASSERT_TRUE(Open(state));
    EXPECT_EQ(state.databaseFileList.size(), 11u);
    EXPECT_EQ(state.attachLimit, 12);
    // SQLite here never attaches more than 10 databases, whatever is asked.
    EXPECT_LE(db.GetLimit(WXSQLITE_LIMIT_ATTACHED), 10);
}

TEST_F(GeneralDatabaseTest, SettingsOfAnExistingDatabase) {
    MakeExisting();
    {
        wxSQLite3Database edit;
        edit.Open(GeneralPath());
        // Each value differs from the one a new database gets, so a setting that was not read and
        // fell back on its default would be noticed.
        edit.ExecuteUpdate("UPDATE Preferences SET DaysInAdvance = -1, SeparatorComma = 'N', DateYYYYMMDD = 2, "
                           "ApplicationFontSize = 14, MaxApplicationFontSize = 16, ListControlFontSize = 9, "
                           "DisplayTotalsToDate = 'Y', CardPaymentSystem = 'Carte Bleue', PrincipalCurrency = 'USD'");
        // A start in January and an end in December make the period a calendar year.
        edit.ExecuteUpdate("INSERT INTO ExerciseDates VALUES (1, 12)");
    }
    ASSERT_TRUE(Open(state));
    EXPECT_EQ(state.pendingCutoffDate, ShiftIsoDate("2024-03-15", 0, -1));
    EXPECT_FALSE(state.preferences.separatorComma);
    EXPECT_EQ(state.preferences.dateOrder, 2);
    EXPECT_EQ(state.preferences.applicationFontSize, 14);
    EXPECT_EQ(state.preferences.maxApplicationFontSize, 16);
    EXPECT_EQ(state.preferences.listControlFontSize, 9);
    EXPECT_TRUE(state.preferences.displayTotalsToDate);
    EXPECT_EQ(state.preferences.cardPaymentSystem, "Carte Bleue");
    EXPECT_EQ(state.preferences.principalCurrency, "USD");
    EXPECT_EQ(state.exercisePeriod.startMonth, 1);
    EXPECT_EQ(state.exercisePeriod.endMonth, 12);
    EXPECT_TRUE(state.exercisePeriod.calendarYear);
    EXPECT_EQ(hooks.currencyQuestions, 0);
}

// The General size opens at most at the largest size found to fit the screen.
// The size read before the opening (the main window's header is made in it) is the one it opens in.
TEST_F(GeneralDatabaseTest, TheGeneralFontSizeOpensWithinItsStoredMaximum) {
    EXPECT_EQ(StoredApplicationFontSize(GeneralPath()), 0) << "no file yet";
    MakeExisting();
    struct Case {
        int stored, maximum, opened;
    };
    // The smaller of the two sizes is used, except that a maximum of 0 sets no limit: 12 with 11
    // opens at 11, while 12 with 0 stays at 12. The maximum itself is loaded as stored.
    for (const Case& c : {Case{12, 11, 11}, Case{14, 16, 14}, Case{11, 11, 11}, Case{12, 0, 12}}) {
        {
            wxSQLite3Database edit;
            edit.Open(GeneralPath());
            wxSQLite3Statement st =
                edit.PrepareStatement("UPDATE Preferences SET ApplicationFontSize = ?, MaxApplicationFontSize = ?");
            st.Bind(1, c.stored);
            st.Bind(2, c.maximum);
            st.ExecuteUpdate();
        }
        // The stored size is meant to be read before the opening, so the connection of the
        // previous case is closed first. In the first case there is none yet.
        if (db.IsOpen()) db.Close();
        EXPECT_EQ(StoredApplicationFontSize(GeneralPath()), c.opened) << c.stored << " with " << c.maximum;
        Reopen(state);
        EXPECT_EQ(state.preferences.applicationFontSize, c.opened) << c.stored << " with " << c.maximum;
        EXPECT_EQ(state.preferences.maxApplicationFontSize, c.maximum);
    }
}

TEST_F(GeneralDatabaseTest, PrincipalCurrencyIsAskedAtEveryOpeningUntilChosen) {
    MakeExisting();
    {
        wxSQLite3Database edit;
        edit.Open(GeneralPath());
        edit.ExecuteUpdate("UPDATE Preferences SET PrincipalCurrency = ''");
    }
    ASSERT_TRUE(Open(state));
    EXPECT_EQ(hooks.currencyQuestions, 1);
    EXPECT_EQ(hooks.offeredCurrencies, TextList({"EUR", "GBP", "JPY", "USD"}));
    // With no answer the currency stays empty, so the next opening has to ask again.
    EXPECT_EQ(state.preferences.principalCurrency, "");

    hooks.currencyAnswer = "JPY";
    Reopen(state);
    // The running total of both openings, not two questions at the second one.
    EXPECT_EQ(hooks.currencyQuestions, 2);
    EXPECT_EQ(state.preferences.principalCurrency, "JPY");
}

TEST_F(GeneralDatabaseTest, ListsAreReplacedAtEachLoad) {
    MakeExisting();
    {
        wxSQLite3Database edit;
        edit.Open(GeneralPath());
        // The names are inserted out of order, and one share has a quantity of 0: this tells the
        // sorted catalogue from the table's order, and shares still held from shares merely known.
        edit.ExecuteUpdate("INSERT INTO Titres (Nom, Nombre, PAMP, Bourse) VALUES ('ORANGE', 10, 11.5, 'Euronext'), "
                           "('AIR', 5, 100, 'Euronext'), ('SOLD', 0, 3, 'NYSE')");
    }
    ASSERT_TRUE(Open(state));
    // The second load goes into the same state: lists that were added to instead of replaced would
    // now hold 8 currencies and 8 exchanges.
    Reopen(state);
    EXPECT_EQ(state.currencyList.size(), 4u);
    EXPECT_EQ(state.exchangeList.size(), 4u);
    EXPECT_EQ(state.heldShares.HeldCount, 2);
    EXPECT_EQ(state.heldShares.HeldNames.size(), 2u);
    EXPECT_TRUE(state.sharesHistoryEnabled);
    EXPECT_TRUE(state.sharesPortfolioEnabled);
    EXPECT_EQ(state.shareCatalog.names, TextList({"AIR", "ORANGE", "SOLD"}));
    // The catalogue's lists run in parallel, by index in the sorted names: 0 is AIR with 5, 1 is
    // ORANGE with 10 and a cost of 11.5, 2 is SOLD with 0.
    EXPECT_EQ(state.shareCatalog.quantities, (std::vector<int32_t>{5, 10, 0}));
    EXPECT_EQ(state.shareCatalog.averageCosts[1], "11.5");
    // The work columns hold one entry for each share, sold ones included, so the same index is
    // valid in them.
    EXPECT_EQ(state.shareCatalog.workReals[0].size(), 3u);
    EXPECT_EQ(state.shareCatalog.workTexts[1].size(), 3u);

    // Everything sold: the history stays, the portfolio has nothing to show, and every share is
    // still offered for the next purchase.
    db.ExecuteUpdate("UPDATE Titres SET Nombre = 0");
    Reopen(state);
    EXPECT_TRUE(state.sharesHistoryEnabled);
    EXPECT_FALSE(state.sharesPortfolioEnabled);
    EXPECT_EQ(state.shareCatalog.names, TextList({"AIR", "ORANGE", "SOLD"}));
    EXPECT_EQ(state.heldShares.HeldCount, 0);
}

TEST_F(GeneralDatabaseTest, OnlyAnotherRecordedVersionRunsTheUpgrade) {
    MakeExisting();
    // The older version comes last because its upgrade rewrites the recorded version, which the
    // check after the loop reads.
    const char* versions[] = {"", kProgramVersion, "2.1000"};
    for (const char* version : versions) {
        {
            wxSQLite3Database edit;
            edit.Open(GeneralPath());
            wxSQLite3Statement st = edit.PrepareStatement("UPDATE Versions SET Version = ?");
            st.Bind(1, version);
            st.ExecuteUpdate();
        }
        // The hooks outlive each turn, so the count is reset to cover this opening only.
        hooks.started = 0;
        Reopen(state);
        // The conversion to wxString makes this compare the text; two plain char pointers would be
        // compared by address. After an upgrade the state already shows the program's version, not
        // the one found in the file.
        EXPECT_EQ(state.recordedVersion, wxString(wxString(version) == "2.1000" ? kProgramVersion : version));
        EXPECT_EQ(hooks.started, wxString(version) == "2.1000" ? 1 : 0) << version;
    }
    EXPECT_EQ(Column("SELECT Version FROM Versions"), TextList({kProgramVersion}));
}

// Files of the folder that are not its years (a copy under another name, a base of another name)
// are left as they are by the upgrades of either kind of opening: only the years are upgraded.
TEST_F(GeneralDatabaseTest, OnlyTheFoldersYearsAreUpgraded) {
    MakeExisting();
    for (const char* other : {"Quendrix2024 - Copie.db", "Autre2023.db", "Quendrix2024.db"}) {
        // Opening a path that does not exist creates the file. The connection is local to the
        // turn, so each base is closed before the folder is opened.
        wxSQLite3Database year;
        year.Open(folder.Path(other));
        LoadSqlFixture(year, "year-old-format.sql");
    }
    // With the current version no version upgrade runs, with the older one it does; the old-format
    // year has to be handed over in both cases.
    for (const char* version : {kProgramVersion, "2.1000"}) {
        SCOPED_TRACE(version);
        {
            wxSQLite3Database edit;
            edit.Open(GeneralPath());
            wxSQLite3Statement st = edit.PrepareStatement("UPDATE Versions SET Version = ?");
            st.Bind(1, version);
            st.ExecuteUpdate();
        }
        // Cleared so that the second turn cannot pass on the year recorded in the first.
        hooks.upgradedYears.clear();
        Reopen(state);
        EXPECT_EQ(hooks.upgradedYears, TextList({folder.Path("Quendrix2024.db").utf8_str().data()}));
    }
}

} // namespace
