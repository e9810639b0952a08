// Shared by the GUI tests and the window benchmarks (header only: the benchmarks link no test
// support library).
#pragma once

#include <dlfcn.h>

// GTK animates on its own frame clock, outside wx's event queue: a control's change of state (a
// button enabled, a box ticked) over some 200 ms, the overlay scroll bars' indicator as the
// pointer comes near, the blinking cursor of a field. Those frames fall in whatever comes next:
// a benchmark's other turn, or a test's count of paints. Each GUI test program and benchmark
// stops them once, before its first window. (Through the toolkit's own functions, found at run
// time: the programs are built against wx alone.)
inline void StopToolkitAnimations() {
    using GetSettings = void* (*)();
    using SetProperty = void (*)(void*, const char*, ...);
    const auto settings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    const auto set = reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (settings && set && settings())
        set(settings(), "gtk-enable-animations", 0, "gtk-cursor-blink", 0, nullptr);
}
