/*
 * Makes the statement's list as a hidden child of the frame, and turns keys on its current row
 * into right-click events. OnStatementKey checks the row, works out the point and sends the event;
 * CommandChosenAhead and StatementClickAt let the handler of a click read its command and describe
 * the place it hit. Two marks in the frame's StatementDisplay carry state across: rowByKeys is set
 * while a key's click is handled, and rowLetGo remembers a deselected row for the next key.
 * LeaveRowAfterDialog reads the first to decide whether the row stays chosen.
 */
#include "statement/gui/StatementList.h"

#include "common/gui/RowKeys.h"
#include "common/gui/TransactionList.h"
#include "mainframe/FrameIds.h"
#include "mainframe/gui/Accounts.h"
#include "statement/gui/StatementDisplay.h"

#include <algorithm>
#include <utility>
#include <wx/listctrl.h>

namespace {

// The statement's list made ahead of the opening, if any: a hidden child of the frame.
TransactionListCtrl* PreparedStatementList(wxWindow& frame) {
    for (wxWindow* child : frame.GetChildren())
        if (child->GetId() == frameid::StatementList)
            if (auto* list = dynamic_cast<TransactionListCtrl*>(child)) return list;
    return nullptr;
}

// The statement's list, hidden and outside the layout until the opening sizes and shows it.
TransactionListCtrl* MakeHiddenStatementList(wxWindow& frame) {
    auto* list = new TransactionListCtrl(&frame, frameid::StatementList, wxDefaultPosition, wxDefaultSize,
                                         wxLC_REPORT | wxLC_VRULES, "listCtrl");
    list->Hide();
    return list;
}

// The right click the mouse would make at `at` on the line, with the menu's command a key chose.
void SendRightClick(TransactionListCtrl& list, long line, const wxPoint& at, int command) {
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_itemIndex = line;
    click.m_pointDrag = at;
    click.SetInt(command);
    // ProcessEvent returns only once the handlers have run, so the caller can hold a flag during
    // the click and look at the selection after it.
    list.GetEventHandler()->ProcessEvent(click);
}

void OnStatementKey(Accounts& frame, wxKeyEvent& event) {
    TransactionListCtrl* list = frame.StatementList;
    // Read and reset before any return, so that a row let go serves the very next key and no later
    // one.
    const long letGo = std::exchange(frame.Display().rowLetGo, -1);
    if (list && ChooseFirstRowByKey(list, event, letGo)) return;
    const int key = event.GetKeyCode();
    const bool menu = IsContextMenuKey(event);
    const bool modify = !event.HasAnyModifiers() && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER);
    const bool mark = !event.HasAnyModifiers() && key == WXK_SPACE;
    const long line = list ? CurrentRow(list) : -1;
    // Keys without a meaning here, and rows outside the statement's lines, are skipped so that the
    // list's own key handling still gets them.
    if ((!menu && !modify && !mark) || line < 0 || line >= frame.Statement().LineCount()) {
        event.Skip();
        return;
    }
    wxRect rect;
    list->GetItemRect(line, rect);
    // Where the mouse would click for the same action: the row's left end, or its "Rec" cell.
    const int x = mark ? (frame.RecColumnLeft + frame.RecColumnRight) / 2 : rect.x + 5;
    const wxPoint at(x, rect.y + rect.height / 2);
    // With "Rec" from 300 to 340 the point tested is x = 320. An empty or reversed column has no
    // cell to click.
    if (mark) {
        // Space marks a row or, where nothing can be marked, goes on to the list.
        if (frame.RecColumnRight <= frame.RecColumnLeft ||
            RowActions::ZoneOfClick(StatementClickAt(frame, line, at.x)) != RowActions::ClickZone::ToggleMark) {
            event.Skip();
            return;
        }
    }
    // Set for as long as the click is handled, whichever way its handling ends.
    struct ByKeys {
        bool& flag;
        explicit ByKeys(bool& f) : flag(f) { flag = true; }
        ~ByKeys() { flag = false; }
    } byKeys(frame.Display().rowByKeys);
    SendRightClick(*list, line, at, modify ? static_cast<int>(frameid::ModifyRow) : static_cast<int>(wxID_NONE));
    // When the click leaves no row selected, the line is kept so that the next arrow goes on from
    // it.
    if (mark && list->GetSelectedItemCount() == 0) frame.Display().rowLetGo = line;
}

} // namespace

// Does nothing when the frame already has its list, is closing, or holds a prepared one, so
// repeated calls make no second list.
void PrepareStatementList(Accounts& frame) {
    if (frame.StatementList || frame.IsBeingDestroyed() || PreparedStatementList(frame)) return;
    MakeHiddenStatementList(frame);
}

// The frame's StatementList pointer is not set here; that is left to the caller.
TransactionListCtrl* TakeStatementList(wxWindow& frame) {
    TransactionListCtrl* list = PreparedStatementList(frame);
    return list ? list : MakeHiddenStatementList(frame);
}

// StatementList must be set before this call. The handler keeps a reference to the frame, which
// therefore has to outlive the list.
void BindStatementKeys(Accounts& frame) {
    frame.StatementList->Bind(wxEVT_KEY_DOWN, [&frame](wxKeyEvent& event) { OnStatementKey(frame, event); });
}

void LeaveRowAfterDialog(Accounts& frame, long line, long ordinal) {
    TransactionListCtrl* list = frame.StatementList;
    if (!list) return;
    const long count = list->GetItemCount();
    if (!frame.Display().rowByKeys) {
        if (line >= 0 && line < count) {
            list->SetItemState(line, 0, wxLIST_STATE_SELECTED);
            frame.Display().rowLetGo = line;
        }
        return;
    }
    const long found = ordinal > 0 ? frame.Statement().FindOrdinal(ordinal) : -1;
    ChooseOnlyLine(list, found >= 0 ? found : std::min(line, count - 1));
}

// Other selected lines are cleared first; the row itself is passed over, so it is not deselected
// and selected again.
void ChooseOnlyLine(TransactionListCtrl* list, long row) {
    if (row < 0) return;
    for (long other = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other >= 0;
         other = list->GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (other != row) list->SetItemState(other, 0, wxLIST_STATE_SELECTED);
    const long state = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    list->SetItemState(row, state, state);
}

int CommandChosenAhead(const wxListEvent& click) {
    return click.GetInt() == frameid::ModifyRow ? static_cast<int>(frameid::ModifyRow) : static_cast<int>(wxID_NONE);
}

// Needs the frame's StatementList to exist. The selected count is the one at the time of the call,
// so it must be asked before the selection changes.
RowActions::ClickContext StatementClickAt(const Accounts& frame, long line, int x) {
    const StatementModel& statement = frame.Statement();
    RowActions::ClickContext click;
    click.x = x;
    click.categoryRight = frame.CategoryColumnRight;
    click.recLeft = frame.RecColumnLeft;
    click.recRight = frame.RecColumnRight;
    click.selectedCount = frame.StatementList->GetSelectedItemCount();
    click.kind = statement.KindOf(line);
    click.totalsToDateLine = line == statement.TotalsToDateLine();
    click.groupedRow = statement.IsGroupedRow(line);
    click.accountActive = frame.AccountActive;
    click.statement = statement.Kind();
    return click;
}
