#include "datastore/NextYearSync.h"

#include "common/DatabaseHelpers.h"
#include "datastore/GeneralDatabase.h"
#include "datastore/NextYearCreation.h"
#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

using Rows = std::vector<wxString>;

class NextYearSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateGeneralDatabase(general, folder.Path("Quendrix.db")));
        general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 100");
    }
    // The open year with one account, and the next year created from it as New year/Creation does
    // (`before` adds to the open year what the creation is to find there).
    void MakeYears(const wxString& label, const wxString& nextLabel, int startMonth, int endMonth,
                   const std::function<void()>& before = {}) {
        NextYearCreationInput input;
        input.generalPath = folder.Path("Quendrix.db");
        input.oldLabel = label;
        input.newLabel = nextLabel;
        input.oldPath = folder.Path("Quendrix" + label + ".db");
        input.newPath = folder.Path("Quendrix" + nextLabel + ".db");
        input.startMonth = startMonth;
        input.endMonth = endMonth;
        MakeYearDatabase(input.oldPath);
        year.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(year, "Bank", "Checking", 0, 50000);
        year.ExecuteUpdate("INSERT INTO Categories (Categorie) VALUES ('Food')");
        Pending(1, "2025-02-01", "ported by the creation");
        if (before) before();
        ASSERT_EQ(CreateNextYearDatabase(year, input).outcome, NextYearCreationResult::Outcome::Created);
        nextPath = input.newPath;
        next.Open(nextPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        period = ExercisePeriodOfLabel(label, startMonth, endMonth);
    }
    void Pending(long long ordinal, const wxString& date, const wxString& note,
                 const wxString& account = "Bank") {
        MovementRow row = Movement(ordinal, account, date, 1000, "D", note);
        row.numGrandLivre = "";
        AddMovement(year, MovementTable::Pending, row);
    }
    void Posted(long long ordinal, const wxString& date, const wxString& note,
                const wxString& account = "Bank") {
        MovementRow row = Movement(ordinal, account, date, 2000, "C", note);
        row.rapprochement = "R";
        row.dateValidationRap = "2025-01-20";
        row.numGrandLivre = "7";
        AddMovement(year, MovementTable::Posted, row);
    }
    NextYearSyncResult Sync() { return SyncNextYearDatabase(year, general, nextPath, period); }
    Rows Notes(wxSQLite3Database& d, const char* table) {
        return ColumnTexts(d, wxString("SELECT Note FROM ") + table + " ORDER BY Note");
    }

    TempDataFolder folder;
    wxSQLite3Database general;
    wxSQLite3Database year;
    wxSQLite3Database next;
    wxString nextPath;
    ExercisePeriod period;
};

TEST_F(NextYearSyncTest, WhatTheOpenYearGainedAfterTheCreationReachesTheNextYearOnce) {
    MakeYears("2024", "2025", 1, 12);
    // Entered in the open year after the creation.
    year.ExecuteUpdate("INSERT INTO Instruments (Instrument, Sens, Display, Checking, Loan) "
                       "VALUES ('Standing order', 'D', 'Y', 'Y', 'Y')");
    year.ExecuteUpdate("INSERT INTO Categories (Categorie, ClasseTVA) VALUES ('food', 3)");
    year.ExecuteUpdate("INSERT INTO Tiers (Tier, InfoDivers) VALUES ('O''Brien', 'card 12')");
    year.ExecuteUpdate("INSERT INTO MouvementsType (Tier, Instrument, Categorie, Banque) "
                       "VALUES ('O''Brien', 'Check', 'food', 'Bank of ''Ireland''')");
    year.ExecuteUpdate("INSERT INTO CompositeTiers (CompositeTier) VALUES ('Friends:O''Brien')");
    AddAccount(year, "Compte d'Anne", "Checking", 1, 9999);
    year.ExecuteUpdate("UPDATE ComptesCourants SET NumeroDeCompte = '12''34', Currency = 'USD', "
                       "AuthorizedLimit = 500 WHERE Compte = 'Compte d''Anne'");
    AddAccount(year, "PEA", "Stocks", 2);
    year.ExecuteUpdate("UPDATE ComptesTitres SET DerniereEvaluation = 123 WHERE Compte = 'PEA'");
    // The next year's own changes stay.
    next.ExecuteUpdate("UPDATE ComptesCourants SET Etablissement = 'Other bank' WHERE Compte = 'Bank'");
    next.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Only next year')");
    Pending(2, "2025-03-01", "pending of 2025");
    Pending(3, "2024-12-31", "pending of 2024");
    Posted(4, "2024-12-31", "posted of 2024");
    Posted(5, "2025-01-01", "posted of 2025");
    Posted(6, "2025-01-05", "posted on a new account", "Compte d'Anne");

    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    EXPECT_EQ(
        NextYearSyncMessage(result, "2025"),
        "Base of 2025 was updated\n\nTransactions for 2025 and pending transactions for 2025 were moved to "
        "the base of 2025");
    EXPECT_EQ(ColumnTexts(year, "SELECT COUNT(*) FROM pragma_database_list"), (Rows{"1"}));

    EXPECT_EQ(ColumnTexts(next, "SELECT Sens || Display || Checking || Loan FROM Instruments "
                                "WHERE Instrument = 'Standing order'"),
              (Rows{"DYYY"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT Categorie || ClasseTVA FROM Categories ORDER BY Categorie"),
              (Rows{"Food0", "food3"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT Tier || '|' || IFNULL(InfoDivers, '') FROM Tiers ORDER BY Tier"),
              (Rows{"O'Brien|card 12", "Only next year|"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT Banque FROM MouvementsType"), (Rows{"Bank of 'Ireland'"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT CompositeTier FROM CompositeTiers"), (Rows{"Friends:O'Brien"}));
    EXPECT_EQ(
        ColumnTexts(
            next,
            "SELECT Compte || '|' || SoldeInitial || '|' || SoldeReel || '|' || IFNULL(NumeroDeCompte, '') "
            "|| '|' || Currency || '|' || AuthorizedLimit || '|' || IFNULL(Etablissement, '') "
            "FROM ComptesCourants ORDER BY RANK"),
        (Rows{"Bank|0|N||EUR|0|Other bank", "Compte d'Anne|0|N|12'34|USD|500|"}));
    EXPECT_EQ(
        ColumnTexts(next, "SELECT Compte || '|' || IFNULL(DerniereEvaluation, 'none') FROM ComptesTitres"),
        (Rows{"PEA|none"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT Compte FROM TousLesComptes ORDER BY Rank"),
              (Rows{"Bank", "Compte d'Anne", "PEA"}));

    // Each pending row exactly once; moved rows under new numbers, marks kept, validation date emptied.
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"pending of 2025", "ported by the creation"}));
    EXPECT_EQ(
        ColumnTexts(next, "SELECT Ordinal || '|' || NumGrandLivre FROM MouvementsEnAttente ORDER BY Ordinal"),
        (Rows{"1|", "101|0"}));
    EXPECT_EQ(ColumnTexts(next,
                          "SELECT Ordinal || '|' || Note || '|' || Rapprochement || '|' || NumGrandLivre || "
                          "'|' || DateValidationRap FROM Mouvements ORDER BY Ordinal"),
              (Rows{"102|posted of 2025|R|7|", "103|posted on a new account|R|7|"}));
    EXPECT_EQ(Notes(year, "MouvementsEnAttente"), (Rows{"pending of 2024"}));
    EXPECT_EQ(Notes(year, "Mouvements"), (Rows{"posted of 2024"}));

    const NextYearSyncResult again = Sync();
    EXPECT_EQ(again.outcome, NextYearSyncResult::Outcome::UpToDate) << again.error;
    EXPECT_EQ(NextYearSyncMessage(again, "2025"), "Base of 2025 is up to date");
}

TEST_F(NextYearSyncTest, APendingRowTheNextYearHoldsAlreadyIsNotCopiedAgain) {
    MakeYears("2024", "2025", 1, 12);
    // As an earlier program's creation left it: the same row in both years.
    Pending(1, "2025-02-01", "ported by the creation");
    const NextYearSyncResult result = Sync();
    EXPECT_EQ(result.pendingAlreadyThere, 1);
    EXPECT_EQ(result.pendingMoved, 0);
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"ported by the creation"}));
    EXPECT_TRUE(Notes(year, "MouvementsEnAttente").empty());
    EXPECT_EQ(GetNextOrdinal(general), "101");
}

// Whether the next year holds a pending row is decided by its values, never by a number alone: a
// row of another transaction under the same number moves, and a row the next year holds under
// another number (a year put back from a backup was renumbered) is not copied twice. Two equal rows
// of the open year stand for two transactions when the next year holds one.
TEST_F(NextYearSyncTest, APendingRowIsAlreadyThereByItsValuesNotByItsNumber) {
    MakeYears("2024", "2025", 1, 12);
    next.ExecuteUpdate("UPDATE MouvementsEnAttente SET Ordinal = 60 WHERE Ordinal = 1");
    next.ExecuteUpdate("INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateOperation, Note) "
                       "VALUES (41, 'Bank', '2025-05-01', 'the next year''s own')");
    Pending(1, "2025-02-01", "ported by the creation"); // the same transaction, renumbered since
    Pending(41, "2025-03-01", "another transaction under the same number");
    Pending(42, "2025-04-01", "twice");
    Pending(43, "2025-04-01", "twice");
    {
        // One of the two equal rows is in the next year already.
        wxSQLite3Statement st = next.PrepareStatement(
            "INSERT INTO MouvementsEnAttente (Ordinal, Compte, DateComptabilisation, DateOperation, Instrument, "
            "Tier, DebitCredit, Montant, Categorie, Rapprochement, Note, NumGrandLivre, Nature, NoteDetail) "
            "VALUES (70, 'Bank', '2025-04-01', '2025-04-01', 'Check', 'Grocer', 'D', 1000, 'Food', '', 'twice', '', "
            "'', '')");
        st.ExecuteUpdate();
    }
    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    EXPECT_EQ(result.pendingAlreadyThere, 2);
    EXPECT_EQ(result.pendingMoved, 2);
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"),
              (Rows{"another transaction under the same number", "ported by the creation", "the next year's own",
                    "twice", "twice"}));
    EXPECT_TRUE(Notes(year, "MouvementsEnAttente").empty());
}

// A rent another copy of the folder gave a number the next year holds, of the same account and
// landlord as the next year's row of that number, is another transaction: it moves under a new
// number, and both rents are kept.
TEST_F(NextYearSyncTest, ARowThatSharesOnlyItsNumberWithARowOfTheNextYearIsAnotherTransaction) {
    MakeYears("2024", "2025", 1, 12);
    next.ExecuteUpdate(
        "INSERT INTO MouvementsEnAttente (Ordinal, Compte, Tier, DateOperation, Montant, DebitCredit, "
        "Note) VALUES (3, 'Bank', 'Landlord', '2025-05-01', 70000, 'D', 'the next year''s rent')");
    MovementRow rent = Movement(3, "Bank", "2025-03-01", 65000, "D", "the other copy's rent");
    rent.tier = "Landlord";
    AddMovement(year, MovementTable::Pending, rent);

    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    EXPECT_EQ(result.pendingAlreadyThere, 0);
    EXPECT_EQ(result.pendingMoved, 1);
    EXPECT_EQ(ColumnTexts(next, "SELECT Ordinal || '|' || Montant || '|' || Note FROM MouvementsEnAttente "
                                "ORDER BY Ordinal"),
              (Rows{"1|1000|ported by the creation", "3|70000|the next year's rent",
                    "101|65000|the other copy's rent"}));
    EXPECT_TRUE(Notes(year, "MouvementsEnAttente").empty());
}

// The numbers are taken as one block: each moved row gets the next one in the order the rows move
// (pending rows, then posted ones by account), none twice and none skipped, and the counter stands
// at the last; a pending row the next year holds already takes none.
TEST_F(NextYearSyncTest, MovedRowsTakeConsecutiveNumbersInTheirOrder) {
    MakeYears("2024", "2025", 1, 12);
    AddAccount(year, "Savings", "Savings", 1, 0);
    Pending(20, "2025-03-01", "p1");
    Pending(1, "2025-02-01", "ported by the creation"); // already in the next year
    Pending(21, "2025-04-01", "p2");
    Posted(30, "2025-01-03", "s1", "Savings");
    Posted(31, "2025-01-01", "b1");
    Posted(32, "2024-12-31", "stays");
    Posted(33, "2025-01-02", "b2");
    Posted(34, "2025-01-04", "s2", "Savings");

    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    EXPECT_EQ(result.pendingMoved, 2);
    EXPECT_EQ(result.postedMoved, 4);
    EXPECT_EQ(ColumnTexts(next, "SELECT Ordinal || ' ' || Note FROM MouvementsEnAttente ORDER BY Ordinal"),
              (Rows{"1 ported by the creation", "101 p1", "102 p2"}));
    EXPECT_EQ(ColumnTexts(next, "SELECT Ordinal || ' ' || Note FROM Mouvements ORDER BY Ordinal"),
              (Rows{"103 b1", "104 b2", "105 s1", "106 s2"}));
    EXPECT_EQ(GetNextOrdinal(general), "107");
}

// Each row that leaves is recorded in the year it left, in the year it went to and in the book, in the
// Update's commit: the table and number it left, and those it got with the values it arrived with. A
// row the next year held already (here under another number) is recorded as only removed.
TEST_F(NextYearSyncTest, EachRowThatLeavesIsRecordedAtBothEndsWithWhereItWent) {
    MakeYears("2024", "2025", 1, 12);
    Pending(5, "2025-02-01", "ported by the creation"); // the next year's row 1, under another number
    Pending(20, "2025-03-01", "p1");
    Posted(31, "2025-01-01", "b1");
    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    const char* const records = "SELECT TableName || ' ' || Ordinal || ' ' || YearFrom || '>' || YearTo || ' "
                                "' || IFNULL(ToTable, '?') || "
                                "' ' || IFNULL(ToOrdinal, '-') || ' ' || "
                                "IFNULL(ToValues LIKE '%Compte=''Bank''%' AND ToValues LIKE '%Ordinal=' || "
                                "ToOrdinal || char(31) || '%', '') "
                                "FROM T*able WHERE Ordinal != 1 ORDER BY TableName, Ordinal";
    const auto of = [records](const char* table) {
        wxString sql = records;
        sql.Replace("T*able", table);
        return sql;
    };
    const Rows expected = {"Mouvements 31 2024>2025 Mouvements 102 1", "MouvementsEnAttente 5 2024>2025  - ",
                           "MouvementsEnAttente 20 2024>2025 MouvementsEnAttente 101 1"};
    EXPECT_EQ(ColumnTexts(year, of("MovedRows")), expected);
    EXPECT_EQ(ColumnTexts(next, of("MovedRows")), expected);
    EXPECT_EQ(ColumnTexts(general, of("CarriedRows")), expected);
}

TEST_F(NextYearSyncTest, AFailureInTheMiddleLeavesBothFilesAsTheyWere) {
    MakeYears("2024", "2025", 1, 12);
    year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('New')");
    Pending(2, "2025-03-01", "pending");
    Posted(3, "2025-01-01", "first");
    Posted(4, "2025-01-02", "second");
    // The second posted row is refused once the reference rows, the pending row and the first posted row
    // are written.
    next.ExecuteUpdate("CREATE TRIGGER Refuse BEFORE INSERT ON Mouvements WHEN NEW.Note = 'second' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const wxString yearBefore = DumpDatabase(year), nextBefore = DumpDatabase(next);

    const NextYearSyncResult failed = Sync();
    EXPECT_EQ(failed.outcome, NextYearSyncResult::Outcome::Failed);
    EXPECT_TRUE(failed.error.Contains("refused"));
    EXPECT_EQ(DumpDatabase(year), yearBefore);
    EXPECT_EQ(DumpDatabase(next), nextBefore);
    const wxString message = NextYearSyncMessage(failed, "2025");
    EXPECT_TRUE(message.StartsWith("Sync error 2\n\n")) << message;
    EXPECT_TRUE(message.Contains("no transaction was moved or lost")) << message;
    EXPECT_FALSE(message.Contains("up to date"));

    // The counter giving no number stops it the same way.
    next.ExecuteUpdate("DROP TRIGGER Refuse");
    general.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 2147483647");
    EXPECT_EQ(Sync().outcome, NextYearSyncResult::Outcome::Failed);
    EXPECT_EQ(DumpDatabase(year), yearBefore);
    EXPECT_EQ(DumpDatabase(next), nextBefore);
}

TEST_F(NextYearSyncTest, AMissingNextYearIsNeitherCreatedNorReportedUpToDate) {
    MakeYears("2024", "2025", 1, 12);
    next.Close();
    ASSERT_TRUE(wxRemoveFile(nextPath));
    const NextYearSyncResult result = Sync();
    EXPECT_EQ(result.outcome, NextYearSyncResult::Outcome::Failed);
    EXPECT_TRUE(result.setupFailed);
    EXPECT_FALSE(wxFileExists(nextPath));
    EXPECT_TRUE(NextYearSyncMessage(result, "2025").StartsWith("Sync error 1"));
    EXPECT_EQ(Notes(year, "MouvementsEnAttente"), Rows{});
}

TEST_F(NextYearSyncTest, ASplitFiscalYearKeepsItsJanuaryToAugustRows) {
    MakeYears("2023-2024", "2024-2025", 9, 8);
    Pending(2, "2024-03-01", "pending in March");
    Pending(3, "2024-09-01", "pending in September");
    Posted(4, "2024-08-31", "posted in August");
    Posted(5, "2024-09-01", "posted in September");
    const NextYearSyncResult result = Sync();
    ASSERT_EQ(result.outcome, NextYearSyncResult::Outcome::Updated) << result.error;
    EXPECT_EQ(Notes(year, "MouvementsEnAttente"), (Rows{"pending in March"}));
    EXPECT_EQ(Notes(year, "Mouvements"), (Rows{"posted in August"}));
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"pending in September", "ported by the creation"}));
    EXPECT_EQ(Notes(next, "Mouvements"), (Rows{"posted in September"}));
    EXPECT_EQ(
        NextYearSyncMessage(result, "2024-2025"),
        "Base of 2024-2025 was updated\n\nTransactions for 2024-2025 and pending transactions for 2024-2025 "
        "were moved to the base of 2024-2025");
}

} // namespace
