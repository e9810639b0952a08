#pragma once
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
// When QX_SCREENSHOT_DIR is set, lets pending paints happen and saves the whole Xvfb screen as
// <dir>/<name>.png (for a person to look at; tests never read it back).
void SaveScreenshotIfAsked(const wxString& name);

// Saves what the screen shows in `area` (screen coordinates) as the picture `path` (its extension
// names the format), from a picture of the screen: the toolkit's screen context does not see the
// top-level windows.
void SaveScreenArea(const wxRect& area, const wxString& path);

// What the screen shows in `area` (screen coordinates), read from a picture of the screen: the
// toolkit's screen context does not see the top-level windows. Not OK when it could not be read.
wxImage ScreenPixels(const wxRect& area);
