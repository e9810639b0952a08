#include "common/gui/RowKeys.h"

#include <algorithm>
#include <vector>
#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

bool IsContextMenuKey(const wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_MENU || event.GetKeyCode() == WXK_WINDOWS_MENU)
        return !event.HasAnyModifiers();
    return event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT;
}

long CurrentRow(const wxListCtrl* list) {
    long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (row < 0 || list->GetItemState(row, wxLIST_STATE_SELECTED) == 0)
        row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row;
}

namespace {

// The keys that choose a list's first row while none is chosen.
bool IsFirstChoiceKey(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    return !event.HasAnyModifiers() &&
           (code == WXK_DOWN || code == WXK_UP || code == WXK_SPACE || code == WXK_HOME);
}

} // namespace

bool ChooseFirstRowByKey(wxListCtrl* list, const wxKeyEvent& event, long actedOn) {
    const long count = list->GetItemCount();
    if (!IsFirstChoiceKey(event) || count == 0 || list->GetSelectedItemCount() > 0) return false;
    const int key = event.GetKeyCode();
    long row = 0;
    if (key == WXK_HOME) {
        row = 0;
    } else if (actedOn >= 0) {
        // The arrows go on from the row a key acted on and let go; Space takes it again.
        row = std::min(actedOn, count - 1);
        if (key == WXK_DOWN) row = std::min(row + 1, count - 1);
        if (key == WXK_UP) row = std::max(row - 1, 0L);
    } else {
        // The row left current when a command let its row go, else the first.
        row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        if (row < 0 || row >= count) row = 0;
    }
    const long state = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    list->SetItemState(row, state, state);
    list->EnsureVisible(row);
    return true;
}

void KeyboardRows(wxListCtrl* list) {
    list->Bind(wxEVT_KEY_DOWN, [list](wxKeyEvent& event) {
        if (ChooseFirstRowByKey(list, event)) return;
        if (!IsContextMenuKey(event)) {
            event.Skip();
            return;
        }
        const long row = CurrentRow(list);
        if (row < 0) return;
        wxRect rect;
        list->GetItemRect(row, rect);
        wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
        click.SetEventObject(list);
        click.m_itemIndex = row;
        click.m_pointDrag = wxPoint(rect.x + 5, rect.y + rect.height / 2);
        list->GetEventHandler()->ProcessEvent(click);
    });
}

namespace {

// A click of the given kind on the cell of the grid's cursor; false when the cursor is on no row.
bool ClickCursorCell(wxGrid* grid, wxEventType type) {
    const int row = grid->GetGridCursorRow();
    const int col = std::max(grid->GetGridCursorCol(), 0);
    if (row < 0 || row >= grid->GetNumberRows()) return false;
    const wxRect cell = grid->CellToRect(row, col);
    wxGridEvent click(grid->GetId(), type, grid, row, col, cell.x + 5, cell.y + cell.height / 2);
    grid->GetEventHandler()->ProcessEvent(click);
    return true;
}

} // namespace

void RightClickByKeyboard(wxGrid* grid) {
    grid->Bind(wxEVT_KEY_DOWN, [grid](wxKeyEvent& event) {
        if (!IsContextMenuKey(event))
            event.Skip();
        else
            ClickCursorCell(grid, wxEVT_GRID_CELL_RIGHT_CLICK);
    });
}

void RightClickByKeyboard(wxListBox* list) {
    list->Bind(wxEVT_KEY_DOWN, [list](wxKeyEvent& event) {
        if (!IsContextMenuKey(event)) {
            event.Skip();
            return;
        }
        if (list->GetSelection() == wxNOT_FOUND) return;
        // A list box tells no line's place; the windows read the chosen line, not the point.
        for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent click(type);
            click.SetEventObject(list);
            click.SetId(list->GetId());
            click.m_x = 5;
            click.m_y = 5;
            list->GetEventHandler()->ProcessEvent(click);
        }
    });
}

void RightClickByKeyboard(wxTreeCtrl* tree) {
    tree->Bind(wxEVT_KEY_DOWN, [tree](wxKeyEvent& event) {
        if (!IsContextMenuKey(event)) {
            event.Skip();
            return;
        }
        const wxTreeItemId item = tree->HasFlag(wxTR_MULTIPLE) ? tree->GetFocusedItem() : tree->GetSelection();
        if (!item.IsOk()) return;
        wxRect rect;
        tree->GetBoundingRect(item, rect, true);
        wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, item);
        click.SetPoint(wxPoint(rect.x + 5, rect.y + rect.height / 2));
        tree->GetEventHandler()->ProcessEvent(click);
    });
}

namespace {

// Return (or Enter), and the context-menu keys when asked, click the cursor's row.
void BindClickingKeys(wxGrid* grid, bool menuKeys) {
    grid->Bind(wxEVT_KEY_DOWN, [grid, menuKeys](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool clicks = ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) ||
                            (menuKeys && IsContextMenuKey(event));
        if (!clicks || !ClickCursorCell(grid, wxEVT_GRID_CELL_LEFT_CLICK)) event.Skip();
    });
}

} // namespace

void ReturnClicksRow(wxGrid* grid) {
    BindClickingKeys(grid, false);
}

void KeysOpenRow(wxGrid* grid) {
    BindClickingKeys(grid, true);
}

namespace {

// The controls of the window that take the focus, in the order the window was built; a grid counts
// as one control (its inner windows are its own business).
void CollectFocusable(wxWindow* parent, std::vector<wxWindow*>& found) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        if (wxDynamicCast(child, wxGrid)) {
            found.push_back(child);
            continue;
        }
        if (child->AcceptsFocusFromKeyboard() && child->GetChildren().empty()) found.push_back(child);
        CollectFocusable(child, found);
    }
}

// The shown column after (or before) the cursor's in its row, or -1 when there is none: where Tab
// (or Shift+Tab) goes without leaving the row. Hidden columns (width 0) hold no stop.
int NextShownColumn(const wxGrid* grid, int col, bool backwards) {
    const int step = backwards ? -1 : 1;
    for (int c = col + step; c >= 0 && c < grid->GetNumberCols(); c += step)
        if (grid->IsColShown(c)) return c;
    return -1;
}

} // namespace

void TabLeavesGrid(wxGrid* grid) {
    grid->Bind(wxEVT_KEY_DOWN, [grid](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_TAB || event.AltDown()) {
            event.Skip();
            return;
        }
        const bool backwards = event.ShiftDown();
        bool leaves = event.ControlDown() || !grid->IsEditable();
        if (!leaves) {
            // An edited grid: Tab walks its cells row after row, and from the last goes on. A grid
            // without a cursor (no row yet) has no cell to walk: the keys go on at once.
            const int row = grid->GetGridCursorRow();
            const int col = grid->GetGridCursorCol();
            if (row >= 0 && col >= 0) {
                if (NextShownColumn(grid, col, backwards) >= 0) {
                    event.Skip();
                    return;
                }
                const int nextRow = row + (backwards ? -1 : 1);
                if (nextRow >= 0 && nextRow < grid->GetNumberRows()) {
                    const int first =
                        NextShownColumn(grid, backwards ? grid->GetNumberCols() : -1, backwards);
                    if (first >= 0) grid->GoToCell(nextRow, first);
                    return;
                }
            }
            leaves = true;
        }
        wxWindow* top = wxGetTopLevelParent(grid);
        if (!top) {
            event.Skip();
            return;
        }
        // The next control in the order the window was built (wx's own navigation does not enter
        // the boxes that hold the fields beside most grids), wrapping at either end.
        std::vector<wxWindow*> controls;
        CollectFocusable(top, controls);
        const auto at = std::find(controls.begin(), controls.end(), grid);
        if (controls.size() < 2 || at == controls.end()) return;
        const size_t index = static_cast<size_t>(at - controls.begin());
        const size_t count = controls.size();
        const size_t next = backwards ? (index + count - 1) % count : (index + 1) % count;
        controls[next]->SetFocusFromKbd();
    });
}

namespace {

// The list a click landed in: the control itself, or the list control whose inner window it is.
bool IsList(const wxWindow* window) {
    return window && (wxDynamicCast(window, wxListBox) || wxDynamicCast(window, wxListCtrl) ||
                      wxDynamicCast(window, wxTreeCtrl));
}

class FirstLineChooser : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_LEFT_DOWN) {
            TakeKeysOnClick(wxDynamicCast(event.GetEventObject(), wxWindow));
            return Event_Skip;
        }
        if (event.GetEventType() != wxEVT_KEY_DOWN) return Event_Skip;
        auto* list = wxDynamicCast(event.GetEventObject(), wxListBox);
        if (!list || list->HasMultipleSelection() || list->IsEmpty() || list->GetSelection() != wxNOT_FOUND)
            return Event_Skip;
        if (!IsFirstChoiceKey(static_cast<wxKeyEvent&>(event))) return Event_Skip;
        list->SetSelection(0);
        wxCommandEvent chosen(wxEVT_LISTBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(0);
        chosen.SetString(list->GetString(0));
        list->GetEventHandler()->ProcessEvent(chosen);
        return Event_Processed;
    }

private:
    // A click in a list of a window that does not hold the keyboard (a dialog shown while its parent
    // kept it, where no window manager hands it over) gives the window the keyboard, as a window
    // manager does: else the keys that follow reach the list without its focus, and the toolkit
    // scrolls on Home, End and the page keys without moving the choice, and ignores the arrows.
    static void TakeKeysOnClick(wxWindow* clicked) {
        if (!clicked || !(IsList(clicked) || IsList(clicked->GetParent()))) return;
        auto* top = wxDynamicCast(wxGetTopLevelParent(clicked), wxTopLevelWindow);
        if (top && top->IsShownOnScreen() && !top->IsActive()) top->Raise();
    }
};

} // namespace

void ChooseFirstLineByKeysInEveryListBox() {
    // Never destroyed: filters stay installed for the life of the program.
    static FirstLineChooser* chooser = nullptr;
    if (chooser) return;
    chooser = new FirstLineChooser;
    wxEvtHandler::AddFilter(chooser);
}
