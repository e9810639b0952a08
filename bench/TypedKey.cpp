// A key typed from outside a launched program, apart from the start-up benchmark's own code: the
// display server's test extension needs Xlib's names, which the program's headers use otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// A Space typed into the child's window: the display server is given the key for that window,
// which it focuses first, as a window manager would.
void PressSpace(Display* display, Window window) {
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, space, True, CurrentTime);
    XTestFakeKeyEvent(display, space, False, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
}
