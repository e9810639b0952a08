// Keeps every top-level window of the program whole on the screen: a window whose size or place,
// once shown or resized, would put part of it outside the work area is moved back inside, and made
// smaller when it is larger than the work area. Windows grow after they are placed (their font
// applied, their lists filled, a state that shows more), so a placement made once by each window
// when it is built cannot hold on a small screen.
#pragma once

class wxTopLevelWindow;

// Installed once for the whole program; later calls do nothing.
void KeepWindowsInWorkArea();

// Moves, and if need be shrinks, the window into the work area of its display.
void FitInWorkArea(wxTopLevelWindow* window);
