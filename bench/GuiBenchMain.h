// The main of the window benchmarks: opens the display, runs the benchmarks, closes it.
#pragma once

#include "bench/RawSqlite.h"

#include <cstdio>
#include <wx/app.h>
#include <wx/log.h>

inline int RunGuiBenchmarks(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    const int code = RunBenchmarksBesideRaw(argc, argv);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return code;
}
