#pragma once

// The editor's workarounds for GTK 3, GDK and X11, behind plain functions in the toolkit's own
// types. Each body file says what it works around, where it was seen and when it can go; the
// classes call each function in one line and include no GTK, GDK, Xlib or GLX header.

#include <wx/defs.h>

#include <memory>

class wxFrame;
class wxGLCanvas;
class wxGLContext;
class wxKeyEvent;
class wxPoint;
class wxSize;
class wxSpinCtrl;
class wxStaticText;
class wxString;
class wxWindow;

namespace port {

// Start-up (Startup.cpp)

// Lets GDK open X11 whatever GDK_BACKEND names; false, with one line on stderr, when there is no
// X display to open. Runs before the toolkit starts.
bool prepareDisplay();

// Memory that the program frees stays in it for reuse, so that a frame's allocations, freed by
// the next, never go back to the kernel to be faulted in again. Runs before the toolkit starts.
void keepFreedMemory();

// Gives the memory freed and kept so far back to the kernel: for when the program rests.
void returnFreedMemory();

// The GL context (GLContext.cpp)

// Passes the parent through; without GLX the toolkit's asserts are held until releaseAsserts, so
// that making the base canvas opens no assert dialog.
wxWindow* holdAssertsWithoutGLX(wxWindow* parent);
void releaseAsserts();

// The canvas's GL context, or none (with one line on stderr) when the display has no GLX or
// refuses a context; a refusal never ends the program.
std::unique_ptr<wxGLContext> createGLContext(wxGLCanvas* canvas);

// Whether the canvas's X window already has its client size (in the display's pixels) on the
// server: the first binding of a GL context to it must wait for that.
bool drawableHasClientSize(wxGLCanvas* canvas);

// Gives the canvas a plain window where the toolkit made none for want of GLX.
void standInWithoutGLX(wxGLCanvas* canvas, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name);

// Pointer motion (Motion.cpp)

// The canvas gets every pointer motion, each as soon as it is read from the server, the newest
// of those read together alone.
void deliverEveryMotion(wxGLCanvas* canvas);

// Presses and queued input (Input.cpp)

// Every press of a button on the canvas reaches it as a press, however soon after the last one
// and however close to it: no double or triple click takes its place.
void deliverEveryPress(wxGLCanvas* canvas);

// Whether input for the program is already queued behind the event being handled, read from the
// server or waiting to be read.
bool inputWaiting(wxWindow* window);

// The window manager (WindowManager.cpp)

// Gives the frame its outer size where its client area then holds least, else just that client
// size; centres it in the work area, never with its top or left outside it; and lays it out again
// whenever its size changes or the window manager announces the frame it draws. Called once, with
// the frame's menu bar in place and before it is shown.
void holdOnDesktop(wxFrame* frame, const wxSize& outer, const wxSize& least);

// The controls (Controls.cpp)

// A text box's context-menu key opens the box's commands in a menu that never takes a grab for a
// popup that failed to show.
void guardContextMenuKey(wxWindow* box);

// A text box or spin control keeps its text and value while it is disabled, whoever writes: a
// paste that arrives late, a screen reader. The program itself writes to it only while enabled.
void refuseWritesWhileDisabled(wxWindow* control);

// The frame's window group is its own, so that a grab stuck elsewhere cannot freeze it.
void giveOwnWindowGroup(wxWindow* frame);

// A change of a child's size is laid out inside the panel, not through the whole window.
void keepResizesInPanel(wxWindow* panel);

// A label that stays on one line and is measured as it stands, once per text.
wxStaticText* newOneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label,
                              const wxPoint& pos, const wxString& name);

// A spin control with the theme's look at the size asked for, growing only when its font needs.
wxSpinCtrl* newCompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                               const wxPoint& pos, const wxSize& size, long style, int min, int max,
                               int initial, const wxString& name);

// The keyboard (Keyboard.cpp)

// The Latin letter, in lower case, that a key press stands for in a shortcut, or 0: the key's
// letter in the active layout group where that is Latin, else its letter in the first group
// where it is one, as the desktop's own shortcuts go by.
char latinLetterOf(const wxKeyEvent& event);

// An input method's composition under way in the text box with the focus is dropped, so that it
// can no longer land in the box later.
void dropComposition(wxWindow* focus);

// Assistive technology (Accessibility.cpp)

// Gives a control the name (where not null) and the description a screen reader speaks.
void describeForScreenReader(wxWindow* control, const char* name, const char* description);

// The control is labelled by the caption beside it, and the caption is its label.
void labelForScreenReader(wxWindow* control, wxWindow* label);

// The drawing area reaches a screen reader as a canvas of that name.
void presentAsCanvas(wxWindow* canvas, const char* name);

}  // namespace port
