// The two keys that open a context menu, for tables of cases that press each in turn.
#pragma once

#include <wx/defs.h>

struct MenuKey {
    const char* name;
    int key;
    int modifiers;
};

inline constexpr MenuKey kMenuKeys[] = {{"Shift+F10", WXK_F10, wxMOD_SHIFT}, {"Menu key", WXK_MENU, wxMOD_NONE}};
