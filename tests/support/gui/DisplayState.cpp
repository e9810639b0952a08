#include "tests/support/gui/DisplayState.h"

#include <dlfcn.h>
#include <glib.h>
// Types and constants only: the calls below are found at run time, as the toolkit's are (the tests
// are built against wx alone; the toolkit loads these libraries).
#include <X11/Xlib.h>

namespace {

template <typename F>
F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

struct Toolkit {
    void* (*displayGetDefault)() = Find<void* (*)()>("gdk_display_get_default");
    Display* (*xDisplay)(void*) = Find<Display* (*)(void*)>("gdk_x11_display_get_xdisplay");
    guint32 (*userTime)(void*) = Find<guint32 (*)(void*)>("gdk_x11_display_get_user_time");
    void* (*defaultSeat)(void*) = Find<void* (*)(void*)>("gdk_display_get_default_seat");
    void (*seatUngrab)(void*) = Find<void (*)(void*)>("gdk_seat_ungrab");
    GList* (*listToplevels)() = Find<GList* (*)()>("gtk_window_list_toplevels");
    int (*isVisible)(void*) = Find<int (*)(void*)>("gtk_widget_get_visible");
    void (*hide)(void*) = Find<void (*)(void*)>("gtk_widget_hide");
    void* (*grabCurrent)() = Find<void* (*)()>("gtk_grab_get_current");
    void (*grabRemove)(void*) = Find<void (*)(void*)>("gtk_grab_remove");
};

struct Xlib {
    decltype(&XSync) sync = Find<decltype(&XSync)>("XSync");
    decltype(&XSetInputFocus) setInputFocus = Find<decltype(&XSetInputFocus)>("XSetInputFocus");
    decltype(&XGetInputFocus) getInputFocus = Find<decltype(&XGetInputFocus)>("XGetInputFocus");
    decltype(&XUngrabPointer) ungrabPointer = Find<decltype(&XUngrabPointer)>("XUngrabPointer");
    decltype(&XUngrabKeyboard) ungrabKeyboard = Find<decltype(&XUngrabKeyboard)>("XUngrabKeyboard");
    decltype(&XQueryKeymap) queryKeymap = Find<decltype(&XQueryKeymap)>("XQueryKeymap");
    decltype(&XQueryPointer) queryPointer = Find<decltype(&XQueryPointer)>("XQueryPointer");
    decltype(&XWarpPointer) warpPointer = Find<decltype(&XWarpPointer)>("XWarpPointer");
    decltype(&XDefaultRootWindow) rootWindow = Find<decltype(&XDefaultRootWindow)>("XDefaultRootWindow");
    decltype(&XDefaultScreen) defaultScreen = Find<decltype(&XDefaultScreen)>("XDefaultScreen");
    decltype(&XDisplayWidth) width = Find<decltype(&XDisplayWidth)>("XDisplayWidth");
    decltype(&XDisplayHeight) height = Find<decltype(&XDisplayHeight)>("XDisplayHeight");
    // The XTest extension, through which wx simulates keys and buttons.
    int (*fakeKey)(Display*, unsigned, Bool, unsigned long) =
        Find<int (*)(Display*, unsigned, Bool, unsigned long)>("XTestFakeKeyEvent");
    int (*fakeButton)(Display*, unsigned, Bool, unsigned long) =
        Find<int (*)(Display*, unsigned, Bool, unsigned long)>("XTestFakeButtonEvent");

    bool Complete() const {
        return sync && setInputFocus && getInputFocus && ungrabPointer && ungrabKeyboard && queryKeymap &&
               queryPointer && warpPointer && rootWindow && defaultScreen && width && height && fakeKey && fakeButton;
    }
};

// Windows the toolkit shows for itself (a menu, a list's popup, a tooltip) that the case's windows
// left behind: once those are gone, every toplevel still shown is one of them.
void HideToolkitWindows(const Toolkit& gtk) {
    if (!gtk.listToplevels || !gtk.isVisible || !gtk.hide) return;
    GList* windows = gtk.listToplevels();
    for (GList* w = windows; w; w = w->next)
        if (gtk.isVisible(w->data)) gtk.hide(w->data);
    g_list_free(windows);
}

void ReleaseGrabs(const Toolkit& gtk, const Xlib& x, Display* display) {
    if (gtk.grabCurrent && gtk.grabRemove)
        for (int i = 0; i < 100; ++i) {
            void* grabbing = gtk.grabCurrent();
            if (!grabbing) break;
            gtk.grabRemove(grabbing);
        }
    if (gtk.defaultSeat && gtk.seatUngrab)
        if (void* seat = gtk.defaultSeat(gtk.displayGetDefault())) gtk.seatUngrab(seat);
    x.ungrabPointer(display, CurrentTime);
    x.ungrabKeyboard(display, CurrentTime);
}

// Keys and buttons the server still counts as down (a simulated press whose release never came).
void ReleaseKeysAndButtons(const Xlib& x, Display* display) {
    char keys[32];
    x.queryKeymap(display, keys);
    for (unsigned byte = 0; byte < 32; ++byte)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (keys[byte] & (1 << bit)) x.fakeKey(display, byte * 8 + bit, False, CurrentTime);
    Window root, child;
    int rootX, rootY, x0, y0;
    unsigned mask = 0;
    x.queryPointer(display, x.rootWindow(display), &root, &child, &rootX, &rootY, &x0, &y0, &mask);
    const unsigned buttonMasks[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    for (unsigned b = 0; b < 5; ++b)
        if (mask & buttonMasks[b]) x.fakeButton(display, b + 1, False, CurrentTime);
}

bool FocusFollowsPointer(const Xlib& x, Display* display) {
    Window focus = None;
    int revert = 0;
    x.getInputFocus(display, &focus, &revert);
    return focus == PointerRoot;
}

// The focus as the server starts with it: on whatever window the pointer is in. The server ignores a
// change of focus dated before the last one; the toolkit dates its own (a window raised) with the
// time of the last key or click it handled, so this one carries that time too, which leaves later
// raises valid. Only if the server refuses it is the focus set with the server's own time.
void LetTheFocusFollowThePointer(const Toolkit& gtk, const Xlib& x, Display* display) {
    const guint32 lastUserTime = gtk.userTime ? gtk.userTime(gtk.displayGetDefault()) : 0;
    x.setInputFocus(display, PointerRoot, RevertToPointerRoot, lastUserTime);
    x.sync(display, False);
    if (FocusFollowsPointer(x, display)) return;
    x.setInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    x.sync(display, False);
}

} // namespace

std::string ResetDisplayState() {
    static const Toolkit gtk;
    static const Xlib x;
    if (!gtk.displayGetDefault || !gtk.xDisplay || !x.Complete()) return "the toolkit's or X's functions were not found";
    void* gdkDisplay = gtk.displayGetDefault();
    Display* display = gdkDisplay ? gtk.xDisplay(gdkDisplay) : nullptr;
    if (!display) return "no X display";

    HideToolkitWindows(gtk);
    ReleaseGrabs(gtk, x, display);
    ReleaseKeysAndButtons(x, display);
    LetTheFocusFollowThePointer(gtk, x, display);
    const int screen = x.defaultScreen(display);
    const int middleX = x.width(display, screen) / 2, middleY = x.height(display, screen) / 2;
    x.warpPointer(display, None, x.rootWindow(display), 0, 0, 0, 0, middleX, middleY);
    x.sync(display, False);

    std::string left;
    if (!FocusFollowsPointer(x, display)) left += "the keyboard focus does not follow the pointer; ";
    Window root, child;
    int pointerX = -1, pointerY = -1, windowX, windowY;
    unsigned mask = 0;
    x.queryPointer(display, x.rootWindow(display), &root, &child, &pointerX, &pointerY, &windowX, &windowY, &mask);
    if (pointerX != middleX || pointerY != middleY) left += "the pointer is not in the middle of the screen; ";
    if (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) left += "a button is held down; ";
    return left;
}
