#include "common/gui/PopupChoice.h"

#include <wx/combobox.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK__
// The toolkit's combo box marks its edit as not cancelled each time an entry of its popup is
// activated, whether or not that changes the entry shown; nothing else in a combo box outside a
// list cell sets the mark. Set as the popup opens, it is still set after a dismissal.
constexpr const char* kCancelledMark = "editing-canceled";

// The toolkit is already loaded by the program, so its calls are looked up, not linked.
struct Toolkit {
    using TypeFromName = unsigned long (*)(const char*);
    using InstanceIsA = int (*)(void*, unsigned long);
    using SetProperty = void (*)(void*, const char*, ...);
    using GetProperty = void (*)(void*, const char*, ...);

    Toolkit()
        : typeFromName(reinterpret_cast<TypeFromName>(dlsym(RTLD_DEFAULT, "g_type_from_name"))),
          instanceIsA(reinterpret_cast<InstanceIsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"))),
          set(reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "g_object_set"))),
          get(reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "g_object_get"))) {}

    // The list's own combo box of the toolkit, or null.
    void* ComboBox(wxComboBox* list) const {
        if (!typeFromName || !instanceIsA || !set || !get) return nullptr;
        void* widget = list->GetHandle();
        const unsigned long type = typeFromName("GtkComboBox");
        return widget && type && instanceIsA(widget, type) ? widget : nullptr;
    }

    TypeFromName typeFromName;
    InstanceIsA instanceIsA;
    SetProperty set;
    GetProperty get;
};

const Toolkit& Gtk() {
    static const Toolkit toolkit;
    return toolkit;
}
#endif

} // namespace

void WatchPopupChoices(wxComboBox* list) {
    list->Bind(wxEVT_COMBOBOX_DROPDOWN, [list](wxCommandEvent& event) {
        event.Skip();
#ifdef __WXGTK__
        if (void* combo = Gtk().ComboBox(list)) Gtk().set(combo, kCancelledMark, 1, nullptr);
#endif
    });
}

bool PopupEntryChosen(wxComboBox* list) {
#ifdef __WXGTK__
    void* combo = Gtk().ComboBox(list);
    if (!combo) return false;
    int cancelled = 1;
    Gtk().get(combo, kCancelledMark, &cancelled, nullptr);
    return !cancelled;
#else
    (void)list;
    return false;
#endif
}
