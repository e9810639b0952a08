// Keys for the rows of lists and grids whose commands sit on a right click, so that a user on the
// keyboard reaches them, and for read-only grids that would otherwise keep Tab to themselves.
#pragma once

class wxGrid;
class wxKeyEvent;
class wxListBox;
class wxListCtrl;
class wxTreeCtrl;

// The keys that open a context menu: the Menu key, and Shift+F10.
bool IsContextMenuKey(const wxKeyEvent& event);

// The row a key acts on: the focused row when it is selected, else the first selected; -1 for none.
long CurrentRow(const wxListCtrl* list);

// While no row of the list is chosen, the first Down, Up, Space or Home chooses a row and makes it
// current: the row still current after a command let it go, else (and for Home) the first. The
// list would otherwise move on from a row it never chose (the second row chosen, or none in a list
// of one). `actedOn`, when given, is the row the previous key acted on and let go (a mark set by
// Space): Down and Up go on to the row after or before it, Space takes it again. True when the key
// was spent so.
bool ChooseFirstRowByKey(wxListCtrl* list, const wxKeyEvent& event, long actedOn = -1);

// The Menu key and Shift+F10 act as a right click on the list's current row (the focused one, else
// the first selected), at the row's left end; ChooseFirstRowByKey applies.
void KeyboardRows(wxListCtrl* list);

// The Menu key and Shift+F10 act as a right click on the row of the grid's cursor.
void RightClickByKeyboard(wxGrid* grid);

// The Menu key and Shift+F10 act as a right click (press and release) on the list box's chosen
// line; nothing happens while no line is chosen.
void RightClickByKeyboard(wxListBox* list);

// The Menu key and Shift+F10 act as a right click on the tree's selected item.
void RightClickByKeyboard(wxTreeCtrl* tree);

// Return (or Enter) acts as a left click on the row of the grid's cursor.
void ReturnClicksRow(wxGrid* grid);
// Return, the Menu key and Shift+F10 act as a left click on the row of the grid's cursor: for the
// grids whose click opens the line's detail, as the report's cells open theirs.
void KeysOpenRow(wxGrid* grid);

// In a grid that is not edited, Tab and Shift+Tab move on to the window's next and previous
// control; Ctrl+Tab and Ctrl+Shift+Tab do so in any grid. In an edited grid Tab walks the cells row
// after row, and Tab from the last cell (Shift+Tab from the first) moves on as well.
void TabLeavesGrid(wxGrid* grid);

// In every single-choice list box of the program that has nothing chosen yet, the first Down, Up,
// Space or Home chooses the first line (the toolkit would move from a first line it never chose,
// or not choose it). A click in any list of a window that does not hold the keyboard gives it the
// keyboard, so that the keys after the click move the choice. Installed once; later calls do nothing.
void ChooseFirstLineByKeysInEveryListBox();
