#include "common/gui/UnchosenList.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/translation.h>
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
    explicit Toolkit(void* (*lookup)(const char*)) {
        Find(lookup, "gtk_tree_view_get_selection", selection);
        Find(lookup, "gtk_tree_selection_get_mode", mode);
        Find(lookup, "gtk_tree_selection_set_mode", setMode);
        Find(lookup, "gtk_tree_selection_count_selected_rows", count);
        Find(lookup, "g_signal_connect_data", connect);
    }

    GetSelection selection = nullptr;
    GetMode mode = nullptr;
    SetMode setMode = nullptr;
    CountSelected count = nullptr;
    Connect connect = nullptr;
    wxString missing; // the names of the calls not found

    bool Usable() const { return missing.empty(); }

private:
    template <class Call> void Find(void* (*lookup)(const char*), const char* name, Call& call) {
        call = reinterpret_cast<Call>(lookup(name));
        if (!call) missing += (missing.empty() ? "" : ", ") + wxString(name);
    }
};

void* LookUpLoaded(const char* name) { return dlsym(RTLD_DEFAULT, name); }

// Found with `lookup`; what is missing is said in the log.
Toolkit FindToolkit(void* (*lookup)(const char*)) {
    Toolkit found(lookup);
    if (!found.Usable())
        wxLogWarning(_("The lists of this program may choose their first row by themselves when they take the "
                       "focus: the graphical toolkit lacks %s."),
                     found.missing);
    return found;
}

// Found once, at the first list.
const Toolkit& Gtk() {
    static const Toolkit toolkit = FindToolkit(&LookUpLoaded);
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

bool FindToolkitCallsForUnchosenLists(void* (*lookup)(const char* name)) {
#ifdef __WXGTK__
    return FindToolkit(lookup).Usable();
#else
    (void)lookup;
    return false;
#endif
}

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
