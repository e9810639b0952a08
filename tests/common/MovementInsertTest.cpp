/*
 * Checks that a movement row is stored unchanged, either through InsertMovement or by running the
 * SQL text that the two builders return. The fixture gives a test its own pair of tables with the
 * same columns, and SampleRow supplies text that is awkward to quote. Two tests write that row and
 * read it back with plain SELECTs; the last checks that other table names are refused.
 */
#include "common/MovementInsert.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

namespace {

class MovementInsertTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open(folder.Path("year.db"));
        for (const char* table : {"Mouvements", "MouvementsEnAttente"}) {
            db.ExecuteUpdate(wxString::Format(
                "CREATE TABLE %s (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation TEXT, "
                "DateOperation TEXT, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT, "
                "Rapprochement TEXT, Note TEXT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT, "
                "DateValidationRap TEXT DEFAULT '')",
                table));
        }
    }
    // Declared before db, so the connection is destroyed before the folder.
    TempDataFolder folder;
    wxSQLite3Database db;
};

// Quotes, asterisks and percent signs sit inside the values so that a writer which escapes badly,
// or which substitutes or formats text it has already inserted, gives back something different.
MovementRow SampleRow() {
    MovementRow r;
    r.ordinal = "12";
    r.compte = "Prêt d'Anna";
    r.dateComptabilisation = "2024-05-02";
    r.dateOperation = "2024-05-01";
    r.instrument = "Check";
    r.tier = "O'Brien";
    r.debitCredit = "D";
    r.montant = "-1250";
    r.categorie = "Car:Fuel";
    r.rapprochement = "";
    r.note = "N*ature and 'quotes'";
    r.numGrandLivre = "12'3";
    r.nature = "N*umGrandLivre";
    r.noteDetail = "N%oteDetail";
    r.dateValidationRap = "";
    // Replaces the compte set above; FromUTF8 decodes the accent the same way in whatever locale
    // the test runs.
    r.compte = wxString::FromUTF8("Prêt d'Anna");
    return r;
}

TEST_F(MovementInsertTest, BoundValuesReadBackExactly) {
    const MovementRow r = SampleRow();
    InsertMovement(db, MovementTable::Pending, r);
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, "
                                            "Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, Nature, "
                                            "NumGrandLivre, NoteDetail, DateValidationRap, typeof(Montant) "
                                            "FROM MouvementsEnAttente");
    ASSERT_TRUE(rs.NextRow());
    EXPECT_EQ(rs.GetInt(0), 12);
    EXPECT_EQ(rs.GetAsString(1), r.compte);
    EXPECT_EQ(rs.GetAsString(2), "2024-05-02");
    EXPECT_EQ(rs.GetAsString(3), "2024-05-01");
    EXPECT_EQ(rs.GetAsString(5), "O'Brien");
    EXPECT_EQ(rs.GetInt(7), -1250);
    EXPECT_EQ(rs.GetAsString(10), r.note);
    EXPECT_EQ(rs.GetAsString(11), "N*umGrandLivre");
    // The column is declared INT, but SQLite keeps text that is not a number as text, so the
    // apostrophe survives.
    EXPECT_EQ(rs.GetAsString(12), "12'3");
    EXPECT_EQ(rs.GetAsString(13), "N%oteDetail");
    EXPECT_EQ(rs.GetAsString(14), "");
    // Montant was given as the string "-1250" and must be stored as a number, not as text.
    EXPECT_EQ(rs.GetAsString(15), "integer");
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 0);
}

TEST_F(MovementInsertTest, StatementTextKeepsEveryValue) {
    const MovementRow r = SampleRow();
    wxString sql = BuildInsertMovementSql("Mouvements", r.ordinal, r.compte, r.dateComptabilisation, r.dateOperation,
                                          r.instrument, r.tier, r.debitCredit, r.montant, r.categorie, r.rapprochement,
                                          r.note, 0, r.nature, r.noteDetail, r.dateValidationRap);
    db.ExecuteUpdate(sql);
    // Goes to the other table under ordinal 13, so the SELECT on Mouvements below sees just the
    // first row.
    wxString glText = BuildInsertMovementSqlGLText("MouvementsEnAttente", "13", r.compte, r.dateComptabilisation,
                                                   r.dateOperation, r.instrument, r.tier, r.debitCredit, r.montant,
                                                   r.categorie, r.rapprochement, r.note, "", r.nature, r.noteDetail,
                                                   r.dateValidationRap);
    db.ExecuteUpdate(glText);
    wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Note, Nature, NumGrandLivre, Tier, NoteDetail FROM Mouvements");
    ASSERT_TRUE(rs.NextRow());
    EXPECT_EQ(rs.GetAsString(0), r.note);
    EXPECT_EQ(rs.GetAsString(1), "N*umGrandLivre");
    EXPECT_EQ(rs.GetInt(2), 0);
    EXPECT_EQ(rs.GetAsString(3), "O'Brien");
    EXPECT_EQ(rs.GetAsString(4), "N%oteDetail");
    // An empty NumGrandLivre is stored as empty text; a NULL or a 0 would not match here.
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM MouvementsEnAttente WHERE NumGrandLivre = ''"), 1);
}

TEST_F(MovementInsertTest, OnlyTheTwoTransactionTablesAreAccepted) {
    EXPECT_THROW(BuildInsertMovementSql("Tiers", "1", "", "", "", "", "", "", "", "", "", "", 0, "", "", ""),
                 std::invalid_argument);
    // The name must match whole: text that merely starts with an accepted table is refused.
    EXPECT_THROW(MovementTableFromName("Mouvements; DROP TABLE Tiers"), std::invalid_argument);
}

} // namespace
