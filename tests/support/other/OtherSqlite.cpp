// Another program on a database file, in a process of its own, as a user's sqlite3 shell or a
// backup tool would be: it runs the statements given on the file without waiting for any lock,
// prints each row's values separated by '|', one row a line, and ends with SQLite's primary result
// code (0 when every statement ran). Given "hold" after the statements, it prints "held" once they
// ran and keeps its connection, with whatever lock its statements left it, until its input ends.
//
// A process of its own, not a fork of the tests: SQLite keeps the locks of a process's connections
// in the process's own memory, which a forked child inherits, so that a child would be refused or let
// in by what it inherited instead of by the locks the file really holds.
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

int PrintRow(void*, int count, char** values, char**) {
    for (int i = 0; i < count; ++i)
        std::printf("%s%s", i ? "|" : "", values[i] ? values[i] : "");
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE STATEMENTS [hold]\n", argv[0]);
        return 100;
    }
    const bool hold = argc > 3 && std::strcmp(argv[3], "hold") == 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 101;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, argv[2], PrintRow, nullptr, &error);
    if (error) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
    }
    if (hold) {
        std::printf("held\n");
        std::fflush(stdout);
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
        }
    }
    sqlite3_close(db);
    return rc & 0xff;
}
