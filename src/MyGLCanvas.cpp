#include "MyGLCanvas.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "CanvasDescription.h"
#include "CanvasPainter.h"
#include "port/Port.h"

// A dark slate blue: white points, the green polygon and the red curve all stand out on it.
static const float CLEAR_COLOUR[3] = {0.08f, 0.09f, 0.16f};
// Pixels an arrow key moves the cursor with Shift held.
static constexpr int KEY_STEP_LARGE = 10;
// The screen reader hears of a change of the canvas at most this often: a drag redraws up to
// sixty times a second.
static constexpr std::chrono::milliseconds DESCRIBE_INTERVAL(250);
// How long the canvas draws nothing before the memory its frames freed goes back.
static constexpr std::chrono::milliseconds REST(1000);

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
      inputDraws([this] { Draw(); }, [this] { return port::inputWaiting(this); },
                 [this](std::function<void()> work) { CallAfter(std::move(work)); }),
      glContext(port::createGLContext(this)),
      input({curve, rotX, rotY, pressX, pressY, mouseX, mouseY, mouseButton, dragging, dragIndex,
             zoom},
            *this) {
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
    // A quick second press is a press like the first.
    port::deliverEveryPress(this);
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

void MyGLCanvas::EndDrag() { input.cancel(); }

void MyGLCanvas::SetEditBoundary(std::function<void()> atBoundary) {
    boundary = std::move(atBoundary);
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
    setUpProjection(static_cast<int>(client.x * scale), static_cast<int>(client.y * scale));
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
    paintCanvas({curve, drawCurve, rotX, rotY, clearColour,
                 static_cast<float>(GetContentScaleFactor()), view(), HasFocus(),
                 input.cursorShown(), input.cursorColumn(), input.cursorRow(),
                 input.keyboardPicked()});
    SwapBuffers();
}

void MyGLCanvas::Draw() {
    inputDraws.drawn();
    wxClientDC dc(this);
    Paint(dc);
    UpdateDescription();
    restTimer.FrameDrawn();
}

void MyGLCanvas::DrawForInput() { inputDraws.request(); }

void MyGLCanvas::RestTimer::FrameDrawn() {
    lastFrame = std::chrono::steady_clock::now();
    if (!IsRunning()) StartOnce(static_cast<int>(REST.count()));
}

void MyGLCanvas::RestTimer::Notify() {
    const auto rested = std::chrono::steady_clock::now() - lastFrame;
    if (rested < REST) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(REST - rested);
        StartOnce(static_cast<int>(left.count()));
        return;
    }
    port::returnFreedMemory();
}

void MyGLCanvas::UpdateDescription() {
    CanvasFacts facts;
    facts.pointCount = curve.pointCount;
    facts.placedCount = curve.placedCount;
    facts.curveDrawn = drawCurve;
    facts.degree = curve.degree;
    facts.refinements = refinements;
    facts.zoomLevel = zoom.level;
    const View shown = view();
    if (input.keyboardPicked() && dragging) {
        facts.cursorOn = dragIndex;
        facts.picked = true;
    } else if (input.cursorShown() && HasFocus() && !shown.empty() &&
               curve.placedCount >= curve.pointCount) {
        const PlanePoint at = shown.toPlane(input.cursorColumn(), input.cursorRow());
        facts.cursorOn = pickPoint(at.x, at.y, curve.ctrlPoints,
                                   std::min(curve.placedCount, MAX_POINTS), shown.pickTolerance());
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
    input.press(CanvasInput::Button::LEFT, event.GetX(), event.GetY());
}

void MyGLCanvas::OnLeftMouseUp(wxMouseEvent& event) {
    input.release(CanvasInput::Button::LEFT, event.GetX(), event.GetY());
}

void MyGLCanvas::OnRightMouse(wxMouseEvent& event) {
    input.press(CanvasInput::Button::RIGHT, event.GetX(), event.GetY());
}

void MyGLCanvas::OnRightMouseUp(wxMouseEvent& event) {
    input.release(CanvasInput::Button::RIGHT, event.GetX(), event.GetY());
}

void MyGLCanvas::OnMouseMove(wxMouseEvent& event) {
    input.motion(event.GetX(), event.GetY(), event.Dragging());
}

void MyGLCanvas::OnMouseWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
    input.wheel(event.GetWheelRotation(), event.GetWheelDelta(), event.GetX(), event.GetY());
}

void MyGLCanvas::OnMiddleMouse(wxMouseEvent& event) {
    input.press(CanvasInput::Button::MIDDLE, event.GetX(), event.GetY());
}

void MyGLCanvas::OnMiddleMouseUp(wxMouseEvent& event) {
    input.release(CanvasInput::Button::MIDDLE, event.GetX(), event.GetY());
}

void MyGLCanvas::ResetView() { input.showWhole(); }

void MyGLCanvas::OnKeyDown(wxKeyEvent& event) {
    keyHandled = true;
    struct KeyDone {
        bool& handled;
        ~KeyDone() { handled = false; }
    } done{keyHandled};
    const int modifiers = event.GetModifiers();
    using Key = CanvasInput::Key;
    if (modifiers == wxMOD_CONTROL) {
        // Ctrl and an arrow scroll the view: Ctrl+Right shows what lies to the right.
        switch (event.GetKeyCode()) {
            case WXK_LEFT:
            case WXK_NUMPAD_LEFT:
                if (input.key(Key::PAN_LEFT)) return;
                break;
            case WXK_RIGHT:
            case WXK_NUMPAD_RIGHT:
                if (input.key(Key::PAN_RIGHT)) return;
                break;
            case WXK_UP:
            case WXK_NUMPAD_UP:
                if (input.key(Key::PAN_UP)) return;
                break;
            case WXK_DOWN:
            case WXK_NUMPAD_DOWN:
                if (input.key(Key::PAN_DOWN)) return;
                break;
            default:
                break;
        }
    }
    // Ctrl, Alt and the like belong to the window's own keys; Shift makes an arrow's step large
    // and leaves Space, Return and Escape to the window.
    if ((modifiers & ~wxMOD_SHIFT) == 0) {
        const int step = modifiers == wxMOD_SHIFT ? KEY_STEP_LARGE : 1;
        const bool plain = modifiers == 0;
        switch (event.GetKeyCode()) {
            case WXK_LEFT:
            case WXK_NUMPAD_LEFT:
                if (input.key(Key::LEFT, step)) return;
                break;
            case WXK_RIGHT:
            case WXK_NUMPAD_RIGHT:
                if (input.key(Key::RIGHT, step)) return;
                break;
            case WXK_UP:
            case WXK_NUMPAD_UP:
                if (input.key(Key::UP, step)) return;
                break;
            case WXK_DOWN:
            case WXK_NUMPAD_DOWN:
                if (input.key(Key::DOWN, step)) return;
                break;
            case WXK_SPACE:
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                if (plain && input.key(Key::PRESS)) return;
                break;
            case WXK_ESCAPE:
                if (plain && input.key(Key::DROP)) return;
                break;
            // + is Shift and = on many layouts: both zoom in, with Shift or without.
            case '+':
            case '=':
            case WXK_NUMPAD_ADD:
                if (input.key(Key::ZOOM_IN)) return;
                break;
            case '-':
            case WXK_NUMPAD_SUBTRACT:
                if (input.key(Key::ZOOM_OUT)) return;
                break;
            case '0':
            case WXK_NUMPAD0:
            case WXK_HOME:
            case WXK_NUMPAD_HOME:
                if (plain && input.key(Key::WHOLE_VIEW)) return;
                break;
            default:
                break;
        }
    }
    event.Skip();
}

void MyGLCanvas::OnFocusChange(wxFocusEvent& event) {
    event.Skip();
    // The focus ring comes and goes with the focus, and the cursor with it until the mouse moves.
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        input.focusGained();
    } else if (input.focusLost()) {
        return;
    }
    if (IsShownOnScreen()) Draw();
}

View MyGLCanvas::view() const {
    const wxSize size = GetClientSize();
    return View(size.x, size.y, zoom);
}

bool MyGLCanvas::rotationOn() const {
    return rotationCheck != nullptr && rotationCheck->GetValue();
}

void MyGLCanvas::editBoundary() {
    if (boundary) boundary();
}

// Keys can come faster than a large curve draws; the mouse's motions are merged on their way in.
void MyGLCanvas::redraw() {
    if (keyHandled) {
        DrawForInput();
    } else {
        Draw();
    }
}

void MyGLCanvas::pointsPlaced() {
    if (pointsButton != nullptr) pointsButton->Enable(true);
}

void MyGLCanvas::showPointer(PlanePoint at) {
    if (coordLabel == nullptr) return;
    char text[64];
    const std::size_t length = formatCoordinates(text, sizeof text, at.x, at.y);
    // The text is rebuilt in the same string every time, so that a motion allocates nothing of
    // the program's own; the text is ASCII, so each char widens as it is.
    wchar_t wide[sizeof text];
    for (std::size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    readoutText.assign(wide, length);
    coordLabel->SetLabel(readoutText);
}
