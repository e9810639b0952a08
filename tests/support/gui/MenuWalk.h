// The commands of the main menu bar that open a window of the program's, walked in the menus'
// order: for the tests that open every window a user can reach.
#pragma once

#include "mainframe/MainMenu.h"
#include "mainframe/gui/Accounts.h"

#include <functional>
#include <set>
#include <vector>
#include <wx/weakref.h>

// Calls `run` for each item of the menu layout that the frame offers enabled, but those that open
// no window of the program's (the year drop-down, the next year's files, the toolkit's folder
// chooser and help viewer). `frame` is read before each item, so `run` may replace the frame;
// the walk stops when there is none left.
void ForEveryWindowCommand(const wxWeakRef<Accounts>& frame, const std::function<void(const MenuItemSpec&)>& run);

// Sends the command of a menu item to the frame, as choosing it does.
void ChooseMenuCommand(Accounts* frame, int id);

// The top-level windows a command opened beside the frame: shown now, not among `before`, not going.
std::vector<wxTopLevelWindow*> WindowsOpenedBeside(const Accounts* frame, const std::set<wxWindow*>& before);
