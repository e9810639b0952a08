#include "tests/support/gui/MenuWalk.h"

#include "mainframe/FrameIds.h"

#include <set>
#include <vector>
#include <wx/menu.h>
#include <wx/toplevel.h>

namespace {

bool OpensNoWindowOfOurs(int id) {
    static const std::set<int> ids = {
        frameid::YearChoice,        // a drop-down of years, not a window
        frameid::NewYearGeneration, // these three make the next year's files
        frameid::NewYearCreation, frameid::NewYearUpdate,
        frameid::ImportBase, // a folder chooser of the toolkit
        frameid::Help,       // the help viewer of the toolkit
    };
    return ids.count(id) > 0;
}

bool WalkItems(const wxWeakRef<Accounts>& frame, const std::vector<MenuItemSpec>& items,
               const std::function<void(const MenuItemSpec&)>& run) {
    for (const MenuItemSpec& item : items) {
        if (!frame.get() || frame->IsBeingDeleted()) return false;
        if (item.hasSubmenu) {
            if (!WalkItems(frame, item.submenu, run)) return false;
            continue;
        }
        if (OpensNoWindowOfOurs(item.id) || !IsItemEverEnabled(item.id)) continue;
        // The menus the base does not use (the association's) are not in the bar.
        if (!frame->MenuBar->FindItem(item.id) || !frame->MenuBar->IsEnabled(item.id)) continue;
        run(item);
    }
    return true;
}

} // namespace

void ChooseMenuCommand(Accounts* frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}

std::vector<wxTopLevelWindow*> WindowsOpenedBeside(const Accounts* frame, const std::set<wxWindow*>& before) {
    std::vector<wxTopLevelWindow*> opened;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != frame && !before.count(window) && window->IsShown() && !window->IsBeingDeleted())
            opened.push_back(static_cast<wxTopLevelWindow*>(window));
    return opened;
}

void ForEveryWindowCommand(const wxWeakRef<Accounts>& frame, const std::function<void(const MenuItemSpec&)>& run) {
    for (const TopMenuSpec& top : MainMenuLayout())
        if (!WalkItems(frame, top.items, run)) return;
}
