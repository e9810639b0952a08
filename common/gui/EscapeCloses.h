// Escape for windows that have no button to close them.
#pragma once

class wxTopLevelWindow;

// Escape (without a modifier) closes the window as its close box does; other keys go on as usual.
void CloseOnEscape(wxTopLevelWindow* window);
