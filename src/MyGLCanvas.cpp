#include "MyGLCanvas.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "CanvasDescription.h"
#include "port/Port.h"

// A dark slate blue: white points, the green polygon and the red curve all stand out on it.
static const float CLEAR_COLOUR[3] = {0.08f, 0.09f, 0.16f};
// The focus ring and the keyboard cursor: sky blue, a colour the curve never uses.
static const float FOCUS_COLOUR[3] = {0.0f, 0.8f, 1.0f};
static constexpr float FOCUS_LINE = 2.0f;
// The cursor's arms reach from CURSOR_GAP to CURSOR_ARM pixels from its centre; a point drawn
// there is 10 pixels across.
static constexpr int CURSOR_GAP = 7;
static constexpr int CURSOR_ARM = 15;
// Pixels an arrow key moves the cursor with Shift held.
static constexpr int KEY_STEP_LARGE = 10;
// The screen reader hears of a change of the canvas at most this often: a drag redraws up to
// sixty times a second.
static constexpr std::chrono::milliseconds DESCRIBE_INTERVAL(250);

wxBEGIN_EVENT_TABLE(MyGLCanvas, wxGLCanvas)
    EVT_SIZE(MyGLCanvas::OnSize)
    EVT_PAINT(MyGLCanvas::OnPaint)
    EVT_LEFT_DOWN(MyGLCanvas::OnLeftMouse)
    EVT_LEFT_UP(MyGLCanvas::OnLeftMouseUp)
    EVT_RIGHT_DOWN(MyGLCanvas::OnRightMouse)
    EVT_RIGHT_UP(MyGLCanvas::OnRightMouseUp)
    EVT_MOTION(MyGLCanvas::OnMouseMove)
    EVT_MOUSEWHEEL(MyGLCanvas::OnMouseWheel)
    EVT_MIDDLE_DOWN(MyGLCanvas::OnMiddleMouse)
    EVT_MIDDLE_UP(MyGLCanvas::OnMiddleMouseUp)
    EVT_ERASE_BACKGROUND(MyGLCanvas::OnEraseBackground)
    EVT_IDLE(MyGLCanvas::OnIdle)
wxEND_EVENT_TABLE()

MyGLCanvas::MyGLCanvas(wxWindow* parent, wxPanel* controls, int id, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name, int* /*attribList*/,
                       const wxPalette& /*palette*/)
    : wxGLCanvas(port::holdAssertsWithoutGLX(parent), id, nullptr, pos, size, style, name,
                 wxNullPalette),
      // The arrays have no content of their own yet; zeroed, every state the history keeps is one
      // a tool can read.
      curve(),
      drawCurve(false),
      rotX(0),
      rotY(0),
      pressX(0),
      pressY(0),
      mouseX(0),
      mouseY(0),
      mouseButton(0),
      clearColour{CLEAR_COLOUR[0], CLEAR_COLOUR[1], CLEAR_COLOUR[2]},
      controlPanel(controls),
      coordLabel(nullptr),
      rotationCheck(nullptr),
      pointsButton(nullptr),
      dragging(false),
      dragIndex(-1),
      glContext(port::createGLContext(this)) {
    port::releaseAsserts();
    // Without GLX the canvas still lies in its panel, gets its events and goes with its parent.
    port::standInWithoutGLX(this, parent, id, pos, size, style, name);
    // With a cursor of its own the canvas answers the toolkit's cursor query on every motion
    // itself; otherwise each motion asks the panel and the frame as well, each one a round trip
    // to the X server that waits for the last frame's image to be taken in.
    SetCursor(wxCursor(wxCURSOR_ARROW));
    MakeCurrent();
    coordLabel = dynamic_cast<wxStaticText*>(FindControl("testLabel"));
    rotationCheck = dynamic_cast<wxCheckBox*>(FindControl("WxCheckBoxRotation"));
    pointsButton = dynamic_cast<wxButton*>(FindControl("WxButtonTocke"));
    // Every motion reaches the canvas, and at once: a drag follows the pointer to its end.
    port::deliverEveryMotion(this);
    // The keyboard's form of every mouse action, and the focus shown.
    Bind(wxEVT_KEY_DOWN, &MyGLCanvas::OnKeyDown, this);
    port::presentAsCanvas(this, "Crtez krivulje");
    describeTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateDescription(); });
    UpdateDescription();
    Bind(wxEVT_SET_FOCUS, &MyGLCanvas::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &MyGLCanvas::OnFocusChange, this);
}

MyGLCanvas::~MyGLCanvas() = default;

void MyGLCanvas::EndDrag() {
    if (keyboardPick) mouseButton = 0;
    keyboardPick = false;
    dragging = false;
    dragIndex = -1;
}

void MyGLCanvas::SetEditBoundary(std::function<void()> boundary) {
    editBoundary = std::move(boundary);
}

wxWindow* MyGLCanvas::FindControl(const wxString& name) const {
    if (controlPanel == nullptr) return nullptr;
    for (wxWindow* child : controlPanel->GetChildren()) {
        if (child->GetName() == name) return child;
    }
    return nullptr;
}

bool MyGLCanvas::MakeCurrent() {
    if (!glContext || !glContext->IsOK() || !IsShownOnScreen()) return false;
    // The first binding fixes the drawing buffers' size until the first swap: bound before the
    // window has its size, the first paint would be lost (Port.h, GLContext.cpp).
    if (!glSetUp && !port::drawableHasClientSize(this)) return false;
    if (!SetCurrent(*glContext)) return false;
    if (!glSetUp) {
        glSetUp = true;
        SetViewport();
    }
    return true;
}

void MyGLCanvas::SetViewport() {
    // The drawable has the client size times the display's scale factor in pixels; mouse
    // positions stay in client coordinates.
    const wxSize client = GetClientSize();
    const double scale = GetContentScaleFactor();
    glViewport(0, 0, static_cast<GLsizei>(client.x * scale),
               static_cast<GLsizei>(client.y * scale));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void MyGLCanvas::OnSize(wxSizeEvent& event) {
    // Let the toolkit's own size handling of the canvas run as well.
    event.Skip();
    if (glSetUp) {
        if (MakeCurrent()) SetViewport();
    } else {
        MakeCurrent();
    }
}

void MyGLCanvas::Paint(wxDC& /*dc*/) {
    if (!MakeCurrent()) return;

    glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The view as the projection: the plane's points about its centre, larger by its scale. Sizes
    // of points and lines are in pixels, so they stay as they are; GLU's sampling tolerance is in
    // pixels too, so a zoomed curve is drawn with as many segments as it needs on screen.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (view.level > 0) {
        glScaled(view.scale(), view.scale(), 1.0);
        glTranslated(-view.centreX, -view.centreY, 0.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(rotX, 1.0f, 0.0f, 0.0f);
    glRotatef(rotY, 0.0f, 1.0f, 0.0f);

    const int placed = std::min(curve.placedCount, MAX_POINTS);
    // Sizes are in the drawable's pixels, which are finer than the client's by the scale factor.
    const float scale = static_cast<float>(GetContentScaleFactor());

    glPointSize(10.0f * scale);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_POINTS);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < placed; ++i) {
        glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
    }
    glEnd();

    if (drawCurve && curve.pointCount != 0 && curve.placedCount == curve.pointCount) {
        glLineWidth(1.0f * scale);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_LINE_STRIP);
        glColor3f(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < placed; ++i) {
            glVertex3f(curve.ctrlPoints[i].x, curve.ctrlPoints[i].y, curve.ctrlPoints[i].z);
        }
        glEnd();

        glColor3f(1.0f, 0.0f, 0.0f);
        glLineWidth(3.0f * scale);
        // GLU crashes or reads out of bounds on a knot that is not finite, so such a vector
        // is treated like any other the renderer rejects: no curve.
        const bool knotsUsable = curve.knotCount >= 0 && curve.knotCount <= MAX_KNOTS &&
                                 allFinite(curve.knots, curve.knotCount);
        if (knotsUsable) {
            GLUnurbsObj* nurbs = gluNewNurbsRenderer();
            gluBeginCurve(nurbs);
            gluNurbsCurve(nurbs, curve.knotCount, curve.knots, 3, &curve.ctrlPoints[0].x,
                          curve.degree + 1, GL_MAP1_VERTEX_3);
            gluEndCurve(nurbs);
            gluDeleteNurbsRenderer(nurbs);
        }
    }

    if (HasFocus()) DrawFocus(scale);

    SwapBuffers();
}

void MyGLCanvas::DrawFocus(float scale) {
    // In the canvas's own pixels: the ring along its edge, the cursor as a cross round the
    // cursor's pixel, open in the middle so that a point under it stays in sight.
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // Client pixels to canvas coordinates as normalisedX and normalisedY map them, between
    // pixels too.
    const double halfW = HALF_SIZE_FACTOR * size.x;
    const double halfH = HALF_SIZE_FACTOR * size.y;
    const auto vertex = [halfW, halfH](double px, double py) {
        glVertex3f(static_cast<float>((px - halfW) / halfW),
                   static_cast<float>((halfH - py) / halfH), 0.0f);
    };
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLineWidth(FOCUS_LINE * scale);
    glColor3f(FOCUS_COLOUR[0], FOCUS_COLOUR[1], FOCUS_COLOUR[2]);
    // The ring's two pixels are the canvas's outermost ones.
    const double inset = FOCUS_LINE / 2;
    glBegin(GL_LINE_LOOP);
    vertex(inset, inset);
    vertex(size.x - inset, inset);
    vertex(size.x - inset, size.y - inset);
    vertex(inset, size.y - inset);
    glEnd();
    if (!cursorShown || cursorX < 0 || cursorY < 0) return;
    const double x = cursorX + 0.5;
    const double y = cursorY + 0.5;
    glBegin(GL_LINES);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        vertex(x + dx * CURSOR_GAP, y + dy * CURSOR_GAP);
        vertex(x + dx * CURSOR_ARM, y + dy * CURSOR_ARM);
    }
    glEnd();
    if (keyboardPick) {
        // A picked point is framed.
        glBegin(GL_LINE_LOOP);
        vertex(x - CURSOR_GAP, y - CURSOR_GAP);
        vertex(x + CURSOR_GAP, y - CURSOR_GAP);
        vertex(x + CURSOR_GAP, y + CURSOR_GAP);
        vertex(x - CURSOR_GAP, y + CURSOR_GAP);
        glEnd();
    }
}

void MyGLCanvas::Draw() {
    wxClientDC dc(this);
    Paint(dc);
    UpdateDescription();
}

void MyGLCanvas::UpdateDescription() {
    CanvasFacts facts;
    facts.pointCount = curve.pointCount;
    facts.placedCount = curve.placedCount;
    facts.curveDrawn = drawCurve;
    facts.degree = curve.degree;
    facts.refinements = refinements;
    facts.zoomLevel = view.level;
    const wxSize size = GetClientSize();
    if (keyboardPick && dragging) {
        facts.cursorOn = dragIndex;
        facts.picked = true;
    } else if (cursorShown && HasFocus() && size.x > 0 && size.y > 0 &&
               curve.placedCount >= curve.pointCount) {
        facts.cursorOn =
            pickPoint(viewX(view, cursorX, size.x), viewY(view, cursorY, size.y), curve.ctrlPoints,
                      std::min(curve.placedCount, MAX_POINTS), pickTolerance(view));
    }
    // The facts last told and no newer state waiting: nothing to tell, and no text built.
    if (describedOnce && facts == describedFacts && !describeTimer.IsRunning()) return;
    const std::string text = describeCanvas(facts);
    if (text == describedText) {
        describedFacts = facts;
        describedOnce = true;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto since = now - describedAt;
    if (since < DESCRIBE_INTERVAL) {
        // The newest state is told once the interval is over.
        if (!describeTimer.IsRunning()) {
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(DESCRIBE_INTERVAL - since);
            describeTimer.StartOnce(static_cast<int>(wait.count()) + 1);
        }
        return;
    }
    describedText = text;
    describedFacts = facts;
    describedOnce = true;
    describedAt = now;
    port::describeForScreenReader(this, nullptr, text.c_str());
}

void MyGLCanvas::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    Paint(dc);
    event.Skip();
}

void MyGLCanvas::OnEraseBackground(wxEraseEvent&) {}

void MyGLCanvas::OnIdle(wxIdleEvent&) {}

void MyGLCanvas::Clear() {
    for (int i = 0; i < curve.pointCount && i < MAX_POINTS; ++i) curve.ctrlPoints[i] = {0, 0, 0};
    for (int i = 0; i < curve.knotCount && i < MAX_KNOTS; ++i) curve.knots[i] = 0;
    rotX = 0;
    rotY = 0;
    curve.knotCount = 0;
    curve.placedCount = 0;
    curve.pointCount = 0;
    drawCurve = false;
    refinements = 0;
    Draw();
}

void MyGLCanvas::OnLeftMouse(wxMouseEvent& event) {
    // A press of the mouse ends what the keyboard had picked, and takes its cursor along.
    if (keyboardPick) DropKeyboardPick();
    cursorX = event.GetX();
    cursorY = event.GetY();
    const bool wasShown = cursorShown;
    cursorShown = false;
    const int placed = curve.placedCount;
    PressAt(event.GetX(), event.GetY());
    if (wasShown && placed == curve.placedCount) Draw();
}

void MyGLCanvas::PressAt(int x, int y) {
    const wxSize size = GetClientSize();
    mouseButton = 1;
    pressX = x;
    pressY = y;
    lastPointerX = pressX;
    lastPointerY = pressY;
    if (size.x <= 0 || size.y <= 0) return;
    // What changed before this press is not part of what it starts.
    if (editBoundary) editBoundary();

    if (curve.placedCount < curve.pointCount) {
        if (curve.placedCount >= MAX_POINTS) return;
        curve.ctrlPoints[curve.placedCount] = {static_cast<float>(viewX(view, pressX, size.x)),
                                               static_cast<float>(viewY(view, pressY, size.y)),
                                               0.0f};
        ++curve.placedCount;
        Draw();
        if (curve.placedCount == curve.pointCount && pointsButton != nullptr) {
            pointsButton->Enable(true);
        }
        if (editBoundary) editBoundary();
        return;
    }

    if (curve.pointCount <= 0) return;
    const int hit =
        pickPoint(viewX(view, pressX, size.x), viewY(view, pressY, size.y), curve.ctrlPoints,
                  std::min(curve.pointCount, MAX_POINTS), pickTolerance(view));
    if (hit >= 0) {
        dragging = true;
        dragIndex = hit;
    }
}

void MyGLCanvas::OnLeftMouseUp(wxMouseEvent& event) {
    // A release away from the last press or motion means the toolkit never delivered the motion
    // that brought the pointer there; the release stands in for it, so that the dragged point
    // ends under the pointer: one move and one redraw, as that motion would have made.
    if (mouseButton == 1 && dragging &&
        (event.GetX() != lastPointerX || event.GetY() != lastPointerY)) {
        FollowPointer(event.GetX(), event.GetY(), true);
    }
    const bool dragged = dragging;
    mouseButton = 0;
    dragging = false;
    dragIndex = -1;
    if (dragged && editBoundary) editBoundary();
}

void MyGLCanvas::OnRightMouse(wxMouseEvent& event) {
    mouseButton = 2;
    pressX = event.GetX();
    pressY = event.GetY();
    lastPointerX = pressX;
    lastPointerY = pressY;
}

void MyGLCanvas::OnRightMouseUp(wxMouseEvent&) { mouseButton = 0; }

void MyGLCanvas::OnMouseMove(wxMouseEvent& event) {
    // The mouse takes over from the keyboard: what it picked is dropped, and its cursor goes to
    // the pointer, hidden under it until the next arrow key.
    if (keyboardPick) DropKeyboardPick();
    cursorX = event.GetX();
    cursorY = event.GetY();
    const bool wasShown = cursorShown;
    cursorShown = false;
    // A release the canvas never saw ends the pan as well.
    if (panning && !event.MiddleIsDown()) panning = false;
    if (panning) {
        const wxSize size = GetClientSize();
        panTo(view, panAnchorX, panAnchorY, event.GetX(), event.GetY(), size.x, size.y);
    }
    FollowPointer(event.GetX(), event.GetY(), event.Dragging());
    if (wasShown && !event.Dragging()) Draw();
}

void MyGLCanvas::OnMouseWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) return;
    // Turned away from the user the rotation is positive: in. Smooth scrolling comes in parts of
    // a notch, which add up.
    wheelRest += event.GetWheelRotation();
    const int notches = wheelRest / event.GetWheelDelta();
    wheelRest -= notches * event.GetWheelDelta();
    const wxSize size = GetClientSize();
    if (notches == 0 || !zoomAround(view, notches, event.GetX(), event.GetY(), size.x, size.y)) {
        return;
    }
    ShowView(event.GetX(), event.GetY());
}

void MyGLCanvas::OnMiddleMouse(wxMouseEvent& event) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    panning = true;
    panAnchorX = viewX(view, event.GetX(), size.x);
    panAnchorY = viewY(view, event.GetY(), size.y);
}

void MyGLCanvas::OnMiddleMouseUp(wxMouseEvent&) { panning = false; }

void MyGLCanvas::ShowView(int x, int y) {
    // A point being dragged stays under the pointer or the cursor, as the next motion would put it.
    const bool moving = mouseButton == 1 && dragging;
    FollowPointer(x, y, moving);
    if (!moving) Draw();
}

void MyGLCanvas::ResetView() {
    wheelRest = 0;
    panning = false;
    if (view == CanvasView{}) return;
    view = CanvasView{};
    if (IsShownOnScreen()) Draw();
}

void MyGLCanvas::ZoomAtCursor(int notches) {
    PlaceCursorIfUnset();
    const wxSize size = GetClientSize();
    cursorShown = true;
    zoomAround(view, notches, cursorX, cursorY, size.x, size.y);
    ShowView(cursorX, cursorY);
}

void MyGLCanvas::PanByKeys(double sidesRight, double sidesUp) {
    PlaceCursorIfUnset();
    cursorShown = true;
    panBy(view, sidesRight, sidesUp);
    ShowView(cursorX, cursorY);
}

void MyGLCanvas::OnKeyDown(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_CONTROL) {
        // Ctrl and an arrow scroll the view: Ctrl+Right shows what lies to the right.
        switch (code) {
            case WXK_LEFT:
            case WXK_NUMPAD_LEFT:
                PanByKeys(-PAN_KEY_FRACTION, 0);
                return;
            case WXK_RIGHT:
            case WXK_NUMPAD_RIGHT:
                PanByKeys(PAN_KEY_FRACTION, 0);
                return;
            case WXK_UP:
            case WXK_NUMPAD_UP:
                PanByKeys(0, PAN_KEY_FRACTION);
                return;
            case WXK_DOWN:
            case WXK_NUMPAD_DOWN:
                PanByKeys(0, -PAN_KEY_FRACTION);
                return;
            default:
                break;
        }
    }
    // Ctrl, Alt and the like belong to the window's own keys.
    if ((modifiers & ~wxMOD_SHIFT) != 0) {
        event.Skip();
        return;
    }
    const int step = modifiers == wxMOD_SHIFT ? KEY_STEP_LARGE : 1;
    switch (code) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            MoveCursor(-step, 0);
            return;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            MoveCursor(step, 0);
            return;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            MoveCursor(0, -step);
            return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            MoveCursor(0, step);
            return;
        case WXK_SPACE:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (modifiers != 0) break;
            if (keyboardPick) {
                DropKeyboardPick();
            } else {
                PressAtCursor();
            }
            return;
        case WXK_ESCAPE:
            if (modifiers != 0 || !keyboardPick) break;
            DropKeyboardPick();
            return;
        // The key of + is = on many layouts, with Shift or without.
        case '+':
        case '=':
        case WXK_NUMPAD_ADD:
            ZoomAtCursor(1);
            return;
        case '-':
        case WXK_NUMPAD_SUBTRACT:
            ZoomAtCursor(-1);
            return;
        case '0':
        case WXK_NUMPAD0:
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            if (modifiers != 0) break;
            PlaceCursorIfUnset();
            cursorShown = true;
            view = CanvasView{};
            ShowView(cursorX, cursorY);
            return;
        default:
            break;
    }
    event.Skip();
}

void MyGLCanvas::OnFocusChange(wxFocusEvent& event) {
    event.Skip();
    // The focus ring comes and goes with the focus, and the cursor with it until the mouse
    // moves; the keyboard's pick ends where the keys no longer come.
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        PlaceCursorIfUnset();
        cursorShown = true;
    } else if (keyboardPick) {
        DropKeyboardPick();
        return;
    }
    if (IsShownOnScreen()) Draw();
}

void MyGLCanvas::PlaceCursorIfUnset() {
    if (cursorX >= 0 && cursorY >= 0) return;
    const wxSize size = GetClientSize();
    cursorX = size.x / 2;
    cursorY = size.y / 2;
}

void MyGLCanvas::MoveCursor(int dx, int dy) {
    PlaceCursorIfUnset();
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    cursorX = std::clamp(cursorX + dx, 0, size.x - 1);
    cursorY = std::clamp(cursorY + dy, 0, size.y - 1);
    cursorShown = true;
    // A picked point follows the cursor as it follows the pointer in a drag, redrawn each move.
    const bool moving = keyboardPick && dragging;
    FollowPointer(cursorX, cursorY, moving);
    if (!moving) Draw();
}

void MyGLCanvas::PressAtCursor() {
    PlaceCursorIfUnset();
    cursorShown = true;
    PressAt(cursorX, cursorY);
    if (dragging) {
        // Picked: the arrows move it until Space, Return or Escape drops it.
        keyboardPick = true;
        Draw();
        return;
    }
    // A point placed, or nothing under the cursor: released at once, as a click.
    const bool held = mouseButton == 1;
    mouseButton = 0;
    dragIndex = -1;
    if (held) Draw();
}

void MyGLCanvas::DropKeyboardPick() {
    keyboardPick = false;
    const bool dragged = dragging;
    mouseButton = 0;
    dragging = false;
    dragIndex = -1;
    if (dragged && editBoundary) editBoundary();
    Draw();
}

void MyGLCanvas::FollowPointer(int x, int y, bool held) {
    const wxSize size = GetClientSize();
    const bool empty = size.x <= 0 || size.y <= 0;
    if (held) {
        mouseX = x;
        mouseY = y;
        if (mouseButton == 2 && rotationCheck != nullptr && rotationCheck->GetValue()) {
            rotX = static_cast<float>(rotX + ROTATION_RATE * (mouseY - pressY));
            rotY = static_cast<float>(rotY + ROTATION_RATE * (mouseX - pressX));
            pressX = mouseX;
            pressY = mouseY;
        } else if (mouseButton == 1 && dragging && !empty && dragIndex >= 0 &&
                   dragIndex < std::min(curve.placedCount, MAX_POINTS)) {
            curve.ctrlPoints[dragIndex].x = static_cast<float>(viewX(view, mouseX, size.x));
            curve.ctrlPoints[dragIndex].y = static_cast<float>(viewY(view, mouseY, size.y));
        }
        Draw();
    }
    mouseX = x;
    mouseY = y;
    lastPointerX = x;
    lastPointerY = y;
    if (coordLabel != nullptr && !empty) {
        char text[64];
        const std::size_t length = formatCoordinates(text, sizeof text, viewX(view, mouseX, size.x),
                                                     viewY(view, mouseY, size.y));
        // The text is rebuilt in the same string every time, so that a motion allocates nothing
        // of the program's own; the text is ASCII, so each char widens as it is.
        wchar_t wide[sizeof text];
        for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
        readoutText.assign(wide, length);
        coordLabel->SetLabel(readoutText);
    }
}
