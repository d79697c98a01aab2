#pragma once

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "BSplineCurve.h"
#include "CanvasDescription.h"
#include "CanvasInput.h"
#include "CoalescedDraw.h"
#include "View.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxStaticText;

// The drawing area: owns the curve state and the GL context. It hands the toolkit's mouse, key and
// focus events to its input (CanvasInput), which makes the edits, and has its picture drawn by the
// painter (CanvasPainter). The main window's commands read and write the public members directly.
class MyGLCanvas : public wxGLCanvas, private CanvasInput::Host {
public:
    MyGLCanvas(wxWindow* parent, wxPanel* controls, int id, const wxPoint& pos, const wxSize& size,
               long style, const wxString& name, int* attribList, const wxPalette& palette);
    ~MyGLCanvas() override;

    void Paint(wxDC& dc);
    void Draw();
    // Draws for input: at once, or once for all the input already queued behind it.
    void DrawForInput();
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
    // The part of the curve's plane on show; a view, not an edit, so the history never keeps it.
    Zoom zoom;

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

    // What the input asks of the canvas.
    View view() const override;
    bool rotationOn() const override;
    void editBoundary() override;
    void redraw() override;
    void showPointer(PlanePoint at) override;
    void pointsPlaced() override;

    // The description last given to the screen reader, when, and the timer that gives a newer
    // one once enough time has passed.
    std::string describedText;
    // What the sentence was last made of: a drag's redraws change none of it and make none.
    CanvasFacts describedFacts;
    bool describedOnce = false;
    std::chrono::steady_clock::time_point describedAt;
    wxTimer describeTimer;

    std::function<void()> boundary;

    // The readout's text, kept so that each motion rebuilds it in place.
    wxString readoutText;

    // Whether the input being handled is a key's: its redraw may wait for the keys behind it.
    bool keyHandled = false;
    CoalescedDraw inputDraws;
    // A second after the last frame the memory the frames freed goes back to the system. Armed
    // once, not at every frame: replacing the timer each frame costs a drag's motion an
    // allocation; when it fires before a second of rest it waits out the remainder.
    class RestTimer : public wxTimer {
    public:
        void FrameDrawn();

    private:
        void Notify() override;
        std::chrono::steady_clock::time_point lastFrame;
    } restTimer;

    std::unique_ptr<wxGLContext> glContext;
    bool glSetUp = false;

    // Bound to the members above, so declared after them.
    CanvasInput input;

    wxDECLARE_EVENT_TABLE();
};
