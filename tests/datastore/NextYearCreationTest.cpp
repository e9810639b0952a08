#include "datastore/NextYearCreation.h"

#include "common/DatabaseHelpers.h"
#include "common/SqliteHandle.h"
#include "common/WriteTransaction.h"

#include "tests/support/SqlFixture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"
#include "tests/support/YearFixture.h"

#include "datastore/GeneralDatabase.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/OtherProcess.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace {

using Rows = std::vector<wxString>;

class NextYearCreationTest : public ::testing::Test {
protected:
    // The open year's file with accounts, reference rows, and transactions of both years.
    void MakeOpenYear(const wxString& label) {
        input.oldLabel = label;
        input.oldPath = folder.Path("Quendrix" + label + ".db");
        MakeYearDatabase(input.oldPath);
        db.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        AddAccount(db, "Bank", "Checking", 0, 50000);
        AddAccount(db, "Pro d'Anne", "Checking Pro", 1, 1000);
        AddAccount(db, "Livret", "Savings", 2, 777);
        AddAccount(db, "PEA", "Stocks", 3);
        db.ExecuteUpdate("UPDATE ComptesCourants SET SoldeReel = 'Y'");
        db.ExecuteUpdate("INSERT INTO Categories (Categorie, ClasseTVA) VALUES ('Food', 2)");
        db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Grocer')");
        db.ExecuteUpdate(
            "INSERT INTO MouvementsType (Tier, Instrument, Categorie) VALUES ('Grocer', 'Check', 'Food')");
        db.ExecuteUpdate("INSERT INTO CompositeTiers (CompositeTier) VALUES ('Shops:Grocer')");
        db.ExecuteUpdate("INSERT INTO Budget (Categorie, Montant, DebitCredit) VALUES ('Food', 3000, 'D')");
    }
    void Pending(long long ordinal, const wxString& date) {
        AddMovement(db, MovementTable::Pending, Movement(ordinal, "Bank", date, 1000, "D", date));
    }
    void Posted(long long ordinal, const wxString& date) {
        AddMovement(db, MovementTable::Posted, Movement(ordinal, "Bank", date, 1000, "D", date));
    }
    Rows Notes(wxSQLite3Database& d, const char* table) {
        return ColumnTexts(d, wxString("SELECT Ordinal || ' ' || Note FROM ") + table + " ORDER BY Ordinal");
    }
    // The opening's finishing of a creation, with the general base of the folder (made with those
    // fiscal months when missing), given every "*.db" file of the folder.
    void Finish(int startMonth = 1, int endMonth = 12) {
        const wxString path = folder.Path("Quendrix.db");
        if (!wxFileExists(path)) MakeGeneralDatabaseFile(path, startMonth, endMonth);
        wxSQLite3Database general;
        general.Open(path, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        FinishInterruptedNextYearCreation(folder.Root(), ListDatabaseFiles(folder.Root()), general);
    }
    Rows ShareDates(wxSQLite3Database& d) {
        return ColumnTexts(d, "SELECT DateOperation FROM MouvementsTitres ORDER BY DateOperation");
    }

    TempDataFolder folder;
    wxSQLite3Database db;
    NextYearCreationInput input;
};

TEST_F(NextYearCreationTest, TheNewYearGetsTheListsAndNextYearsRowsWhichLeaveTheOldYear) {
    MakeOpenYear("2024");
    Posted(1, "2024-06-01");
    Posted(2, "2025-01-02");
    Pending(3, "2024-12-31");
    Pending(4, "2025-01-01");
    Pending(5, "2025-03-01");
    AddShareOperation(db, 6, "PEA", "2024-12-31", "Buy", "ORANGE", 10, 1000, 0);
    AddShareOperation(db, 7, "PEA", "2025-01-01", "Buy", "ORANGE", 5, 1000, 0);
    input.newLabel = "2025";
    input.newPath = folder.Path("Quendrix2025.db");
    // What an interrupted creation left under the private name does not stop the next one.
    ASSERT_TRUE(wxFile().Create(input.newPath + ".creating"));

    const NextYearCreationResult result = CreateNextYearDatabase(db, input);
    ASSERT_EQ(result.outcome, NextYearCreationResult::Outcome::Created) << result.error;
    EXPECT_FALSE(wxFileExists(input.newPath + ".creating"));
    EXPECT_EQ(result.pendingPorted, 2);
    EXPECT_EQ(result.shareOperationsPorted, 1);
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM pragma_database_list"), (Rows{"1"}));

    wxSQLite3Database next;
    next.Open(input.newPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_TRUE(Notes(next, "Mouvements").empty());
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"4 2025-01-01", "5 2025-03-01"}));
    EXPECT_EQ(ShareDates(next), (Rows{"2025-01-01"}));
    EXPECT_EQ(ColumnTexts(next,
                          "SELECT Compte || ' ' || SoldeInitial || ' ' || SoldeReel FROM ComptesCourants "
                          "ORDER BY RANK"),
              (Rows{"Bank 0 N", "Pro d'Anne 0 N", "Livret 777 Y"}));
    for (const char* sql : {"SELECT Compte || Type || Rank FROM TousLesComptes ORDER BY Rank",
                            "SELECT Compte FROM ComptesTitres",
                            "SELECT Categorie || ClasseTVA FROM Categories", "SELECT Tier FROM Tiers",
                            "SELECT Tier FROM MouvementsType", "SELECT CompositeTier FROM CompositeTiers",
                            "SELECT Categorie || Montant FROM Budget", "SELECT COUNT(*) FROM Instruments"})
        EXPECT_EQ(ColumnTexts(next, sql), ColumnTexts(db, sql)) << sql;

    EXPECT_EQ(Notes(db, "Mouvements"), (Rows{"1 2024-06-01", "2 2025-01-02"}));
    EXPECT_EQ(Notes(db, "MouvementsEnAttente"), (Rows{"3 2024-12-31"}));
    EXPECT_EQ(ShareDates(db), (Rows{"2024-12-31"}));

    EXPECT_EQ(
        NextYearCreationReport("2024", "2025", "Quendrix2025.db"),
        "A new base - Quendrix2025.db - was created\nwith the same accounts, third parties, payment "
        "instruments and categories used in 2024.\n\nPending transactions (generated through the 'Repeat' "
        "mechanism) were ported to the new base.\n\nThe initial balances of accounts in 2025 were set to "
        "0.\n\nMenu entry 'Generation of initial balances' will set the initial balances of 2025 to the "
        "closing balances of 2024 when all the transactions of 2024 are reconciled.");

    // Created once: a second creation touches nothing.
    const wxString oldBefore = DumpDatabase(db), nextBefore = DumpDatabase(next);
    EXPECT_EQ(CreateNextYearDatabase(db, input).outcome, NextYearCreationResult::Outcome::AlreadyExists);
    EXPECT_EQ(DumpDatabase(db), oldBefore);
    EXPECT_EQ(DumpDatabase(next), nextBefore);
}

// The old year keeps the write lock Creation takes while the new year is copied from it, and while the
// rows that moved leave it: a row another program wrote meanwhile would be in neither the copy nor
// the rows the old year gives up, or the old year's journal rolled back under Creation.
TEST_F(NextYearCreationTest, TheOldYearStaysLockedWhileItIsCopiedAndWhileItsRowsLeave) {
    MakeOpenYear("2024");
    Posted(1, "2024-06-01");
    Pending(2, "2025-02-01");
    input.newLabel = "2025";
    input.newPath = folder.Path("Quendrix2025.db");
    struct Watch {
        sqlite3* handle;
        wxString oldPath;
        std::vector<std::pair<std::string, int>> tries; // statement, what another program's write got
    } watch{SqliteHandle::Of(db), input.oldPath, {}};
    // Another program tries to write the old year as each statement of Creation's transactions that
    // copies or takes out rows begins.
    sqlite3_trace_v2(
        watch.handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) {
            auto* w = static_cast<Watch*>(context);
            const std::string sql = static_cast<const char*>(text);
            if (sqlite3_get_autocommit(w->handle) ||
                (sql.rfind("INSERT", 0) != 0 && sql.rfind("DELETE", 0) != 0))
                return 0;
            w->tries.emplace_back(
                sql.substr(0, 40),
                RunInOtherProcess(w->oldPath,
                                  "BEGIN IMMEDIATE; INSERT INTO Tiers (Tier) VALUES ('Other'); COMMIT")
                    .code);
            return 0;
        },
        &watch);
    const NextYearCreationResult result = CreateNextYearDatabase(db, input);
    sqlite3_trace_v2(watch.handle, 0, nullptr, nullptr);
    ASSERT_EQ(result.outcome, NextYearCreationResult::Outcome::Created) << result.error;
    ASSERT_FALSE(watch.tries.empty());
    EXPECT_TRUE(std::any_of(watch.tries.begin(), watch.tries.end(),
                            [](const auto& t) { return t.first.rfind("DELETE", 0) == 0; }))
        << "the rows that moved left the old year";
    for (const auto& [sql, code] : watch.tries)
        EXPECT_EQ(code, SQLITE_BUSY) << "another program wrote the old year during " << sql;
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM Tiers WHERE Tier = 'Other'"), (Rows{"0"}));
    EXPECT_EQ(Notes(db, "MouvementsEnAttente"), Rows{});
}

TEST_F(NextYearCreationTest, ASplitFiscalYearKeepsItsOwnMonthsAndSharesSplitOnFirstJanuary) {
    MakeOpenYear("2023-2024");
    Pending(1, "2024-03-01");
    Pending(2, "2024-08-31");
    Pending(3, "2024-09-01");
    AddShareOperation(db, 4, "PEA", "2023-12-31", "Buy", "ORANGE", 10, 1000, 0);
    AddShareOperation(db, 5, "PEA", "2024-03-01", "Buy", "ORANGE", 5, 1000, 0);
    db.Close();
    input.newLabel = "2024-2025";
    input.newPath = folder.Path("Quendrix2024-2025.db");
    input.startMonth = 9;
    input.endMonth = 8;

    // As the opening of the data does it: from the file, with no connection open on it.
    const NextYearCreationResult result = CreateNextYearDatabase(input);
    ASSERT_EQ(result.outcome, NextYearCreationResult::Outcome::Created) << result.error;
    wxSQLite3Database next;
    next.Open(input.newPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    db.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"3 2024-09-01"}));
    EXPECT_EQ(Notes(db, "MouvementsEnAttente"), (Rows{"1 2024-03-01", "2 2024-08-31"}));
    EXPECT_EQ(ShareDates(next), (Rows{"2024-03-01"}));
    EXPECT_EQ(ShareDates(db), (Rows{"2023-12-31"}));
}

TEST_F(NextYearCreationTest, AFailureRemovesTheCopyAndLeavesTheOldYearAsItWas) {
    MakeOpenYear("2024");
    Pending(1, "2025-01-01");
    AddShareOperation(db, 2, "PEA", "2024-12-31", "Buy", "ORANGE", 10, 1000, 0);
    AddShareOperation(db, 3, "PEA", "2025-01-02", "Buy", "ORANGE", 10, 1000, 0);
    // The old file refuses to give up its share operation of 2025, after the pending row and the
    // share operation were written into the new file in the same transaction.
    db.ExecuteUpdate(
        "CREATE TRIGGER Refuse BEFORE DELETE ON MouvementsTitres BEGIN SELECT RAISE(ABORT, 'refused'); END");
    input.newLabel = "2025";
    input.newPath = folder.Path("Quendrix2025.db");
    const wxString before = DumpDatabase(db);

    const NextYearCreationResult result = CreateNextYearDatabase(db, input);
    EXPECT_EQ(result.outcome, NextYearCreationResult::Outcome::Failed);
    EXPECT_TRUE(result.error.Contains("refused"));
    for (const char* suffix : {"", "-journal", ".creating", ".creating-journal"})
        EXPECT_FALSE(wxFileExists(input.newPath + suffix)) << suffix;
    EXPECT_EQ(DumpDatabase(db), before);
    EXPECT_TRUE(db.GetAutoCommit());
    EXPECT_EQ(ColumnTexts(db, "SELECT COUNT(*) FROM pragma_database_list"), (Rows{"1"}));
}

// The program killed at a step of the creation: the next opening finishes it or forgets it.
TEST_F(NextYearCreationTest, ACreationKilledAtAnyStepEndsWholeOrUndoneAtTheNextOpening) {
    struct Case {
        const char* step; // the creation stops right after it
        bool created;     // the new year's file is in place
    } cases[] = {{"built", false}, {"renamed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (db.IsOpen()) db.Close();
        for (const char* label : {"", "2024", "2025"})
            for (const char* suffix : {"", ".creating"})
                wxRemoveFile(folder.Path(wxString("Quendrix") + label + ".db" + suffix));
        // The rows carried under their numbers are recorded in the general base with the carry.
        MakeGeneralDatabaseFile(folder.Path("Quendrix.db"), 1, 12);
        input.generalPath = folder.Path("Quendrix.db");
        const auto carried = [this] {
            wxSQLite3Database general;
            general.Open(folder.Path("Quendrix.db"), wxEmptyString, WXSQLITE_OPEN_READONLY);
            if (!TableExists(general, "CarriedRows")) return Rows{};
            return ColumnTexts(general,
                               "SELECT TableName || ' ' || Ordinal || ' ' || YearFrom || ' ' || YearTo "
                               "FROM CarriedRows ORDER BY Ordinal");
        };
        const Rows recorded = {"MouvementsEnAttente 2 2024 2025", "MouvementsEnAttente 3 2024 2025",
                               "MouvementsTitres 4 2024 2025"};
        MakeOpenYear("2024");
        Pending(1, "2024-12-31");
        Pending(2, "2025-01-01");
        Pending(3, "2025-02-01");
        AddShareOperation(db, 4, "PEA", "2025-01-03", "Buy", "ORANGE", 10, 1000, 0);
        db.Close();
        input.newLabel = "2025";
        input.newPath = folder.Path("Quendrix2025.db");

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NextYearCreationInput killed = input;
            const char* step = c.step;
            killed.afterStep = [step](const char* done) {
                if (std::strcmp(done, step) == 0) _exit(0);
            };
            CreateNextYearDatabase(killed);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not stopped at the step";
        ASSERT_EQ(wxFileExists(input.newPath), c.created);

        Finish();
        EXPECT_FALSE(wxFileExists(input.newPath + ".creating"));
        db.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        if (c.created) {
            // Every row the new year received has left the old one, and no other.
            wxSQLite3Database next;
            next.Open(input.newPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(Notes(next, "MouvementsEnAttente"), (Rows{"2 2025-01-01", "3 2025-02-01"}));
            EXPECT_EQ(ShareDates(next), (Rows{"2025-01-03"}));
            EXPECT_EQ(Notes(db, "MouvementsEnAttente"), (Rows{"1 2024-12-31"}));
            EXPECT_TRUE(ShareDates(db).empty());
            EXPECT_EQ(carried(), recorded);
        } else {
            // Nothing happened: the old year keeps everything and a creation can run again.
            EXPECT_EQ(Notes(db, "MouvementsEnAttente"), (Rows{"1 2024-12-31", "2 2025-01-01", "3 2025-02-01"}));
            EXPECT_EQ(ShareDates(db), (Rows{"2025-01-03"}));
            EXPECT_EQ(carried(), Rows{});
            EXPECT_EQ(CreateNextYearDatabase(db, input).outcome, NextYearCreationResult::Outcome::Created);
            EXPECT_EQ(carried(), recorded);
        }
        // A second opening finds nothing left to do.
        const wxString before = DumpDatabase(db);
        Finish();
        EXPECT_EQ(DumpDatabase(db), before);
    }
}

// A yearly file copied by hand under the next year's name is no creation: the year before keeps
// every row dated before the cuts a creation uses, under a calendar or a split fiscal year.
TEST_F(NextYearCreationTest, AYearCopiedUnderTheNextYearsNameTakesNothingFromTheYearBefore) {
    struct Case {
        int startMonth, endMonth;
        const char *oldLabel, *newLabel;
        const char *lastDayBefore, *firstDayAfter; // of the pending rows' cut
        const char *shareBefore, *shareAfter;
    } cases[] = {{1, 12, "2024", "2025", "2024-12-31", "2025-01-01", "2024-12-31", "2025-01-01"},
                 {9, 8, "2023-2024", "2024-2025", "2024-08-31", "2024-09-01", "2023-12-31", "2024-01-01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldLabel);
        if (db.IsOpen()) db.Close();
        wxArrayString left;
        wxDir::GetAllFiles(folder.Root(), &left, "*.db", wxDIR_FILES);
        for (const wxString& path : left)
            wxRemoveFile(path);
        MakeOpenYear(c.oldLabel);
        Pending(1, "2024-06-01");
        Pending(2, c.lastDayBefore);
        Pending(3, c.firstDayAfter);
        AddShareOperation(db, 4, "PEA", c.shareBefore, "Buy", "ORANGE", 10, 1000, 0);
        AddShareOperation(db, 5, "PEA", c.shareAfter, "Buy", "ORANGE", 10, 1000, 0);
        db.Close();
        const wxString copy = folder.Path(wxString("Quendrix") + c.newLabel + ".db");
        ASSERT_TRUE(wxCopyFile(input.oldPath, copy));

        Finish(c.startMonth, c.endMonth);

        db.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
        // What a creation would have moved leaves; the rows of the old year stay.
        EXPECT_EQ(Notes(db, "MouvementsEnAttente"),
                  (Rows{wxString("1 2024-06-01"), wxString("2 ") + c.lastDayBefore}));
        EXPECT_EQ(ShareDates(db), (Rows{c.shareBefore}));
        wxSQLite3Database next;
        next.Open(copy, wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(ColumnTexts(next, "SELECT COUNT(*) FROM MouvementsEnAttente"), (Rows{"3"}));
        EXPECT_EQ(ColumnTexts(next, "SELECT COUNT(*) FROM MouvementsTitres"), (Rows{"2"}));
    }
}

// A creation stopped after its rename in a calendar-year book whose folder also holds files that are
// no years of it: a two-year label, a copy and another program's file. The two years are found and
// the old one gives up what the new one received.
TEST_F(NextYearCreationTest, FilesThatAreNoYearsOfTheBookDoNotHideAnInterruptedCreation) {
    MakeOpenYear("2024");
    Pending(1, "2024-06-01");
    Pending(2, "2025-01-01");
    AddShareOperation(db, 3, "PEA", "2025-01-03", "Buy", "ORANGE", 10, 1000, 0);
    db.Close();
    // What a creation stopped after its rename leaves: the new year holds the moved rows, the old
    // year still holds them too.
    ASSERT_TRUE(wxCopyFile(input.oldPath, folder.Path("Quendrix2025.db")));
    for (const char* other : {"Quendrix2025-2026.db", "Quendrix2025 - Copie.db"})
        ASSERT_TRUE(wxCopyFile(input.oldPath, folder.Path(other)));

    Finish(1, 12);

    db.Open(input.oldPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(Notes(db, "MouvementsEnAttente"), (Rows{"1 2024-06-01"}));
    EXPECT_TRUE(ShareDates(db).empty());
    // Neither the new year nor the other files lose anything.
    for (const char* other : {"Quendrix2025.db", "Quendrix2025-2026.db", "Quendrix2025 - Copie.db"}) {
        wxSQLite3Database d;
        d.Open(folder.Path(other), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(Notes(d, "MouvementsEnAttente").size(), 2u) << other;
    }
}

// What a file holds: its schema, then every table row by row.
// `leftOut`: a table of the file not compared.
wxString Contents(const wxString& path, const wxString& leftOut = wxString()) {
    wxSQLite3Database d;
    d.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxString schema;
    for (const wxString& entry :
         ColumnTexts(d, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE tbl_name != '" + leftOut +
                            "' ORDER BY name"))
        schema += entry + "\n";
    // Row numbers too: code that reads a row by its rowid must find it again.
    for (const wxString& table : ColumnTexts(d, "SELECT name FROM sqlite_master WHERE type = 'table' AND name != '" +
                                                    leftOut + "' ORDER BY name")) {
        schema += table + ":";
        for (const wxString& rowid : ColumnTexts(d, "SELECT rowid FROM \"" + table + "\" ORDER BY rowid"))
            schema += " " + rowid;
        schema += "\n";
    }
    wxString dump = DumpDatabase(d);
    if (!leftOut.empty()) {
        // The dump's section of that table, from its name to the next table's.
        const size_t start = dump.find("[" + leftOut + "]\n");
        if (start != wxString::npos) {
            const size_t end = dump.find("\n[", start);
            dump.erase(start, end == wxString::npos ? wxString::npos : end + 1 - start);
        }
    }
    return schema + dump;
}

void CopyThenDelete(const wxString& oldPath, const wxString& newPath, const wxString& pendingCut,
                    const wxString& shareCut) {
    wxSQLite3Database d;
    d.Open(oldPath, wxEmptyString, WXSQLITE_OPEN_READWRITE);
    d.Backup(newPath);
    wxSQLite3Statement attach = d.PrepareStatement("ATTACH DATABASE ? AS next");
    attach.Bind(1, newPath);
    attach.ExecuteUpdate();
    attach.Finalize();
    d.ExecuteUpdate("DELETE FROM next.Mouvements");
    wxSQLite3Statement shares =
        d.PrepareStatement("DELETE FROM next.MouvementsTitres WHERE DateOperation < ?");
    shares.Bind(1, shareCut);
    shares.ExecuteUpdate();
    shares.Finalize();
    wxSQLite3Statement pending =
        d.PrepareStatement("DELETE FROM next.MouvementsEnAttente WHERE DateOperation < ?");
    pending.Bind(1, pendingCut);
    pending.ExecuteUpdate();
    pending.Finalize();
    d.ExecuteUpdate(
        "UPDATE next.ComptesCourants SET SoldeInitial = 0, SoldeReel = 'N' WHERE Compte IN (SELECT "
        "Compte FROM next.TousLesComptes WHERE Type IN ('Checking', 'Checking Pro'))");
    d.ExecuteUpdate("DELETE FROM main.MouvementsEnAttente WHERE Ordinal IN (SELECT Ordinal FROM "
                    "next.MouvementsEnAttente)");
    d.ExecuteUpdate(
        "DELETE FROM main.MouvementsTitres WHERE Ordinal IN (SELECT Ordinal FROM next.MouvementsTitres)");
    d.ExecuteUpdate("DETACH DATABASE next");
}

TEST_F(NextYearCreationTest, TheNewFileHoldsWhatACopyOfTheWholeYearKeptAndNoMorePages) {
    MakeOpenYear("2024");
    {
        WriteTransaction tr(db);
        for (int i = 0; i < 3000; ++i)
            Posted(100 + i, wxString::Format("2024-%02d-%02d", 1 + i % 12, 1 + i % 28));
        tr.Commit();
    }
    Pending(1, "2024-12-31");
    Pending(2, "2025-01-01");
    // Rows a copy keeps that a careless filter drops: a pending row without a date, a reference row
    // number left free by a deletion, an index and a trigger the file was given.
    db.ExecuteUpdate("INSERT INTO MouvementsEnAttente (Ordinal, Compte, Note) VALUES (3, 'Bank', 'undated')");
    db.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Baker')");
    db.ExecuteUpdate(wxString::FromUTF8("INSERT INTO Tiers (Tier) VALUES ('L''Épicier')"));
    db.ExecuteUpdate("DELETE FROM Tiers WHERE Tier = 'Baker'");
    db.ExecuteUpdate("CREATE INDEX MouvementsParCompte ON Mouvements (Compte, DateOperation)");
    db.ExecuteUpdate("CREATE TRIGGER KeepNote AFTER UPDATE ON Tiers BEGIN SELECT 1; END");
    AddShareOperation(db, 4, "PEA", "2024-12-31", "Buy", "ORANGE", 10, 1000, 0);
    AddShareOperation(db, 5, "PEA", "2025-01-01", "Sell", "ORANGE", 5, 1000, 0);
    db.Close();
    const wxString copyOld = folder.Path("copy-old.db"), copyNew = folder.Path("copy-new.db");
    ASSERT_TRUE(wxCopyFile(input.oldPath, copyOld));
    CopyThenDelete(copyOld, copyNew, "2025-01-01", "2025-01-01");
    input.newLabel = "2025";
    input.newPath = folder.Path("Quendrix2025.db");

    const NextYearCreationResult result = CreateNextYearDatabase(input);
    ASSERT_EQ(result.outcome, NextYearCreationResult::Outcome::Created) << result.error;
    EXPECT_EQ(result.pendingPorted, 2);
    EXPECT_EQ(result.shareOperationsPorted, 1);
    // Beyond what a copy keeps, both years hold the record of each row that moved, with where it went
    // (under its own number, with the values it left with: "=").
    for (const wxString& path : {input.newPath, input.oldPath}) {
        wxSQLite3Database year;
        year.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(
            ColumnTexts(year,
                        "SELECT TableName || ' ' || Ordinal || ' ' || YearFrom || ' ' || YearTo || ' ' || "
                        "ToTable || ' ' || ToOrdinal || ' ' || (ToValues = '=') FROM "
                        "MovedRows ORDER BY TableName, Ordinal"),
            (std::vector<wxString>{"MouvementsEnAttente 2 2024 2025 MouvementsEnAttente 2 1",
                                   "MouvementsEnAttente 3 2024 2025 MouvementsEnAttente 3 1",
                                   "MouvementsTitres 5 2024 2025 MouvementsTitres 5 1"}))
            << path;
    }
    EXPECT_EQ(Contents(input.newPath, "MovedRows"), Contents(copyNew));
    EXPECT_EQ(Contents(input.oldPath, "MovedRows"), Contents(copyOld));

    // No free pages: the file is no larger than a packed copy of itself.
    wxSQLite3Database next;
    next.Open(input.newPath, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(next.ExecuteScalar("PRAGMA freelist_count"), 0);
    const wxString packed = folder.Path("packed.db");
    wxSQLite3Statement vacuum = next.PrepareStatement("VACUUM INTO ?");
    vacuum.Bind(1, packed);
    vacuum.ExecuteUpdate();
    EXPECT_LE(wxFile(input.newPath).Length(), wxFile(packed).Length());
}

} // namespace
