// Another program writing to (or reading) a database file: a child process that holds the file's
// write lock (BEGIN IMMEDIATE, as the sqlite3 shell takes it), or its read lock, until told to stop.
#pragma once

// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include "tests/support/HoldingChild.h"

#include <sqlite3.h>
#include <wx/string.h>

class OtherProgramLock : public HoldingChild {
public:
    // A writer holds the write lock; a reader holds the read lock of a transaction that has read the
    // file (a report left open, a backup copying it), which keeps any commit from writing the file.
    enum class Kind { Writer, Reader };
    explicit OtherProgramLock(const wxString& path, Kind what = Kind::Writer)
        : HoldingChild(
              [file = std::string(path.utf8_str().data()), what] {
                  sqlite3* db = nullptr;
                  const char* sql = what == Kind::Writer ? "BEGIN IMMEDIATE"
                                                         : "BEGIN; SELECT COUNT(*) FROM sqlite_master";
                  return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
              },
              {}) {}
    ~OtherProgramLock() { Release(); }

    void Release() { Quit(); }
};
