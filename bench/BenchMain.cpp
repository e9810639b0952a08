// The main of the benchmarks that need no display: the console output beside raw SQLite.
#include "bench/RawSqlite.h"

#include <wx/init.h>

int main(int argc, char** argv) {
    wxInitializer init;
    return RunBenchmarksBesideRaw(argc, argv);
}
