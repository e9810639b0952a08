/*
 * Asks GTK whether a drop-down's popup is open and where one entry lies, through functions looked
 * up by name in the running process. ListPopupEntryRect goes through ListPopupShown first, then
 * from the combo box to its accessible, the popup widget, the child at the index and that child's
 * window. A step that yields null ends in an empty rectangle.
 */
#include "tests/support/gui/ListPopup.h"

#include <dlfcn.h>
#include <wx/window.h>

namespace {

// Through the toolkit's own functions, found at run time: the test programs are built against wx.
template <class Call> Call Find(const char* name) {
    // Gives null for a name that is not loaded, so callers test the pointer first. The cast checks
    // nothing: Call must match the C signature.
    return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

// GTK writes four ints through a pointer to this, so the fields' type and order must stay.
struct Allocation {
    int x, y, width, height;
};

} // namespace

bool ListPopupShown(wxWindow* list) {
    using GetProperty = void (*)(void*, const char*, ...);
    static const auto get = Find<GetProperty>("g_object_get");
    if (!get || !list || !list->GetHandle()) return false;
    // An int, since GTK writes a gboolean, which is wider than a bool.
    int shown = 0;
    get(list->GetHandle(), "popup-shown", &shown, nullptr);
    return shown != 0;
}

wxRect ListPopupEntryRect(wxWindow* list, int index) {
    using PopupAccessible = void* (*)(void*);
    using AccessibleWidget = void* (*)(void*);
    using Children = void* (*)(void*);
    using NthData = void* (*)(void*, unsigned);
    using FreeList = void (*)(void*);
    using WidgetWindow = void* (*)(void*);
    using WindowOrigin = int (*)(void*, int*, int*);
    using WidgetAllocation = void (*)(void*, Allocation*);
    using IsMapped = int (*)(void*);
    static const auto accessible = Find<PopupAccessible>("gtk_combo_box_get_popup_accessible");
    static const auto widgetOf = Find<AccessibleWidget>("gtk_accessible_get_widget");
    static const auto children = Find<Children>("gtk_container_get_children");
    static const auto nth = Find<NthData>("g_list_nth_data");
    static const auto freeList = Find<FreeList>("g_list_free");
    static const auto windowOf = Find<WidgetWindow>("gtk_widget_get_window");
    static const auto origin = Find<WindowOrigin>("gdk_window_get_origin");
    static const auto allocation = Find<WidgetAllocation>("gtk_widget_get_allocation");
    static const auto mapped = Find<IsMapped>("gtk_widget_get_mapped");
    if (!accessible || !widgetOf || !children || !nth || !freeList || !windowOf || !origin || !allocation ||
        !mapped || !ListPopupShown(list))
        return wxRect();
    void* a11y = accessible(list->GetHandle());
    void* popup = a11y ? widgetOf(a11y) : nullptr;
    if (!popup || !mapped(popup)) return wxRect();
    void* entries = children(popup);
    void* entry = index >= 0 ? nth(entries, static_cast<unsigned>(index)) : nullptr;
    // Frees only the list's nodes; the entry widget still belongs to the popup.
    freeList(entries);
    void* window = entry ? windowOf(entry) : nullptr;
    if (!window) return wxRect();
    // An entry draws in its menu's window, at its allocation there.
    int x = 0, y = 0;
    origin(window, &x, &y);
    Allocation at{};
    allocation(entry, &at);
    // An origin of (100, 200) and an allocation of (0, 24, 80, 24) give (100, 224, 80, 24).
    return wxRect(x + at.x, y + at.y, at.width, at.height);
}
