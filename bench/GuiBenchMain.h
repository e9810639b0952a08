// The main of the window benchmarks: opens the display, runs the benchmarks, closes it. A modal
// window met on the way ends the run at once with its title and text, instead of waiting for a
// click that never comes.
#pragma once

#include "bench/FailOnModal.h"
#include "bench/RawSqlite.h"
#include "tests/support/gui/ToolkitAnimations.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <wx/app.h>
#include <wx/font.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

// The font the main window gives its dialogs (the application font at its stored default size),
// which window benchmarks give the window they measure.
inline wxFont DialogsFont() { return wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).FaceName("Arial")); }

// Lets the toolkit do what follows an action until `window` has been painted, as the user waits
// for it: first the idle handlers (a list lays its new rows out there, and paints nothing while
// they are not laid out), then the paint itself, which comes with the window's next frame.
// Update() alone is not enough: a window shown a moment ago is not yet ready to draw, and a list
// whose rows changed skips the paint Update() asks for. Ends the run when no paint comes in 5 s.
inline void UntilPainted(wxWindow* window) {
    struct PaintCounter {
        int paints = 0;
        void OnPaint(wxPaintEvent& event) {
            ++paints;
            event.Skip(); // the window's own painting runs after this
        }
    } counter;
    window->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, &counter);
    while (wxTheApp->ProcessIdle()) {
    }
    counter.paints = 0;
    const wxStopWatch watch;
    while (counter.paints == 0) {
        wxTheApp->Yield(true);
        if (watch.Time() > 5000) {
            std::fprintf(stderr, "benchmark stopped: the window was not painted within 5 s\n");
            std::fflush(stderr);
            std::_Exit(4);
        }
    }
    window->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, &counter);
}

// GTK draws a window at its frame clock's pace: a size or a paint asked for less than a frame after
// the last one waits for the next frame. A turn that stops when no event is ready may leave its
// window's layout and paint to whatever runs next, the other side's turn. This lays the window out
// and paints it now, as the next frame would, and waits until the display server has drawn it, so
// that each side pays for its own drawing in its own turn. (Through the toolkit's own functions,
// found at run time: the program is built against wx alone.)
inline void FinishDrawing(wxWindow* topLevel) {
    using CheckResize = void (*)(void*);
    static const auto checkResize = reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    if (checkResize && topLevel->GetHandle()) checkResize(topLevel->GetHandle());
    topLevel->Update();
}

inline int RunGuiBenchmarks(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run -a\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    FailOnModalWindows();
    StopToolkitAnimations();
    wxTheApp->CallOnInit();
    const int code = RunBenchmarksBesideRaw(argc, argv);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return code;
}
