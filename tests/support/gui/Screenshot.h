#pragma once
#include <functional>
#include <wx/string.h>
// When QX_SCREENSHOT_DIR is set, lets pending paints happen and saves the whole Xvfb screen as
// <dir>/<name>.png (for a person to look at; tests never read it back).
void SaveScreenshotIfAsked(const wxString& name);
// Processes pending events for about the given time, so windows get painted.
void PumpEvents(int milliseconds = 200);
// Handles events until `done` holds or `milliseconds` have passed: for a result that comes through
// the display server, which a loaded machine may deliver late. Returns whether it came.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000);
