// Another program writing to a database file: a child process that holds the file's write lock
// (BEGIN IMMEDIATE, as the sqlite3 shell takes it) until told to stop.
#pragma once

// wxsqlite3.h first: it declares names that sqlite3.h defines as macros.
#include <wx/wxsqlite3.h>

#include "tests/support/HoldingChild.h"

#include <sqlite3.h>
#include <wx/string.h>

class OtherProgramLock : public HoldingChild {
public:
    explicit OtherProgramLock(const wxString& path)
        : HoldingChild(
              [file = std::string(path.utf8_str().data())] {
                  sqlite3* db = nullptr;
                  return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
              },
              {}) {}
    ~OtherProgramLock() { Release(); }

    void Release() { Quit(); }
};
