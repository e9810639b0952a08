#include "common/DatabaseHelpers.h"

#include "common/MovementInsert.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>
#include <sqlite3.h>

namespace {

class DatabaseHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(folder.Path("t.db"));
        db.ExecuteUpdate("CREATE TABLE Ordinals (Ordinal INTEGER)");
        db.ExecuteUpdate("INSERT INTO Ordinals VALUES (0)");
        db.ExecuteUpdate("CREATE TABLE Instruments (Instrument TEXT, Sens TEXT)");
        for (const char* table : {"Mouvements", "MouvementsEnAttente"})
            db.ExecuteUpdate(wxString::Format(
                "CREATE TABLE %s (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation TEXT, "
                "DateOperation TEXT, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie "
                "TEXT, "
                "Rapprochement TEXT, Note TEXT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT, "
                "DateValidationRap TEXT DEFAULT '')",
                table));
    }
    void AddRow(MovementTable table, const wxString& ordinal, const wxString& date) {
        MovementRow r;
        r.ordinal = ordinal;
        r.compte = "Compte";
        r.dateOperation = date;
        r.dateComptabilisation = date;
        r.instrument = "Check";
        r.tier = "Tier";
        r.debitCredit = "D";
        r.montant = "-100";
        r.categorie = "Food";
        r.rapprochement = "R";
        r.note = "n";
        r.numGrandLivre = "7";
        r.nature = "X";
        r.noteDetail = "d";
        r.dateValidationRap = "2024-01-02";
        InsertMovement(db, table, r);
    }
    // Every column of one row as "type:value", in table order.
    std::vector<wxString> RowValues(const char* table, int ordinal) {
        wxSQLite3ResultSet rs = db.ExecuteQuery(
            wxString::Format("SELECT %s FROM %s WHERE Ordinal = %d", kMovementColumns, table, ordinal));
        std::vector<wxString> values;
        if (!rs.NextRow()) return values;
        for (int i = 0; i < rs.GetColumnCount(); ++i)
            values.push_back(wxString::Format("%d:", rs.GetColumnType(i)) + rs.GetAsString(i));
        return values;
    }
    int Count(const char* table) {
        return db.ExecuteScalar(wxString::Format("SELECT COUNT(*) FROM %s", table));
    }
    TempDataFolder folder;
    wxSQLite3Database db;
};

// The quick reading of a column's text gives what the general one gives, whatever is stored.
TEST_F(DatabaseHelpersTest, ColumnTextMatchesTheGeneralConversion) {
    db.ExecuteUpdate("CREATE TABLE T (Id INTEGER PRIMARY KEY, V)");
    wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO T (V) VALUES (?)");
    const wxString texts[] = {
        "Boulangerie Martin", "", L"Caf\u00e9 de l'\u00c9toile", L"\u20ac 12", L"a\U0001F600b",
        wxString(300, 'x')};
    for (const wxString& text : texts) {
        insert.Bind(1, text);
        insert.ExecuteUpdate();
        insert.Reset();
    }
    // Besides NULL, numbers, an embedded NUL and a blob: every malformed UTF-8 the quick reading must
    // leave to the general one (a lone continuation byte, a lead byte no character starts with,
    // overlong forms, a surrogate, a character beyond U+10FFFF, sequences cut short at the end or
    // by a plain byte), and the longest well-formed forms at the very end of a text.
    db.ExecuteUpdate("INSERT INTO T (V) VALUES (NULL), (42), (-1.5), (CAST(x'41004200' AS TEXT)), "
                     "(CAST(x'41ff42' AS TEXT)), (x'414243'), (CAST(x'418042' AS TEXT)), (CAST(x'41f5808080' AS TEXT)), "
                     "(CAST(x'c0af' AS TEXT)), (CAST(x'e080af' AS TEXT)), (CAST(x'f08080af' AS TEXT)), "
                     "(CAST(x'eda080' AS TEXT)), (CAST(x'f4908080' AS TEXT)), (CAST(x'41c3' AS TEXT)), "
                     "(CAST(x'41e282' AS TEXT)), (CAST(x'c341' AS TEXT)), (CAST(x'41efbfbd' AS TEXT)), "
                     "(CAST(x'41f48fbfbf' AS TEXT)), (CAST(x'c280' AS TEXT))");
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT V FROM T ORDER BY Id");
    int rows = 0;
    while (rs.NextRow()) {
        ++rows;
        SCOPED_TRACE(rows);
        EXPECT_EQ(ColumnText(rs, 0), rs.GetString(0, wxString()));
        // Written into a field that held a text already: the column's text replaces it.
        wxString field = "earlier text";
        ColumnTextInto(rs, 0, field);
        EXPECT_EQ(field, rs.GetString(0, wxString()));
    }
    EXPECT_EQ(rows, 25);
    wxSQLite3ResultSet first = db.ExecuteQuery("SELECT V FROM T ORDER BY Id LIMIT 6");
    for (const wxString& text : texts) {
        ASSERT_TRUE(first.NextRow());
        EXPECT_EQ(ColumnText(first, 0), text);
    }
}

// The statement behind a result is the one running with its text; when that is not one statement
// only, none is given and the caller keeps to the result set.
TEST_F(DatabaseHelpersTest, TheRunningStatementOfAResultIsFoundOnlyWhenItIsTheOnlyOne) {
    db.ExecuteUpdate("INSERT INTO Instruments VALUES ('Check', 'D'), ('Card', 'D')");
    const wxString sql = "SELECT Instrument FROM Instruments ORDER BY Instrument";
    wxSQLite3Statement first = db.PrepareStatement(sql);
    wxSQLite3ResultSet rows = first.ExecuteQuery();
    ASSERT_TRUE(rows.NextRow());
    wxSQLite3Statement other = db.PrepareStatement("SELECT Sens FROM Instruments");
    wxSQLite3ResultSet otherRows = other.ExecuteQuery(); // running, another text
    sqlite3_stmt* found = RunningStatement(db, rows);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(found, 0)), "Card");
    ASSERT_TRUE(rows.NextRow());
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(found, 0)), "Check");

    // The same text running twice: which one is the result's is not known.
    wxSQLite3Statement second = db.PrepareStatement(sql);
    wxSQLite3ResultSet secondRows = second.ExecuteQuery();
    ASSERT_TRUE(secondRows.NextRow());
    EXPECT_EQ(RunningStatement(db, rows), nullptr);
    secondRows.Finalize();
    EXPECT_EQ(RunningStatement(db, rows), found);
    // Past its last row the statement no longer runs.
    EXPECT_FALSE(rows.NextRow());
    EXPECT_EQ(RunningStatement(db, rows), nullptr);
}

TEST_F(DatabaseHelpersTest, OrdinalsCountUpAndSurviveAMissingRow) {
    EXPECT_EQ(GetNextOrdinal(db), "1");
    EXPECT_EQ(GetNextOrdinal(db), "2");
    EXPECT_EQ(db.ExecuteScalar("SELECT Ordinal FROM Ordinals"), 2);
    db.ExecuteUpdate("DELETE FROM Ordinals");
    EXPECT_EQ(GetNextOrdinal(db), "1");
    EXPECT_EQ(GetNextOrdinal(db), "2");
    db.ExecuteUpdate("DROP TABLE Ordinals");
    EXPECT_EQ(GetNextOrdinal(db), "-1");
    EXPECT_FALSE(db.GetAutoCommit() == false);
}

TEST_F(DatabaseHelpersTest, InstrumentDirectionIsBound) {
    db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO Instruments VALUES ('Chèque d''un client', 'C')"));
    EXPECT_EQ(GetInstrumentSens(db, wxString::FromUTF8("Chèque d'un client")), "C");
    EXPECT_EQ(GetInstrumentSens(db, "Unknown"), "");
}

TEST_F(DatabaseHelpersTest, ColumnAndTableExistence) {
    EXPECT_TRUE(ColumnExists(db, "Instruments", "Sens"));
    EXPECT_FALSE(ColumnExists(db, "Instruments", "sens"));
    EXPECT_FALSE(ColumnExists(db, "NoSuchTable", "Sens"));
    EXPECT_TRUE(TableExists(db, "Ordinals"));
    EXPECT_TRUE(TableExists(db, "ORDINALS"));
    EXPECT_FALSE(TableExists(db, "Ordinal"));
    EXPECT_FALSE(TableExists(db, "ordinals'"));
}

TEST_F(DatabaseHelpersTest, MoveKeepsEveryColumnAndIsAllOrNothing) {
    AddRow(MovementTable::Posted, "1", "2024-05-10");
    AddRow(MovementTable::Posted, "2", "2024-05-20");
    AddRow(MovementTable::Pending, "3", "2024-06-01");

    const std::vector<wxString> before = RowValues("Mouvements", 2);
    EXPECT_FALSE(MoveTransactionsBetweenTables(db, {}, "MouvementsEnAttente", "Mouvements").failed);
    EXPECT_FALSE(MoveTransactionsBetweenTables(db, {"2", "99"}, "MouvementsEnAttente", "Mouvements").failed);
    EXPECT_EQ(Count("Mouvements"), 1);
    EXPECT_EQ(Count("MouvementsEnAttente"), 2);
    // All fifteen columns, number included, arrive unchanged (value and storage class).
    const std::vector<wxString> after = RowValues("MouvementsEnAttente", 2);
    ASSERT_EQ(after.size(), 15u);
    EXPECT_EQ(after, before);

    // Ordinal 3 is pending already and also posted: the duplicate key rolls the whole list back.
    AddRow(MovementTable::Posted, "3", "2024-06-01");
    MoveResult r = MoveTransactionsBetweenTables(db, {"1", "3"}, "MouvementsEnAttente", "Mouvements");
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Count("Mouvements"), 2);
    EXPECT_EQ(Count("MouvementsEnAttente"), 2);
}

TEST_F(DatabaseHelpersTest, ACommitThatFailsIsReportedNotTakenForDone) {
    // A deferred key is checked only at the commit, so every commit that touches the counter or the
    // posted rows fails.
    db.ExecuteUpdate("PRAGMA foreign_keys = ON");
    db.ExecuteUpdate("CREATE TABLE Parent (Id INTEGER PRIMARY KEY)");
    db.ExecuteUpdate(
        "CREATE TABLE Orphans (ParentId INT REFERENCES Parent(Id) DEFERRABLE INITIALLY DEFERRED)");
    db.ExecuteUpdate(
        "CREATE TRIGGER OnCounter AFTER UPDATE ON Ordinals BEGIN INSERT INTO Orphans VALUES (1); END");
    db.ExecuteUpdate(
        "CREATE TRIGGER OnMove AFTER DELETE ON Mouvements BEGIN INSERT INTO Orphans VALUES (1); END");
    AddRow(MovementTable::Posted, "1", "2024-05-10");

    EXPECT_EQ(GetNextOrdinal(db), "-1");
    EXPECT_EQ(db.ExecuteScalar("SELECT Ordinal FROM Ordinals"), 0);
    EXPECT_TRUE(MoveTransactionsBetweenTables(db, {"1"}, "MouvementsEnAttente", "Mouvements").failed);
    EXPECT_EQ(Count("Mouvements"), 1);
    EXPECT_EQ(Count("MouvementsEnAttente"), 0);
    EXPECT_TRUE(db.GetAutoCommit());
}

} // namespace
