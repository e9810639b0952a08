// A write over several yearly files killed in its commit, as a crash or a power cut ends it: the
// older years keep a hot journal beside them, which only a read-write connection can play back.
#include "datastore/RenamesAcrossYears.h"
#include "common/DatabaseOpening.h"
#include "common/FilesAsLeft.h"
#include "datastore/GeneralDatabase.h"
#include "exchange/TransactionQuery.h"

#include "tests/datastore/RecordingGeneralHooks.h"
#include "tests/support/DataFolderFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/WxStringPrinter.h"

#include <gtest/gtest.h>
// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/file.h>
#include <wx/filename.h>

namespace {

const std::vector<wxString> kLabels = {"2020", "2021", "2022", "2023", "2024"};

class InterruptedWrite : public ::testing::Test {
protected:
    void SetUp() override {
        data.MakeGeneral(1, 12);
        long ordinal = 1;
        for (const wxString& label : kLabels) {
            data.MakeYear(label);
            wxSQLite3Database year;
            year.Open(data.YearPath(label), wxEmptyString, WXSQLITE_OPEN_READWRITE);
            DataFolderFixture::AddCashAccount(year, "Compte courant", "Checking", 0);
            year.ExecuteUpdate("INSERT INTO Tiers (Tier) VALUES ('Paul')");
            for (int i = 0; i < 3; ++i)
                DataFolderFixture::AddMovement(year, "Mouvements", ordinal++, "Compte courant",
                                               label + "-03-0" + wxString::Format("%d", i + 1), "Paul", "D");
        }
    }

    std::vector<wxString> Years() const {
        std::vector<wxString> paths;
        for (const wxString& label : kLabels) paths.push_back(data.YearPath(label));
        return paths;
    }

    // A child process writes many rows into every year in one transaction on the newest year's
    // connection, with a cache so small that changed pages reach the files before the commit, then
    // dies before committing.
    void KillAWriteInItsCommit() {
        const std::vector<wxString> years = Years();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(years.back().utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
            std::string sql;
            for (size_t i = 0; i + 1 < years.size(); ++i) {
                char* quoted = sqlite3_mprintf("ATTACH DATABASE %Q AS y%d;", years[i].utf8_str().data(), int(i));
                sql += quoted;
                sqlite3_free(quoted);
            }
            sql += "BEGIN;";
            for (size_t i = 0; i < years.size(); ++i) {
                const std::string schema = i + 1 < years.size() ? "y" + std::to_string(i) : "main";
                sql += "PRAGMA " + schema + ".cache_size = 10;";
                sql += "INSERT INTO " + schema +
                       ".Mouvements (Ordinal, Compte, Tier, Note) WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL "
                       "SELECT k + 1 FROM n WHERE k < 2000) SELECT 100000 + k, 'Compte courant', 'Paul', "
                       "hex(randomblob(200)) FROM n;";
                sql += "UPDATE " + schema + ".Tiers SET Tier = 'Half' WHERE Tier = 'Paul';";
            }
            _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (const wxString& year : Years())
            ASSERT_TRUE(wxFileName::FileExists(year + "-journal")) << year.utf8_str().data();
    }

    // The opening of the general base, which brings every file of the folder back first.
    void OpenAsTheProgramDoes() {
        RecordingGeneralHooks hooks;
        GeneralDatabaseState state;
        GeneralDatabaseOptions options;
        options.today = "2024-06-15";
        wxSQLite3Database general;
        ASSERT_TRUE(CreateOrUpgradeGeneralDatabase(general, data.GeneralPath(), state, hooks, options));
    }

    // What every later reader needs: each file whole, and none of the killed write in it.
    void ExpectEveryFileCommitted() {
        for (const wxString& year : Years()) {
            SCOPED_TRACE(year.utf8_str().data());
            wxSQLite3Database db;
            db.Open(year, wxEmptyString, WXSQLITE_OPEN_READONLY);
            EXPECT_EQ(db.ExecuteQuery("PRAGMA integrity_check").GetAsString(0), "ok");
            EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Mouvements"), 3);
        }
    }

    void ExpectRenameAndQueryAcrossYears() {
        wxSQLite3Database general;
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READWRITE);
        std::vector<wxString> files = Years();
        files.push_back(data.GeneralPath());
        const RenameOutcome renamed = PropagateRenameInAllYears(general, files, "Tiers", "Tier", "Paul", "Paulo", "");
        EXPECT_TRUE(renamed.ok) << renamed.failedFile.utf8_str().data() << ": " << renamed.error.utf8_str().data();
        EXPECT_EQ(renamed.changedFiles.size(), kLabels.size());

        QueryCriteria criteria;
        criteria.thirdParties = {"Paulo"};
        const QueryResult found = RunTransactionQuery(Years(), criteria);
        EXPECT_TRUE(found.ok) << found.failedFile.utf8_str().data() << ": " << found.error.utf8_str().data();
        EXPECT_EQ(found.rows.size(), 3 * kLabels.size());
    }

    // A super-journal beside the general file, named as SQLite names one ("-mj" and nine hexadecimal
    // digits), holding `content`.
    wxString WriteSuperJournal(const std::string& content) const {
        const wxString path = data.GeneralPath() + "-mj0A1B2C3D4";
        wxFile file(path, wxFile::write);
        EXPECT_TRUE(file.IsOpened());
        EXPECT_EQ(file.Write(content.data(), content.size()), content.size());
        return path;
    }

    // What SQLite writes in a super-journal: the journals of the files of the commit, each name
    // ended by a zero byte.
    static std::string JournalsOf(const std::vector<wxString>& files) {
        std::string list;
        for (const wxString& file : files) list += (file + "-journal").utf8_string() + '\0';
        return list;
    }

    DataFolderFixture data;
};

TEST_F(InterruptedWrite, TheOpeningBringsEveryYearBackToItsLastCommit) {
    KillAWriteInItsCommit();
    ASSERT_NO_FATAL_FAILURE(OpenAsTheProgramDoes());
    // The journals were played back, not deleted: SQLite removes them once the files are whole.
    for (const wxString& year : Years()) EXPECT_FALSE(wxFileName::FileExists(year + "-journal")) << year;
    ExpectEveryFileCommitted();
    ExpectRenameAndQueryAcrossYears();
}

TEST_F(InterruptedWrite, ReadOnlyReadersRecoverAYearBeforeReadingIt) {
    // No opening in between: the years the renames check and the query reads only for reading.
    KillAWriteInItsCommit();
    ExpectRenameAndQueryAcrossYears();
    ExpectEveryFileCommitted();
}

TEST_F(InterruptedWrite, WhatAWriteKilledAtItsSuperJournalLeftIsGoneAfterTheOpening) {
    // A write on the general connection with every year attached, killed once its super-journal is on
    // the disk: no journal names it yet, and the journals' headers never reached the disk (SQLite
    // writes them last), so SQLite plays none of them back and removes none of them by reading.
    const std::vector<wxString> years = Years();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FullDisk disk;
        disk.ExitAtSuperJournalSync();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(data.GeneralPath().utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        std::string sql;
        for (size_t i = 0; i < years.size(); ++i) {
            char* quoted = sqlite3_mprintf("ATTACH DATABASE %Q AS y%d;", years[i].utf8_str().data(), int(i));
            sql += quoted;
            sqlite3_free(quoted);
        }
        sql += "BEGIN; UPDATE Ordinals SET Ordinal = Ordinal + 1;";
        for (size_t i = 0; i < years.size(); ++i)
            sql += "UPDATE y" + std::to_string(i) + ".Tiers SET Tier = 'Half' WHERE Tier = 'Paul';";
        sql += "COMMIT;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        _exit(3); // the commit went through: the kill never came
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<wxString> files = Years();
    files.push_back(data.GeneralPath());
    auto leftovers = [&] {
        std::vector<wxString> left;
        for (const wxString& file : FilesInFolder(data.folder))
            if (file.Contains("-mj") || file.EndsWith("-journal")) left.push_back(file);
        return left;
    };
    ASSERT_EQ(leftovers().size(), files.size() + 1) << "no super-journal beside a journal of each file";

    ASSERT_NO_FATAL_FAILURE(OpenAsTheProgramDoes());
    {
        wxSQLite3Database general;
        general.Open(data.GeneralPath(), wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(general.ExecuteScalar("SELECT Ordinal FROM Ordinals"), 0);
    }
    EXPECT_EQ(leftovers(), std::vector<wxString>());
    for (const wxString& file : files) {
        wxSQLite3Database db;
        db.Open(file, wxEmptyString, WXSQLITE_OPEN_READONLY);
        EXPECT_EQ(db.ExecuteQuery("PRAGMA integrity_check").GetAsString(0), "ok") << file;
    }
    ExpectEveryFileCommitted();
    ExpectRenameAndQueryAcrossYears();
}

// While another program commits over several files, the super-journal it wrote is its commit
// point: should it die before the end, SQLite takes each of its journals that names no super-journal
// left on the disk as committed, and leaves the files half written. The opening removes only a
// super-journal that no commit can still need.
TEST_F(InterruptedWrite, ASuperJournalListingAFileAnotherProgramHoldsStaysUntilNobodyHoldsIt) {
    const std::vector<wxString> years = Years();
    // The held file is listed last: each listed file is locked before the super-journal goes.
    const wxString superJournal = WriteSuperJournal(JournalsOf({years[0], years[1], years[3]}));
    for (const char* written : {"UPDATE Tiers SET Tier = 'Half'", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(written ? "with a row written" : "with nothing written yet");
        OtherProgramLock other(years[3], written);
        ASSERT_TRUE(other.Holds());
        ASSERT_EQ(wxFileName::FileExists(years[3] + "-journal"), written != nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAsTheProgramDoes());
        EXPECT_TRUE(wxFileName::FileExists(superJournal));
        EXPECT_EQ(wxFileName::FileExists(years[3] + "-journal"), written != nullptr) << "the other program's own";
    }
    // Nobody holds any of its files any more, and none has a journal: no commit can need it.
    ASSERT_NO_FATAL_FAILURE(OpenAsTheProgramDoes());
    EXPECT_FALSE(wxFileName::FileExists(superJournal));
    ExpectEveryFileCommitted();
}

// While a super-journal is on the disk, each statement of the connections the process opens on one
// file from now on is followed by another program's try to write another file: what each try got.
class WritesTriedBeside {
public:
    WritesTriedBeside(const wxString& superJournal, const wxString& watched, const wxString& written)
        : m_superJournal(superJournal), m_watched(ResolvedPath(watched)), m_written(written) {
        s_current = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Watch));
    }
    ~WritesTriedBeside() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Watch));
        s_current = nullptr;
    }
    const std::vector<int>& Codes() const { return m_codes; }

private:
    static int Watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
        const char* file = sqlite3_db_filename(db, "main");
        if (s_current && file && wxString::FromUTF8(file) == s_current->m_watched)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, s_current);
        return SQLITE_OK;
    }
    static int OnStatement(unsigned, void* context, void*, void*) {
        auto* self = static_cast<WritesTriedBeside*>(context);
        if (wxFileName::FileExists(self->m_superJournal))
            self->m_codes.push_back(RunInOtherProcess(self->m_written, "BEGIN IMMEDIATE; INSERT INTO Tiers "
                                                                       "(Tier) VALUES ('Other'); COMMIT")
                                        .code);
        return 0;
    }
    static WritesTriedBeside* s_current;
    wxString m_superJournal, m_watched, m_written;
    std::vector<int> m_codes;
};
WritesTriedBeside* WritesTriedBeside::s_current = nullptr;

// A super-journal goes only under the write lock of every file it lists, which a commit still running
// holds: each lock, once taken, stays while the next ones are taken, up to the removal.
TEST_F(InterruptedWrite, AnUnusedSuperJournalGoesWithEveryFileItListsLocked) {
    const std::vector<wxString> years = Years();
    const wxString superJournal = WriteSuperJournal(JournalsOf({years[0], years[1]}));
    {
        WritesTriedBeside tries(superJournal, years[1], years[0]);
        wxArrayString files;
        for (const wxString& path : {data.GeneralPath(), years[0], years[1]})
            files.Add(path);
        RecoverInterruptedFiles(files);
        ASSERT_FALSE(tries.Codes().empty()) << "the second file's lock was taken";
        for (const int code : tries.Codes())
            EXPECT_EQ(code, SQLITE_BUSY) << "another program wrote the first file";
    }
    EXPECT_FALSE(wxFileName::FileExists(superJournal));
    wxSQLite3Database db;
    db.Open(years[0], wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM Tiers WHERE Tier = 'Other'"), 0);
}

// A super-journal that cannot be read whole may be one another program is writing now, before any of
// its files is locked; one that lists a journal still on the disk is what that file may yet need.
TEST_F(InterruptedWrite, ASuperJournalThatMayStillBeNeededStays) {
    const std::vector<wxString> years = Years();
    // A file outside the data folder's list, with the journal a commit killed before its first sync
    // leaves: its header never reached the disk, so SQLite neither plays it back nor removes it.
    const wxString elsewhere = data.folder + "Elsewhere.sqlite";
    {
        wxSQLite3Database db;
        db.Open(elsewhere);
        db.ExecuteUpdate("CREATE TABLE T (x)");
    }
    const std::string zeros(512, '\0');
    wxFile journal(elsewhere + "-journal", wxFile::write);
    ASSERT_EQ(journal.Write(zeros.data(), zeros.size()), zeros.size());
    journal.Close();

    const std::string twoJournals = JournalsOf({years[0], years[1]});
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"created, no name written yet", ""},
        {"cut short in its last name", twoJournals.substr(0, twoJournals.size() - 4)},
        {"naming a file that is no journal", JournalsOf({years[0]}) + years[1].utf8_string() + '\0'},
        {"listing a journal still on the disk", JournalsOf({years[0], elsewhere})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString superJournal = WriteSuperJournal(c.content);
        ASSERT_NO_FATAL_FAILURE(OpenAsTheProgramDoes());
        EXPECT_TRUE(wxFileName::FileExists(superJournal));
        wxRemoveFile(superJournal);
    }
    ExpectEveryFileCommitted();
}

} // namespace
