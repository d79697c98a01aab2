/*
 * Turns calls into XTest requests on a private X connection, which the server treats as device
 * input. Keys go from name or character to keysym to keycode, and keyEvent() sends each press or
 * release. Input methods only flush, so they return before the server has necessarily acted;
 * sync(), releaseAll() and the grab methods wait for it. Apart from sync() and the destructor, the
 * methods need ok() to be true.
 */
#include "RealInput.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <cctype>

#include "ProgramRun.h"

RealInput::RealInput() {
    display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Without XTest the connection is dropped, so a null display stands for both failures.
    if (display != nullptr && !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        display = nullptr;
    }
}

RealInput::~RealInput() {
    if (display == nullptr) return;
    releaseAll();
    XCloseDisplay(display);
}

void RealInput::sync() {
    if (display != nullptr) XSync(display, False);
}

void RealInput::move(int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

void RealInput::press(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(display);
}

void RealInput::release(int button) {
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(display);
}

void RealInput::click(int x, int y, int button) {
    move(x, y);
    press(button);
    release(button);
}

void RealInput::keyEvent(unsigned keycode, bool down) {
    // Keycode 0 means that the keymap has no key for the keysym, so nothing is sent.
    if (keycode != 0) XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
}

void RealInput::key(const char* name, std::initializer_list<const char*> modifiers) {
    for (const char* m : modifiers) keyEvent(XKeysymToKeycode(display, XStringToKeysym(m)), true);
    const unsigned code = XKeysymToKeycode(display, XStringToKeysym(name));
    keyEvent(code, true);
    keyEvent(code, false);
    // Modifiers come up in reverse: Control_L, Shift_L around z gives Control, Shift and z down,
    // then z, Shift and Control up.
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) {
        keyEvent(XKeysymToKeycode(display, XStringToKeysym(*m)), false);
    }
    XFlush(display);
}

void RealInput::type(const std::string& text) {
    for (char c : text) {
        const KeySym sym = static_cast<unsigned char>(c);  // Latin-1 keysyms are the characters
        const KeyCode code = XKeysymToKeycode(display, sym);
        if (code == 0) continue;
        // The keymap's second column is the shifted one.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym &&
                             XkbKeycodeToKeysym(display, code, 0, 1) == sym;
        // On a US keymap 'A' is 65 while its key's first column gives 97 and its second 65, so
        // Shift is held; '5' matches the first column and goes without.
        if (shifted) keyEvent(XKeysymToKeycode(display, XStringToKeysym("Shift_L")), true);
        keyEvent(code, true);
        keyEvent(code, false);
        if (shifted) keyEvent(XKeysymToKeycode(display, XStringToKeysym("Shift_L")), false);
    }
    XFlush(display);
}

void RealInput::releaseAll() {
    for (unsigned b = 1; b <= 5; ++b) XTestFakeButtonEvent(display, b, False, CurrentTime);
    for (const char* m : {"Shift_L", "Control_L", "Alt_L"}) {
        keyEvent(XKeysymToKeycode(display, XStringToKeysym(m)), false);
    }
    XSync(display, False);
}

bool RealInput::grabPointer() {
    // With owner_events False, button events go to this connection instead of the window under the
    // pointer. Async modes keep further events flowing during the grab. A grab held by another
    // client makes the result false.
    const int status = XGrabPointer(display, DefaultRootWindow(display), False,
                                    ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    XSync(display, False);
    return status == GrabSuccess;
}

void RealInput::ungrabPointer() {
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
}

void RealInput::requestClose(unsigned long window) {
    sendCloseRequest(display, window);
    XSync(display, False);
}

void RealInput::setProperty(unsigned long window, const char* name, long value) {
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the address
    // of value fits as it is. Replacing with an equal value still raises a property event.
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
}
