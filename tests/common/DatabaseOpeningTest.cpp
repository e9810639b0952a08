// The settings every connection of the program gets, and what a failure under another program's
// lock tells the user.
#include "common/DatabaseOpening.h"

#include "common/DatabaseHelpers.h"
#include "common/WriteTransaction.h"

#include "datastore/NextYearCreation.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/Elapsed.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/WxStringPrinter.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <wx/ffile.h>

namespace {

// A file as another program may write it: through SQLite with none of the program's limits.
void WriteWithoutLimits(const wxString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A year's connection with the general base attached as "g", as a posting or an import opens it.
void OpenYearWithGeneral(wxSQLite3Database& db, const wxString& year, const wxString& general) {
    OpenDatabase(db, year);
    wxSQLite3Statement attach = db.PrepareStatement("ATTACH DATABASE ? AS g");
    attach.Bind(1, general);
    attach.ExecuteUpdate();
}

// Defensive mode: the schema table stays out of reach of ordinary SQL even with writable_schema on.
void ExpectSchemaKeptFromOrdinarySql(wxSQLite3Database& db) {
    db.ExecuteUpdate("PRAGMA writable_schema = ON");
    EXPECT_THROW(db.ExecuteUpdate("UPDATE sqlite_master SET sql = 'CREATE TABLE x (y)'"), wxSQLite3Exception)
        << "defensive mode is off";
    db.ExecuteUpdate("PRAGMA writable_schema = OFF");
}

TEST(DatabaseOpening, ATextLongerThanTheProgramEverWritesIsRefusedWithoutReadingIt) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    // 8 MB of name; the program's own longest text is a 64 KiB QIF line.
    WriteWithoutLimits(path, "CREATE TABLE Tiers (Tier TEXT);"
                             "INSERT INTO Tiers VALUES ('Paul'), (hex(zeroblob(4000000))), (hex(zeroblob(32768)));");
    wxSQLite3Database db;
    OpenDatabase(db, path, WXSQLITE_OPEN_READWRITE);
    // A text of the program's own sizes is read and written.
    EXPECT_EQ(db.ExecuteScalar("SELECT length(Tier) FROM Tiers WHERE rowid = 3"), 65536);
    EXPECT_EQ(db.ExecuteUpdate("INSERT INTO Tiers VALUES (hex(zeroblob(32768)))"), 1);

    const Elapsed clock;
    try {
        wxSQLite3ResultSet rs = db.ExecuteQuery("SELECT Tier FROM Tiers ORDER BY Tier");
        while (rs.NextRow())
            rs.GetString(0);
        ADD_FAILURE() << "the oversized text was read";
    } catch (const wxSQLite3Exception& e) {
        EXPECT_EQ(e.GetErrorCode() & 0xff, SQLITE_TOOBIG) << e.GetMessage();
        wxArrayString files;
        files.Add(folder.Path("Quendrix.db"));
        files.Add(path);
        const wxString message = OpeningFailureMessage(e, files);
        EXPECT_TRUE(message.Contains("'" + path + "'")) << message;
        EXPECT_TRUE(message.Contains("another program")) << message;
    }
    EXPECT_LT(clock(), std::chrono::seconds(2)) << ShownMs{clock()};
    EXPECT_THROW(db.ExecuteUpdate("INSERT INTO Tiers VALUES (hex(zeroblob(600000)))"), wxSQLite3Exception);
}

TEST(DatabaseOpening, EveryConnectionTrustsNoSchemaFunctionAndKeepsOrdinarySqlFromCorruptingAFile) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix.db");
    WriteWithoutLimits(path, "CREATE TABLE Ordinals (Ordinal INTEGER)");
    for (int flags : {WXSQLITE_OPEN_READWRITE, WXSQLITE_OPEN_READONLY}) {
        SCOPED_TRACE(flags);
        wxSQLite3Database db;
        OpenDatabase(db, path, flags);
        EXPECT_EQ(db.ExecuteScalar("PRAGMA trusted_schema"), 0);
        if (flags == WXSQLITE_OPEN_READWRITE) ExpectSchemaKeptFromOrdinarySql(db);
        EXPECT_EQ(db.GetLimit(WXSQLITE_LIMIT_LENGTH), kMaxTextBytes);
        EXPECT_EQ(db.GetLimit(WXSQLITE_LIMIT_SQL_LENGTH), kMaxTextBytes);
    }
    // The one write without a journal the program makes, on a file nobody else knows yet.
    wxSQLite3Database made;
    OpenDatabase(made, folder.Path("made.db"));
    WriteWithoutJournal(made);
    EXPECT_EQ(made.ExecuteQuery("PRAGMA journal_mode").GetAsString(0), "off");
    made.ExecuteUpdate("CREATE TABLE Versions (Version TEXT)");
    ExpectSchemaKeptFromOrdinarySql(made);
}

// Connections read side by side share no lock at each allocation: the library, from the process's
// first opening on, keeps no count of its memory (its count reads nothing then).
TEST(DatabaseOpening, TheProcesssFirstOpeningLeavesTheLibraryCountingNoMemory) {
    TempDataFolder folder;
    const wxString path = folder.Path("Quendrix2024.db");
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a process of its own, whose first opening is this one
    EXPECT_EXIT(
        {
            wxSQLite3Database db;
            OpenDatabase(db, path);
            db.ExecuteUpdate("CREATE TABLE Tiers (Tier TEXT)");
            db.ExecuteUpdate("INSERT INTO Tiers VALUES ('Paul')");
            const bool read = db.ExecuteScalar("SELECT COUNT(*) FROM Tiers") == 1;
            std::fprintf(stderr, "memory counted: %lld\n", static_cast<long long>(sqlite3_memory_used()));
            std::exit(read && sqlite3_memory_used() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "memory counted: 0");
}

TEST(DatabaseOpening, AFailureUnderAnotherProgramsLockNamesTheFileItHoldsAmongTheAttachedOnes) {
    TempDataFolder folder;
    const wxString general = folder.Path("Quendrix.db"), year = folder.Path("Quendrix2024.db");
    WriteWithoutLimits(general, "CREATE TABLE Ordinals (Ordinal INTEGER)");
    WriteWithoutLimits(year, "CREATE TABLE Mouvements (Ordinal INTEGER)");
    wxSQLite3Database db;
    OpenYearWithGeneral(db, year, general);
    ASSERT_EQ(FilesOf(db).size(), 2u);
    EXPECT_EQ(FilesOf(db)[0], year);

    OtherProgramLock other(general);
    ASSERT_TRUE(other.Holds());
    db.SetBusyTimeout(100);
    try {
        db.ExecuteUpdate("BEGIN IMMEDIATE");
        ADD_FAILURE() << "the lock was taken";
    } catch (const wxSQLite3Exception& e) {
        EXPECT_EQ(FailureCause(e, db), FileInUseMessage(general));
    }
    // The transaction numbers, as a new transaction, an import or a posting takes them.
    wxSQLite3Database counter;
    OpenDatabase(counter, general);
    counter.SetBusyTimeout(100);
    wxString cause;
    EXPECT_EQ(ReserveOrdinals(counter, 1, "main", &cause), -1);
    EXPECT_EQ(cause, FileInUseMessage(general));
    // Any other failure keeps SQLite's own words.
    try {
        db.ExecuteUpdate("INSERT INTO NoSuchTable VALUES (1)");
        ADD_FAILURE() << "the insert into a missing table went through";
    } catch (const wxSQLite3Exception& e) {
        EXPECT_EQ(FailureCause(e, db), "no such table: NoSuchTable");
    }
}

// A reader of another program (a report left open, a backup copying the file) keeps a commit from
// writing the general base; the year attached beside it is free. The file named is the one read,
// not the first of the connection's files.
TEST(DatabaseOpening, ACommitKeptByAnotherProgramsReadNamesTheFileBeingRead) {
    TempDataFolder folder;
    const wxString general = folder.Path("Quendrix.db"), year = folder.Path("Quendrix2024.db");
    WriteWithoutLimits(general, "CREATE TABLE Ordinals (Ordinal INTEGER)");
    WriteWithoutLimits(year, "CREATE TABLE Mouvements (Ordinal INTEGER)");
    wxSQLite3Database db;
    OpenYearWithGeneral(db, year, general);
    db.SetBusyTimeout(100);

    OtherProgramReadLock reader(general);
    ASSERT_TRUE(reader.Holds());
    try {
        WriteTransaction transaction(db);
        db.ExecuteUpdate("INSERT INTO Mouvements VALUES (1)");
        db.ExecuteUpdate("INSERT INTO g.Ordinals VALUES (1)");
        transaction.Commit();
        ADD_FAILURE() << "the commit went through under another program's read";
    } catch (const wxSQLite3Exception& e) {
        EXPECT_EQ(FailureCause(e, db), FileInUseMessage(general));
    }
}

// A trigger another program put in the general base refuses the transaction number a year's
// connection takes through it: the cause names the attached file that refused, with the trigger's
// words. Once the year holds a trigger with the same words, which file refused cannot be known, and
// only SQLite's words are given.
TEST(DatabaseOpening, ATriggersRefusalNamesTheFileThatHoldsTheTrigger) {
    TempDataFolder folder;
    const wxString general = folder.Path("Quendrix.db"), year = folder.Path("Quendrix2024.db");
    WriteWithoutLimits(general, "CREATE TABLE Ordinals (Ordinal INTEGER); INSERT INTO Ordinals VALUES (7);"
                                "CREATE TRIGGER Refuse BEFORE UPDATE ON Ordinals "
                                "BEGIN SELECT RAISE(ABORT, 'it''s refused'); END");
    WriteWithoutLimits(year, "CREATE TABLE Mouvements (Ordinal INTEGER)");
    wxSQLite3Database db;
    OpenYearWithGeneral(db, year, general);

    wxString cause;
    EXPECT_EQ(ReserveOrdinals(db, 1, "g", &cause), -1);
    EXPECT_EQ(cause, TriggerRefusalMessage(general, "it's refused"));
    EXPECT_TRUE(cause.Contains("'" + general + "'")) << cause;

    WriteWithoutLimits(year, "CREATE TRIGGER Refuse BEFORE INSERT ON Mouvements "
                             "BEGIN SELECT RAISE(ABORT, 'it''s refused'); END");
    cause.clear();
    EXPECT_EQ(ReserveOrdinals(db, 1, "g", &cause), -1);
    EXPECT_EQ(cause, "it's refused");
    EXPECT_EQ(db.ExecuteScalar("SELECT Ordinal FROM g.Ordinals"), 7);
}

// A step that fails on a file says which, after what was undone: the next year's creation from a
// year that is no database, the opening stopped by a trigger of the
// general base, and work over a year and the general base (the repeated copies of a transaction)
// under another program's lock on the general base.
TEST(DatabaseOpening, AFailedStepNamesTheFileItFailedOn) {
    struct Case {
        const char* step;
        // The message the user reads, and the file it must name.
        std::function<std::pair<wxString, wxString>(const wxString& general, const wxString& year)> failed;
    };
    const auto creation = [](const wxString& general, const wxString& year) {
        NextYearCreationInput input;
        input.oldPath = year;
        input.newPath = year.BeforeLast('.') + "-next.db";
        input.generalPath = general;
        input.oldLabel = "2024";
        input.newLabel = "2025";
        return CreateNextYearDatabase(input).error;
    };
    const Case cases[] = {
        {"creation from a year that is no database",
         [&](const wxString& general, const wxString& year) {
             EXPECT_TRUE(wxFFile(year, "w").Write("not a database"));
             return std::make_pair(creation(general, year), year);
         }},
        {"opening refused by the general base's trigger",
         [](const wxString& general, const wxString& year) {
             WriteWithoutLimits(year, "CREATE TABLE Mouvements (Ordinal INTEGER)");
             WriteWithoutLimits(general,
                                "CREATE TABLE Ordinals (Ordinal INTEGER); INSERT INTO Ordinals VALUES (7);"
                                "CREATE TRIGGER Refuse BEFORE UPDATE ON Ordinals "
                                "BEGIN SELECT RAISE(ABORT, 'closed for the night'); END");
             wxSQLite3Database yearDb, generalDb;
             OpenDatabase(yearDb, year);
             OpenDatabase(generalDb, general);
             wxArrayString files;
             files.Add(general);
             files.Add(year);
             try {
                 generalDb.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 8");
             } catch (const wxSQLite3Exception& e) {
                 return std::make_pair(OpeningFailureMessage(e, files, {&generalDb, &yearDb}), general);
             }
             return std::make_pair(wxString("no failure"), general);
         }},
        {"work over a year and the general base that another program holds",
         [](const wxString& general, const wxString& year) {
             WriteWithoutLimits(year, "CREATE TABLE Mouvements (Ordinal INTEGER)");
             WriteWithoutLimits(general,
                                "CREATE TABLE Ordinals (Ordinal INTEGER); INSERT INTO Ordinals VALUES (7)");
             wxSQLite3Database yearDb, generalDb;
             OpenDatabase(yearDb, year);
             OpenDatabase(generalDb, general);
             const OtherProgramLock lock(general);
             EXPECT_TRUE(lock.Holds());
             generalDb.SetBusyTimeout(100);
             yearDb.ExecuteUpdate("INSERT INTO Mouvements VALUES (1)");
             try {
                 generalDb.ExecuteUpdate("UPDATE Ordinals SET Ordinal = 8");
             } catch (const wxSQLite3Exception& e) {
                 return std::make_pair(FailureCause(e, {&yearDb, &generalDb}), general);
             }
             return std::make_pair(wxString("no failure"), general);
         }},
    };
    for (const Case& c : cases) {
        TempDataFolder folder;
        const auto [message, file] = c.failed(folder.Path("Quendrix.db"), folder.Path("Quendrix2024.db"));
        EXPECT_TRUE(message.Contains("'" + file + "'")) << c.step << ": " << message;
    }
}

} // namespace
