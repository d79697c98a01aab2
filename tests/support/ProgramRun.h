#pragma once

// Runs the real program as a user starts it: on an X server of the test's own, with the
// environment a desktop gives it, optionally under a window manager. Waits for its window, closes
// it as a window manager does (WM_DELETE_WINDOW) and reports what was seen.

#include <sys/types.h>

#include <string>
#include <vector>

// The filter for the toolkit's criticals and warnings in a program's error output.
#include "ToolkitComplaints.h"

// A child process whose error output is collected.
class Child {
public:
    // Each entry of env is "NAME=value" to set or "NAME" to remove.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Collects pending error output and notes whether the child has ended.
    void poll();
    // Polls until the child ends or ms milliseconds pass; returns whether it ended.
    bool waitExit(int ms);
    bool ended() const { return ended_; }
    // The exit status, or -1 for a child killed by a signal or still running.
    int exitStatus() const;
    const std::string& errors() const { return errors_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int errorFd_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string errors_;
};

// An Xvfb on a display number it picks itself (-displayfd), so that tests can run in parallel;
// it never resets, so no other client's coming and going drops the test's connections.
class XServer {
public:
    // extra: further Xvfb arguments, such as "-extension", "GLX".
    explicit XServer(const std::string& screen = "1920x1080x24",
                     const std::vector<std::string>& extra = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return !name_.empty(); }
    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

    // Starts a window manager on this server and waits until it manages the screen.
    bool startWindowManager(const std::vector<std::string>& argv);

private:
    pid_t pid_ = -1;
    std::string name_;
    Child* windowManager_ = nullptr;
};

// A Wayland desktop without a screen: weston's headless backend with XWayland, in a runtime folder
// of its own. XWayland starts when the first X client connects to xDisplay().
class WaylandDesktop {
public:
    WaylandDesktop();
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    bool ok() const { return !xDisplay_.empty(); }
    // What a Wayland session sets for its programs: XDG_RUNTIME_DIR, WAYLAND_DISPLAY and DISPLAY.
    std::vector<std::string> environment() const;
    const std::string& xDisplay() const { return xDisplay_; }
    // weston's log, for a test's failure message.
    std::string log() const;

private:
    pid_t pid_ = -1;
    std::string runtimeDir_;
    std::string xDisplay_;
};

struct RunResult {
    bool windowAppeared = false;
    bool endedBeforeWindow = false;
    bool answeredPing = false;  // the program handled events once its window was shown
    bool endedAfterClose = false;
    int exitStatus = -1;  // -1: killed by a signal, or never ended by itself
    std::string errors;   // everything the program wrote to its error output

    // Where the window was when it appeared, in root coordinates: the client area, the frame
    // extents a window manager announced (left, right, top, bottom) and the screen.
    int clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
    bool hasFrameExtents = false;
    long frameExtents[4] = {0, 0, 0, 0};
    int screenWidth = 0, screenHeight = 0;

    // The window's WM_CLASS, which docks match against a desktop entry's StartupWMClass.
    std::string wmName, wmClass;
    // Pixels of the window in the canvas's clear colour, as the X server shows them; counted only
    // when runAndClose is asked for canvasPixels.
    long canvasPixels = 0;
};

// The program's environment on a desktop that sets the variables `desktop` ("NAME=value"), with
// extra applied after them: the test's own settings that would change what is tried are cleared.
std::vector<std::string> environmentFor(const std::vector<std::string>& desktop,
                                        const std::vector<std::string>& extra);
// The same on an X server of a test's own.
std::vector<std::string> environmentFor(const XServer& server,
                                        const std::vector<std::string>& extra);

// metacity as the tests start it: no compositing, no session manager. A function, so that other
// files' tables of window managers can be built from it as the program starts.
std::vector<std::string> metacity();

// The program's main window once it is viewable, looked for every pollMs for up to 30 s; 0 when
// the program ended first or none came.
unsigned long waitForWindow(struct _XDisplay* display, Child& child, int pollMs);

// Where the window is, once it has held still (a window manager may still place and decorate it)
// for 200 ms, or 5 s have passed: its client area and the frame extents in result.
void readSettledPlace(struct _XDisplay* display, unsigned long window, RunResult& result);

// Starts program watching the display watched, with env applied ("NAME=value" or "NAME"), waits
// for its main window and for the program to answer a ping from it, closes it and waits for the
// program to end. With canvasPixels, it first waits (up to 10 s) until at least that many pixels
// of the window show the canvas's clear colour; with canvasAfterMs as well, it counts them once,
// that many milliseconds after the window appeared, and does not wait for them.
RunResult runAndClose(const std::string& program, const std::string& watched,
                      const std::vector<std::string>& env, long canvasPixels = 0,
                      int canvasAfterMs = -1);

// How many pixels of a window (with those of the windows inside it), as the X server shows them,
// have the canvas's clear colour; 0 for a window that is not viewable.
long clearColourPixels(struct _XDisplay* display, unsigned long window);

// Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
void sendCloseRequest(struct _XDisplay* display, unsigned long window);

// What became of one close request sent soon after the window appeared.
struct EarlyCloseResult {
    bool windowAppeared = false;
    bool endedAfterClose = false;  // within the wait, after the one request
    // Where the first request went unanswered: whether a second one ended the program.
    bool endedAfterSecondRequest = false;
    int exitStatus = -1;  // -1: killed by a signal, or never ended by itself
    std::string errors;
};

// Starts program with env applied on the display that `display` is connected to, waits until its
// main window is viewable, sends one close request delayMs later, as a user or a session's logout
// may at any moment, and waits up to waitMs for the program to end. The caller's connection stays
// open across runs, so that the X server does not reset between them.
EarlyCloseResult closeSoonAfterShown(struct _XDisplay* display, const std::string& program,
                                     const std::vector<std::string>& env, int delayMs, int waitMs);

// Empty when the decorated frame (the client area grown by the frame extents) lies centred on the
// screen within tolerance pixels each way; otherwise what is off.
std::string offCentre(const RunResult& result, int tolerance);
