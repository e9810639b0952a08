#pragma once
#include <wx/string.h>
// When QX_SCREENSHOT_DIR is set, lets pending paints happen and saves the whole Xvfb screen as
// <dir>/<name>.png (for a person to look at; tests never read it back).
void SaveScreenshotIfAsked(const wxString& name);
