#pragma once

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "BSplineCurve.h"
#include "CanvasDescription.h"
#include "CanvasView.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxStaticText;

// The drawing area: owns the curve state, draws it with GL and GLU, and turns mouse input into
// edits. The main window's commands read and write the public members directly.
class MyGLCanvas : public wxGLCanvas {
public:
    MyGLCanvas(wxWindow* parent, wxPanel* controls, int id, const wxPoint& pos, const wxSize& size,
               long style, const wxString& name, int* attribList, const wxPalette& palette);
    ~MyGLCanvas() override;

    void Paint(wxDC& dc);
    void Draw();
    void Clear();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnIdle(wxIdleEvent& event);

    void OnLeftMouse(wxMouseEvent& event);
    void OnLeftMouseUp(wxMouseEvent& event);
    void OnRightMouse(wxMouseEvent& event);
    void OnRightMouseUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    // The view: the wheel zooms around the pointer, a middle drag pans.
    void OnMouseWheel(wxMouseEvent& event);
    void OnMiddleMouse(wxMouseEvent& event);
    void OnMiddleMouseUp(wxMouseEvent& event);
    // The keyboard's canvas: arrows move a cursor (Shift: ten pixels), Space or Return presses
    // there as the left button would, and drops a point it picked, as Escape does.
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    BSplineCurve curve;
    bool drawCurve;
    float rotX;
    float rotY;
    int pressX;
    int pressY;
    int mouseX;
    int mouseY;
    int mouseButton;
    float clearColour[3];
    wxPanel* controlPanel;
    wxStaticText* coordLabel;
    wxCheckBox* rotationCheck;
    wxButton* pointsButton;
    bool dragging;
    int dragIndex;
    // Refinement steps since the degree was confirmed, for the description.
    int refinements = 0;
    // The part of the curve's plane on show; no edit, so the history never keeps it.
    CanvasView view;

    // Called where an edit of the canvas's own begins and where it ends: a press that places a
    // point, a drag from its press to its release. The edits between two calls are one step.
    void SetEditBoundary(std::function<void()> boundary);
    // Ends a drag under way, the mouse's or the keyboard's, without a step: undo and redo
    // bring the point where they say.
    void EndDrag();
    // Tells a screen reader what the canvas shows now, a few times a second at most.
    void UpdateDescription();
    // Shows the whole square again, redrawn if it was zoomed.
    void ResetView();

private:
    // Makes the context current; the first success also sets up viewport and projection, since
    // the context cannot be made current before the canvas is on screen.
    bool MakeCurrent();
    void SetViewport();
    wxWindow* FindControl(const wxString& name) const;
    // The work of one pointer motion to client pixel (x, y): drag or rotate and redraw while a
    // button is held, then the readout.
    void FollowPointer(int x, int y, bool held);
    // A left press at client pixel (x, y): places the next point, or picks one to drag.
    void PressAt(int x, int y);
    void PlaceCursorIfUnset();
    void MoveCursor(int dx, int dy);
    void PressAtCursor();
    void DropKeyboardPick();
    // Zoom by notches around the keyboard cursor, pan by parts of the view's side.
    void ZoomAtCursor(int notches);
    void PanByKeys(double sidesRight, double sidesUp);
    // Redraws a changed view, with the readout and any dragged point under client pixel (x, y).
    void ShowView(int x, int y);
    // The focus ring, and the keyboard cursor while the keyboard moves it.
    void DrawFocus(float scale);

    // The keyboard cursor in client pixels (-1 until first used), whether it is drawn, and
    // whether the keyboard picked the point being dragged.
    int cursorX = -1;
    int cursorY = -1;
    bool cursorShown = false;
    bool keyboardPick = false;

    // The description last given to the screen reader, when, and the timer that gives a newer
    // one once enough time has passed.
    std::string describedText;
    // What the sentence was last made of: a drag's redraws change none of it and make none.
    CanvasFacts describedFacts;
    bool describedOnce = false;
    std::chrono::steady_clock::time_point describedAt;
    wxTimer describeTimer;

    // Where the last press or motion the canvas saw was: a left release elsewhere means the
    // toolkit lost a motion on the way.
    int lastPointerX = 0;
    int lastPointerY = 0;

    // Wheel rotation short of a whole notch, as a touchpad's smooth scrolling sends it.
    int wheelRest = 0;
    // A middle drag under way, and the plane's point it holds under the pointer.
    bool panning = false;
    double panAnchorX = 0;
    double panAnchorY = 0;

    std::function<void()> editBoundary;

    // The readout's text, kept so that each motion rebuilds it in place.
    wxString readoutText;

    std::unique_ptr<wxGLContext> glContext;
    bool glSetUp = false;

    wxDECLARE_EVENT_TABLE();
};
