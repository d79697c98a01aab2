#pragma once

// Real X input from outside the toolkit: a connection of its own to the X server that sends
// XTest events, as a user's pointer and keyboard would. Nothing goes through the toolkit's event
// path; the toolkit reads the events from the server like any other input.

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>

class RealInput {
public:
    RealInput();
    ~RealInput();
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    bool ok() const { return display != nullptr; }

    // Screen coordinates; nothing waits for the toolkit to see the events.
    void move(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    // A key by its X name ("Return", "F10", "a"), with modifiers held around it ("Shift_L",
    // "Control_L").
    void key(const char* name, std::initializer_list<const char*> modifiers = {});
    // Printable ASCII, key by key (upper case and symbols with Shift as the keymap says).
    void type(const std::string& text);
    // Lets go of every button and modifier this connection might hold.
    void releaseAll();

    // Another client's pointer grab, as a window manager holds one while it handles a click.
    bool grabPointer();
    void ungrabPointer();

    // A window manager's close request (WM_DELETE_WINDOW) to a top-level window.
    void requestClose(unsigned long window);

    // Sets a 32-bit property of a window. The server queues the change behind every event that
    // the input sent before it caused (see InputMarker).
    void setProperty(unsigned long window, const char* name, long value);

    // The requests so far reach the server before this returns.
    void sync();

private:
    void keyEvent(unsigned keycode, bool down);

    Display* display = nullptr;
};
