#include "common/gui/EscapeCloses.h"

#include <wx/event.h>
#include <wx/toplevel.h>

void CloseOnEscape(wxTopLevelWindow* window) {
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            window->Close();
            return;
        }
        event.Skip();
    });
}
