// A modal window met by a benchmark ends its process at once with the window's title and text,
// instead of waiting for a click that never comes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

// A modal window the benchmark opens on purpose, as a user's click opens it (the query window over the
// started program): when this answers true for it, the window runs its modal loop as in the program.
inline std::function<bool(wxDialog*)>& ExpectedModalWindow() {
    static std::function<bool(wxDialog*)> expected;
    return expected;
}

class FailOnModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (ExpectedModalWindow() && ExpectedModalWindow()(dialog)) return wxID_NONE;
        wxString text;
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) text = message->GetMessage();
        std::fprintf(stderr, "benchmark stopped: a modal window opened: \"%s\"%s%s\n",
                     dialog->GetTitle().utf8_str().data(), text.empty() ? "" : ": ", text.utf8_str().data());
        std::fflush(stderr);
        std::_Exit(3);
    }
    void Exit(wxDialog*) override {}
};

// Makes every modal window of this process end it (exit code 3) with its title on stderr.
inline void FailOnModalWindows() {
    static FailOnModalHook hook;
    static bool registered = false;
    if (!registered) hook.Register();
    registered = true;
}
