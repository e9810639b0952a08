/*
 * Each sender opens its own connection to the X server, sends its input and synchronises before
 * the connection closes on return. The close request is a client message to the window's X id,
 * while keys and clicks are simulated through XTest. Toolkit and XTest functions are looked up at
 * run time, and a sender that lacks one returns false. True means the input was sent: the
 * program's event loop has still to handle it.
 */
#include "tests/support/gui/ServerInput.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <memory>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace {

struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, CloseDisplay>;

// Gives 0 while the widget has no GDK window, as before it is realized, and the caller takes that
// as failure.
unsigned long ServerWindowOf(wxWindow* topLevel) {
    using GetWindow = void* (*)(void*);
    using GetXid = unsigned long (*)(void*);
    static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!topLevel || !getWindow || !getXid || !topLevel->GetHandle()) return 0;
    void* window = getWindow(topLevel->GetHandle());
    return window ? getXid(window) : 0;
}

} // namespace

bool RequestCloseThroughServer(wxWindow* topLevel) {
    const unsigned long window = ServerWindowOf(topLevel);
    Connection display(XOpenDisplay(nullptr));
    if (!window || !display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events it selected.
    if (!XSendEvent(display.get(), window, False, NoEventMask, &event)) return false;
    // Handled by the server before this returns: the request is on its way to the program.
    XSync(display.get(), False);
    return true;
}

namespace {

// The XTest extension's library is there wherever the toolkit simulates input; its headers need not
// be.
void* XTest() {
    static void* const xtest = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
    return xtest;
}

} // namespace

bool TypeKeyThroughServer(const char* key, bool ctrl) {
    return TypeKeyThroughServer(ctrl ? "Control_L" : nullptr, key);
}

bool TypeKeyThroughServer(const char* modifier, const char* key) {
    using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
    static const auto fakeKey =
        XTest() ? reinterpret_cast<FakeKey>(dlsym(XTest(), "XTestFakeKeyEvent")) : nullptr;
    Connection display(XOpenDisplay(nullptr));
    if (!fakeKey || !display) return false;
    // An unknown name, or a key the keyboard lacks, gives code 0. The code stands for a physical
    // key, so "A" and "a" press the same one and Shift has to be asked for as the modifier.
    const KeyCode code = XKeysymToKeycode(display.get(), XStringToKeysym(key));
    const KeyCode held = modifier ? XKeysymToKeycode(display.get(), XStringToKeysym(modifier)) : 0;
    if (!code || (modifier && !held)) return false;
    // The modifier goes down first and comes up last, or the key would arrive without it; left
    // down, it would alter later input.
    if (held) fakeKey(display.get(), held, True, CurrentTime);
    fakeKey(display.get(), code, True, CurrentTime);
    fakeKey(display.get(), code, False, CurrentTime);
    if (held) fakeKey(display.get(), held, False, CurrentTime);
    XSync(display.get(), False);
    return true;
}

bool KeysFollowPointerThroughServer() {
    Connection display(XOpenDisplay(nullptr));
    if (!display) return false;
    XSetInputFocus(display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display.get(), False);
    return true;
}

bool ClickThroughServer(const wxPoint& screenPoint) {
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
    static const auto fakeMotion =
        XTest() ? reinterpret_cast<FakeMotion>(dlsym(XTest(), "XTestFakeMotionEvent")) : nullptr;
    static const auto fakeButton =
        XTest() ? reinterpret_cast<FakeButton>(dlsym(XTest(), "XTestFakeButtonEvent")) : nullptr;
    Connection display(XOpenDisplay(nullptr));
    if (!fakeMotion || !fakeButton || !display) return false;
    // Screen -1 is the one the pointer is on. The move comes first because the press lands
    // wherever the pointer is.
    fakeMotion(display.get(), -1, screenPoint.x, screenPoint.y, CurrentTime);
    fakeButton(display.get(), 1, True, CurrentTime);
    fakeButton(display.get(), 1, False, CurrentTime);
    XSync(display.get(), False);
    return true;
}
