// Another program writing to a database file: a child process that holds the file's write lock
// (BEGIN IMMEDIATE, as the sqlite3 shell takes it) until told to stop. Given a statement, it writes
// it inside that transaction (its journal is then on the disk beside the file) and rolls it back
// when told to stop.
#pragma once

// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include "tests/support/HoldingChild.h"

#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/string.h>

class OtherProgramLock : public HoldingChild {
public:
    explicit OtherProgramLock(const wxString& path, const char* written = nullptr)
        : OtherProgramLock(std::string(path.utf8_str().data()), std::string(written ? written : ""),
                           std::make_shared<sqlite3*>(nullptr)) {}
    ~OtherProgramLock() { Release(); }

    void Release() { Quit(); }

private:
    OtherProgramLock(const std::string& file, const std::string& written, const std::shared_ptr<sqlite3*>& db)
        : HoldingChild(
              [file, written, db] {
                  return sqlite3_open_v2(file.c_str(), db.get(), SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(*db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                         (written.empty() ||
                          sqlite3_exec(*db, written.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
              },
              [db] { sqlite3_exec(*db, "ROLLBACK", nullptr, nullptr, nullptr); }) {}
};

// Another program holding a database file's exclusive lock (BEGIN EXCLUSIVE): until told to stop, no
// other connection can even read the file.
class OtherProgramExclusiveLock : public HoldingChild {
public:
    explicit OtherProgramExclusiveLock(const wxString& path)
        : OtherProgramExclusiveLock(std::string(path.utf8_str().data()),
                                    std::make_shared<sqlite3*>(nullptr)) {}
    ~OtherProgramExclusiveLock() { Quit(); }

private:
    OtherProgramExclusiveLock(const std::string& file, const std::shared_ptr<sqlite3*>& db)
        : HoldingChild(
              [file, db] {
                  return sqlite3_open_v2(file.c_str(), db.get(), SQLITE_OPEN_READWRITE, nullptr) ==
                             SQLITE_OK &&
                         sqlite3_exec(*db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
              },
              [db] { sqlite3_exec(*db, "ROLLBACK", nullptr, nullptr, nullptr); }) {}
};

// Another program reading a database file: a child process whose read transaction holds the file's
// read lock (a report left open, a backup copying it) until told to stop, which keeps any commit
// from writing the file.
class OtherProgramReadLock : public HoldingChild {
public:
    explicit OtherProgramReadLock(const wxString& path)
        : HoldingChild(
              [file = std::string(path.utf8_str().data())] {
                  sqlite3* db = nullptr;
                  return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
                             SQLITE_OK;
              },
              {}) {}
    ~OtherProgramReadLock() { Quit(); }
};
