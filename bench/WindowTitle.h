// A top window's title as the display server holds it, for the benchmarks that watch a program from
// outside its process.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <string>

// The title the toolkit gave the window (UTF-8), empty when it has none.
inline std::string WindowTitle(Display* display, Window window) {
    std::string title;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", 0);
    if (XGetWindowProperty(display, window, name, 0, 1024, 0, utf8, &type, &format, &items, &after, &data) == 0 &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    return title;
}
