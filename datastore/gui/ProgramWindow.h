// What the application object does before the event loop: the image handlers, where catalogs are
// found, and the main window over the display's work area.
#pragma once

class Accounts;

// Shows the main window; its own start-up timer then runs the start-up sequence. Null when the
// screen is too narrow and the window refused itself.
Accounts* ShowProgramWindow();
