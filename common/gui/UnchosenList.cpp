#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/toplevel.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK__
// The toolkit is already loaded by the program, so its calls are looked up, not linked.
using GetSelection = void* (*)(void*);
using GetMode = int (*)(void*);
using SetMode = void (*)(void*, int);
using CountSelected = int (*)(void*);
using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);

constexpr int kSelectionSingle = 1;   // GTK_SELECTION_SINGLE
constexpr int kSelectionBrowse = 2;   // GTK_SELECTION_BROWSE
constexpr int kSelectionMultiple = 3; // GTK_SELECTION_MULTIPLE
constexpr int kConnectAfter = 1;      // G_CONNECT_AFTER

struct Toolkit {
    GetSelection selection = reinterpret_cast<GetSelection>(dlsym(RTLD_DEFAULT, "gtk_tree_view_get_selection"));
    GetMode mode = reinterpret_cast<GetMode>(dlsym(RTLD_DEFAULT, "gtk_tree_selection_get_mode"));
    SetMode setMode = reinterpret_cast<SetMode>(dlsym(RTLD_DEFAULT, "gtk_tree_selection_set_mode"));
    CountSelected count =
        reinterpret_cast<CountSelected>(dlsym(RTLD_DEFAULT, "gtk_tree_selection_count_selected_rows"));
    Connect connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    bool Usable() const { return selection && mode && setMode && count && connect; }
};

const Toolkit& Gtk() {
    static const Toolkit toolkit;
    return toolkit;
}

// The tree view that shows the list whose selection mode is lent out while it takes the focus, and
// its own mode.
void* g_lentTree = nullptr;
int g_lentMode = kSelectionSingle;

// A tree view taking the focus with no cursor puts its cursor on the first row and, in a single
// selection list, selects it. In a multiple selection list it only moves the cursor: the list is
// one for the length of the focus change when nothing is chosen. Switching back from multiple to
// single (or browse) selection with nothing selected changes no selection, so no event reaches wx.
void BeforeGrabFocus(void* tree, void*) {
    const Toolkit& gtk = Gtk();
    void* selection = gtk.selection(tree);
    const int mode = gtk.mode(selection);
    if (g_lentTree || (mode != kSelectionSingle && mode != kSelectionBrowse) || gtk.count(selection) != 0) return;
    gtk.setMode(selection, kSelectionMultiple);
    g_lentTree = tree;
    g_lentMode = mode;
}

void AfterGrabFocus(void* tree, void*) {
    if (g_lentTree != tree) return;
    g_lentTree = nullptr;
    Gtk().setMode(Gtk().selection(tree), g_lentMode);
}
#endif

// The key that would choose the row under the keyboard cursor, with nothing chosen yet: the
// window's default button answers it, as it does in the window's other controls.
void PressDefaultButton(wxListBox* list) {
    auto* window = wxDynamicCast(wxGetTopLevelParent(list), wxTopLevelWindow);
    auto* button = window ? wxDynamicCast(window->GetDefaultItem(), wxButton) : nullptr;
    if (!button || !button->IsEnabled() || !button->IsShownOnScreen()) return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

} // namespace

void KeepUnchosenUntilPicked(wxListBox* list) {
#ifdef __WXGTK__
    if (Gtk().Usable() && list->m_treeview) {
        Gtk().connect(list->m_treeview, "grab-focus", reinterpret_cast<void (*)()>(&BeforeGrabFocus), nullptr,
                      nullptr, 0);
        Gtk().connect(list->m_treeview, "grab-focus", reinterpret_cast<void (*)()>(&AfterGrabFocus), nullptr,
                      nullptr, kConnectAfter);
    }
#endif
    list->Bind(wxEVT_KEY_DOWN, [list](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() &&
            list->GetSelection() == wxNOT_FOUND) {
            PressDefaultButton(list);
            return;
        }
        event.Skip();
    });
}
