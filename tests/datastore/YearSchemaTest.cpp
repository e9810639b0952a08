/*
 * Checks how a yearly database file is created and how its format is judged. The creation tests
 * call CreateYearDatabase on a path in a temporary folder of their own, then look at what is on
 * disk: tables, reference rows and translated terms, or the absence of any file after a failure.
 * The last test goes the other way: it builds a file from the final format's table and index
 * lists, damages it with SQL and compares what the two format checks say. A newly created file is
 * not yet in the final format, since it lacks the MostUsedTiers table.
 */
#include "datastore/YearSchema.h"

#include "datastore/YearUpgrade.h"

#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/translation.h>
#include <wx/wxsqlite3.h>

namespace {

// Collects the first column only, in the order the query gives. Callers compare whole vectors, so
// their SQL needs an ORDER BY wherever more than one row can come back.
std::vector<wxString> Texts(wxSQLite3Database& db, const wxString& sql) {
    std::vector<wxString> out;
    wxSQLite3ResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow())
        out.push_back(rs.GetAsString(0));
    return out;
}

// The French catalog built next to the program, for the time of one test.
class FrenchCatalog {
public:
    // The lookup path has to be registered before AddCatalog searches it. Set hands the object
    // over to wxWidgets, so nothing here deletes it.
    FrenchCatalog() {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
        auto* tr = new wxTranslations;
        wxTranslations::Set(tr);
        tr->SetLanguage("fr");
        // Kept in a field because a gtest ASSERT cannot be used in a constructor; the test asserts
        // it before relying on any French text.
        loaded = tr->AddCatalog("fr_FR");
    }
    // Removes the global translations again; otherwise tests run later in the same process would
    // create their terms in French.
    ~FrenchCatalog() { wxTranslations::Set(nullptr); }
    bool loaded = false;
};

TEST(YearSchema, NewFileHoldsTheTablesAndReferenceRows) {
    TempDataFolder folder;
    const wxString path = folder.Path(YearDatabaseFileName("Quendrix", "2024"));
    // The leading slash makes this a check of the whole file name: "Quendrix" and "2024" give
    // Quendrix2024.db with nothing before it.
    EXPECT_TRUE(path.EndsWith("/Quendrix2024.db"));
    ASSERT_TRUE(CreateYearDatabase(path).ok);

    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    const std::vector<wxString> tables =
        Texts(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    // In creation order, not sorted, so moving a table in the schema fails this as well as adding
    // one. SQLite's own sqlite_sequence would also show up here if a table used AUTOINCREMENT.
    const std::vector<wxString> expectedTables = {"Banks",
                                                  "Budget",
                                                  "Categories",
                                                  "CompositeAccounts",
                                                  "CompositeCategories",
                                                  "CompositeTiers",
                                                  "ComptesCourants",
                                                  "ComptesTitres",
                                                  "ComptesConsolides",
                                                  "DBTerms",
                                                  "Instruments",
                                                  "Mouvements",
                                                  "MouvementsEnAttente",
                                                  "MouvementsTitres",
                                                  "MouvementsType",
                                                  "PresentationReleve",
                                                  "QuickenTransactionCodes",
                                                  "Tiers",
                                                  "TousLesComptes",
                                                  "TypesDeCompte"};
    EXPECT_EQ(tables, expectedTables);
    // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY constraints have a NULL sql
    // and are left out.
    EXPECT_EQ(
        Texts(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
        (std::vector<wxString>{"MouvementsBlankMark", "MouvementsCompteDate", "MouvementsEnAttenteCompteDate",
                               "MouvementsEnAttenteGroupItems", "MouvementsGroupItems"}));

    EXPECT_EQ(
        Texts(db, "SELECT TypeDeCompte FROM TypesDeCompte ORDER BY rowid"),
        (std::vector<wxString>{"Loan", "Checking", "Checking Pro", "Savings", "Life Insurance", "Stocks"}));
    const std::vector<wxString> instruments = Texts(db, "SELECT Instrument FROM Instruments ORDER BY rowid");
    // An ASSERT, because the lines below index into the vector and would read past its end if rows
    // were missing.
    ASSERT_EQ(instruments.size(), 23u);
    EXPECT_EQ(instruments.front(), "Advance");
    EXPECT_EQ(instruments[8], "Deposit Check or Cash");
    EXPECT_EQ(instruments.back(), "Withdrawal");
    // A row of each shape: every account type's flag lands in its own column.
    EXPECT_EQ(
        Texts(db,
              "SELECT Sens || Display || Checking || \"Checking Pro\" || Savings || \"Life Insurance\" || "
              "Stocks || Loan FROM Instruments WHERE Instrument IN ('Transfer received', "
              "'Reimbursement of advance', 'Direct debit', 'Buy') ORDER BY rowid"),
        (std::vector<wxString>{"CYNNNNYN", "DYYYNNNY", "DNNNYNNN", "CYYYYYNY"}));

    // English user: each term is its own translation; the types come first, then the instruments.
    const std::vector<wxString> terms = Texts(db, "SELECT en FROM DBTerms WHERE en = fr ORDER BY rowid");
    // 6 account types and 23 instruments make 29, so the types take positions 0 to 5 and the first
    // instrument stands at 6.
    ASSERT_EQ(terms.size(), 29u);
    EXPECT_EQ(terms[0], "Loan");
    EXPECT_EQ(terms[6], "Advance");
    // The query above counted only terms equal to their translation; the same 29 without that
    // filter shows that no term differs from it.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM DBTerms"), 29);

    // The 17 tables other than the three reference lists must start empty.
    int otherRows = 0;
    for (const wxString& t : tables)
        if (t != "TypesDeCompte" && t != "Instruments" && t != "DBTerms")
            otherRows += db.ExecuteScalar("SELECT COUNT(*) FROM \"" + t + "\"");
    EXPECT_EQ(otherRows, 0);
}

TEST(YearSchema, TermsTakeTheCatalogOfTheUserLanguage) {
    // Has to be in place before CreateYearDatabase runs: the translations are written into DBTerms
    // at that moment, and reading the file later does not translate anything.
    FrenchCatalog french;
    ASSERT_TRUE(french.loaded);
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    ASSERT_TRUE(CreateYearDatabase(path).ok);
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3Statement st = db.PrepareStatement("SELECT fr FROM DBTerms WHERE en = ?");
    for (const auto& [en, fr] : std::vector<std::pair<const char*, const char*>>{
             {"Deposit cash", "Versement d'espèces"}, {"Loan", "Prêt"}, {"Sell", "Vente"}}) {
        st.Bind(1, wxString(en));
        wxSQLite3ResultSet rs = st.ExecuteQuery();
        ASSERT_TRUE(rs.NextRow()) << en;
        EXPECT_EQ(rs.GetAsString(0), wxString::FromUTF8(fr));
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next Bind depends on this.
        st.Reset();
    }
    // The stored names stay English whatever the language.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Instruments WHERE Instrument = 'Deposit cash'"), 1);
}

// A file that already has content makes creation fail with an error text, unlike the zero-length
// file of the last creation test, which is filled.
TEST(YearSchema, AnExistingYearFileIsLeftAsItWas) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    ASSERT_TRUE(CreateYearDatabase(path).ok);
    {
        wxSQLite3Database db;
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Kept')");
    }
    YearCreationResult again = CreateYearDatabase(path);
    EXPECT_FALSE(again.ok);
    EXPECT_FALSE(again.error.empty());
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Tiers WHERE Tier = 'Kept'"), 1);
    // Still 23: the refused call did not add the reference rows a second time.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Instruments"), 23);
}

TEST(YearSchema, AFailedCreationLeavesNoFileBehind) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    // The journal cannot be created where a folder of its name stands, so the transaction fails
    // after the file being made was opened.
    ASSERT_TRUE(wxFileName::Mkdir(FileBeingMadePath(path) + "-journal"));
    YearCreationResult result = CreateYearDatabase(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // Creation works under the name FileBeingMadePath gives, so after a failure neither that name
    // nor the final one may exist.
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_FALSE(wxFileExists(FileBeingMadePath(path)));
}

// A zero-length file does not count as an existing year, so creation goes ahead over it and gives
// the full set of 20 tables.
TEST(YearSchema, AnEmptyFileLeftByAnEarlierFailureIsFilled) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    { wxFile(path, wxFile::write); }
    ASSERT_TRUE(CreateYearDatabase(path).ok);
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 20);
}

} // namespace

namespace {

// What the check of a yearly file finds missing, on files made in the final format and then changed
// as an older program or a damaged file leaves them.
TEST(YearSchema, TheCheckOfAFileNamesEachMissingTableAndColumnOnly) {
    struct Case {
        const char* change; // SQL run on a file in the final format, statements apart by ';'
        std::vector<wxString> missing;
        bool final = true; // with nothing missing: an index of the final format can be lacking
    };
    // A lacking index is never named in the missing list, yet it makes the file not final: the
    // last case expects an empty list together with a false final flag.
    const Case cases[] = {
        {"", {}},
        {"DROP INDEX MouvementsGroupItems;ALTER TABLE Mouvements DROP COLUMN Note",
         {"Mouvements.Note"},
         false},
        {"DROP TABLE MostUsedTiers", {"MostUsedTiers"}},
        // SQLite's names ignore ASCII case: a table stored in other letters is there.
        {"DROP TABLE MostUsedTiers;CREATE TABLE mostusedtiers (Tier TEXT, Count INT)", {}},
        // A column's name is compared as stored.
        {"ALTER TABLE Mouvements RENAME COLUMN Note TO note", {"Mouvements.Note"}},
        // Without the index of group items, each group head of a report would read the whole table.
        {"DROP INDEX MouvementsGroupItems", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TempDataFolder folder;
        const wxString path = folder.Path("Quendrix2024.db");
        wxSQLite3Database db;
        db.Open(path);
        // Tables come before indexes, since an index can only be made on a table that exists.
        for (const YearTable& table : YearTables())
            db.ExecuteUpdate(CreateYearTableSql(table, table.name, true));
        for (const char* index : YearIndexSql())
            db.ExecuteUpdate(index);
        try {
            // The split knows nothing of SQL, so a ';' inside a literal would cut the statement
            // there. Empty pieces are skipped, which lets the first case leave the file unchanged.
            for (const wxString& statement : wxSplit(c.change, ';'))
                if (!statement.empty()) db.ExecuteUpdate(statement);
        } catch (const wxSQLite3Exception& e) {
            // wxSQLite3Exception does not derive from std::exception, so gtest alone would report
            // an unknown exception without SQLite's message.
            FAIL() << e.GetMessage();
        }
        // The first check reads through the open connection; the second takes a path, so the
        // connection is closed in between.
        EXPECT_EQ(MissingYearSchemaParts(db), c.missing);
        db.Close();
        EXPECT_EQ(IsYearFileInFinalFormat(path), c.missing.empty() && c.final);
    }
    TempDataFolder folder;
    const wxString empty = folder.Path("Quendrix2023.db");
    {
        wxSQLite3Database db;
        db.Open(empty);
        // Setting the version makes SQLite write the file's header page, so the file is not zero
        // bytes long and still has no tables.
        db.ExecuteUpdate("PRAGMA user_version = 1");
    }
    EXPECT_FALSE(IsYearFileInFinalFormat(empty)) << "a file without tables";
    EXPECT_FALSE(IsYearFileInFinalFormat(folder.Path("Quendrix2022.db"))) << "no file";
}

} // namespace
