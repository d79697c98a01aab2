/*
 * Runs the main window against a live X server and lets a test act on it and look at the result.
 * Input goes out as XTest requests on the toolkit's own connection, and sync() then makes the
 * round trip, pumps the event loop and waits for a frame, so that handlers have run before the
 * test goes on. Paints are counted by a handler bound ahead of the canvas's own; a test reads the
 * count, triggers a change, then waits for the count to grow. Pixels are read back from the server
 * into an Image, which the colour tests and the spot counter examine. SetUp must have created the
 * frame and canvas before the input steps are used.
 */
#include "GuiFixture.h"

#include <GL/gl.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

int Image::count(const std::function<bool(int, int, int)>& test) const {
    return countIn(0, 0, width, height, test);
}

// The rectangle is half-open and clipped to the image: x0 = -5, x1 = 3 looks at columns 0, 1 and
// 2. An empty or inverted rectangle counts 0.
int Image::countIn(int x0, int y0, int x1, int y1,
                   const std::function<bool(int, int, int)>& test) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            if (test(red(x, y), green(x, y), blue(x, y))) ++n;
        }
    }
    return n;
}

// The bounds leave gaps between the colours, so a blended pixel such as (120, 60, 60) belongs to
// none of them, and no pixel can pass two of these tests.
bool isRed(int r, int g, int b) { return r > 150 && g < 90 && b < 90; }
bool isGreen(int r, int g, int b) { return g > 150 && r < 90 && b < 90; }
bool isWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

// Scans for a white pixel not yet seen, counts it as a new spot, then flood-fills from it so that
// the rest of that spot is skipped by the scan.
int whiteSpots(const Image& image) {
    // White pixels up to 3 apart in x and in y join: columns 10 and 13 of a row are one spot
    // despite two other pixels between them, while 10 and 14 alone are two.
    constexpr int REACH = 3;
    std::vector<char> seen(image.rgb.size(), 0);
    int spots = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * image.width + x;
            if (seen[at] || !isWhite(image.red(x, y), image.green(x, y), image.blue(x, y))) {
                continue;
            }
            ++spots;
            std::vector<std::pair<int, int>> todo = {{x, y}};
            seen[at] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                // The polygon's line cuts a spot in two; pixels this close are one spot.
                for (int dy = -REACH; dy <= REACH; ++dy) {
                    for (int dx = -REACH; dx <= REACH; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
                        const std::size_t n = static_cast<std::size_t>(ny) * image.width + nx;
                        if (seen[n] ||
                            !isWhite(image.red(nx, ny), image.green(nx, ny), image.blue(nx, ny))) {
                            continue;
                        }
                        // Marked when pushed rather than when popped, so that a pixel reached from
                        // several neighbours enters the list once.
                        seen[n] = 1;
                        todo.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return spots;
}

struct GuiTest::PaintLog {
    int count = 0;
    // Whether a paint came while the canvas was viewable on the server, so that what it drew
    // stayed there.
    bool onScreen = false;
};

namespace {

Display* display() { return wxGetX11Display(); }

// The test for window 0 comes first because asking the server about it would raise an X error.
// IsViewable also requires every ancestor to be mapped, which a merely mapped canvas does not
// guarantee.
bool viewable(wxGLCanvas* canvas) {
    const Window window = static_cast<Window>(canvas->GetXWindow());
    XWindowAttributes attributes;
    return window != 0 && XGetWindowAttributes(display(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Codes with no key symbol give NoSymbol, which key() and chord() turn into keycode 0 and a failed
// assertion.
KeySym keySymOf(int code) {
    switch (code) {
        case WXK_BACK:
            return XK_BackSpace;
        case WXK_TAB:
            return XK_Tab;
        case WXK_RETURN:
            return XK_Return;
        case WXK_ESCAPE:
            return XK_Escape;
        case WXK_DELETE:
            return XK_Delete;
        case WXK_HOME:
            return XK_Home;
        case WXK_END:
            return XK_End;
        case WXK_LEFT:
            return XK_Left;
        case WXK_RIGHT:
            return XK_Right;
        case WXK_UP:
            return XK_Up;
        case WXK_DOWN:
            return XK_Down;
        case WXK_NUMPAD_ADD:
            return XK_KP_Add;
        case WXK_NUMPAD_SUBTRACT:
            return XK_KP_Subtract;
        default:
            // Latin-1 key symbols are the characters' own codes.
            return code >= 0x20 && code < 0x7f ? static_cast<KeySym>(code) : NoSymbol;
    }
}

}  // namespace

void GuiTest::SetUp() {
    frame = new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
    wxTheApp->SetTopWindow(frame);
    canvas = frame->glCanvas;
    // Seen before the canvas's own handler, which draws once this one skips.
    paintLog = std::make_shared<PaintLog>();
    // Bound before Show(), so that the first paint is counted too. The lambda holds its own
    // reference to the log, which keeps it alive as long as the handler.
    canvas->Bind(wxEVT_PAINT, [log = paintLog](wxPaintEvent& event) {
        ++log->count;
        // Once set, the flag stays set, which also spares later paints the query to the server.
        if (!log->onScreen)
            log->onScreen = viewable(static_cast<wxGLCanvas*>(event.GetEventObject()));
        // Without Skip() the event would end here and the canvas's own paint handler would never
        // run.
        event.Skip();
    });
    frame->Show();
    if (!canvasPaints()) {
        ASSERT_TRUE(waitFor([&] { return viewable(canvas); })) << "the canvas never came on screen";
        sync();
        return;
    }
    ASSERT_TRUE(waitFor([&] { return paintLog->onScreen; }))
        << "the toolkit never painted the canvas on screen";
    sync();
}

void GuiTest::TearDown() {
    if (frame != nullptr) {
        wxWindow* f = frame;
        // Cleared before the window goes, so that the sync() at the end of this method finds no
        // frame and does not wait on a destroyed window's clock.
        frame = nullptr;
        canvas = nullptr;
        f->Destroy();
        // Destroy() on a top-level window only schedules the deletion, so events are pumped until
        // the window has left the toolkit's list.
        waitFor([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    // Leave no button held for the next test.
    Window root = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display(), DefaultRootWindow(display()), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    const unsigned held[] = {Button1Mask, Button2Mask, Button3Mask};
    for (unsigned b = 0; b < 3; ++b) {
        // X numbers buttons from 1, so index b stands for button b + 1: a set Button3Mask, at
        // index 2, releases button 3.
        if (mask & held[b]) XTestFakeButtonEvent(display(), b + 1, False, CurrentTime);
    }
    sync();
}

int GuiTest::paints() const { return paintLog ? paintLog->count : 0; }

// The condition is tested before any pumping, so one that already holds returns at once. It is
// tested a last time after the deadline, in case the final round of events made it true.
bool GuiTest::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return done();
        wxYield();
        wxMilliSleep(1);
    }
    return true;
}

void GuiTest::sync() {
    // XTest input is turned into events while the server handles the request, and those
    // events are queued on this connection before the reply to the round trip.
    XSync(display(), False);
    wxYield();
    // GDK holds motion, and any event that comes while a frame is under way, until the next
    // frame begins; from then on all that is queued is handed on.
    waitForFrame();
    wxYield();
}

void GuiTest::waitForFrame() {
    if (frame == nullptr) return;
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    GdkFrameClock* clock = window != nullptr ? gdk_window_get_frame_clock(window) : nullptr;
    if (clock == nullptr) return;
    bool begun = false;
    bool late = false;
    const auto set = +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    };
    // The swapped connection passes the flag's address as the first argument, so the same callback
    // serves both the signal and the timer. It is connected before the phase is requested, so that
    // the frame cannot be missed.
    const gulong handler = g_signal_connect_swapped(clock, "flush-events", G_CALLBACK(set), &begun);
    // The loop below blocks until something happens; this timer makes sure that it wakes even if
    // the clock never ticks.
    const guint timer = g_timeout_add(2000, set, &late);
    gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
    while (!begun && !late) g_main_context_iteration(nullptr, TRUE);
    // A timer that fired has already removed itself by returning G_SOURCE_REMOVE, so only one
    // still pending may be removed. Both it and the handler point at locals and must be gone
    // before this method returns.
    if (!late) g_source_remove(timer);
    g_signal_handler_disconnect(clock, handler);
    EXPECT_FALSE(late) << "the window's frame clock stopped";
}

bool GuiTest::waitForPaint(int seen, int timeoutMs) {
    return waitFor([&] { return paints() > seen; }, timeoutMs);
}

bool GuiTest::repaint() {
    // The count is taken before Refresh(); taken later, it could already include the requested
    // paint, and the wait would be for another one.
    const int seen = paints();
    canvas->Refresh();
    return waitForPaint(seen);
}

void GuiTest::focusFrame() {
    if (frame == nullptr || frame->IsActive()) return;
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    ASSERT_NE(window, nullptr);
    XSetInputFocus(display(), GDK_WINDOW_XID(window), RevertToPointerRoot, CurrentTime);
    ASSERT_TRUE(waitFor([&] { return frame->IsActive(); })) << "the frame never got the focus";
}

// At a scale of 2 the logical point (100, 50) is sent as (200, 100). Nothing is waited for here,
// which lets sendMotionsOverCanvas() queue several motions in a row.
void GuiTest::fakeMotion(int screenX, int screenY) {
    // XTest wants the server's pixels; the toolkit's are larger by its scale factor.
    const double scale = frame != nullptr ? frame->GetContentScaleFactor() : 1.0;
    XTestFakeMotionEvent(display(), -1, static_cast<int>(std::lround(screenX * scale)),
                         static_cast<int>(std::lround(screenY * scale)), CurrentTime);
}

void GuiTest::movePointer(int screenX, int screenY) {
    fakeMotion(screenX, screenY);
    sync();
}

void GuiTest::button(int xbutton, bool down) {
    XTestFakeButtonEvent(display(), static_cast<unsigned>(xbutton), down ? True : False,
                         CurrentTime);
    sync();
}

// Shift is worked out from the keyboard map: where 'A' is on the second level of the key for 'a',
// Shift goes down before that key and up after it. The keycode must be found first, since 0 names
// no key.
void GuiTest::key(int code) {
    focusFrame();
    const KeySym sym = keySymOf(code);
    const KeyCode keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display(), sym);
    ASSERT_NE(keycode, 0) << "no key for code " << code;
    // A character on the shifted level of its key needs Shift held.
    const bool shift = XkbKeycodeToKeysym(display(), keycode, 0, 0) != sym &&
                       XkbKeycodeToKeysym(display(), keycode, 0, 1) == sym;
    const KeyCode shiftKey = XKeysymToKeycode(display(), XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display(), shiftKey, True, CurrentTime);
    XTestFakeKeyEvent(display(), keycode, True, CurrentTime);
    XTestFakeKeyEvent(display(), keycode, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display(), shiftKey, False, CurrentTime);
    sync();
}

// Unlike key(), this takes Shift only from the caller, so a code is sent by its key, whatever
// level its symbol is on. Modifiers go down before the key and come up after it, in reverse order.
void GuiTest::chord(int code, bool ctrl, bool shift) {
    focusFrame();
    const KeySym sym = keySymOf(code);
    const KeyCode keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display(), sym);
    ASSERT_NE(keycode, 0) << "no key for code " << code;
    const KeyCode ctrlKey = XKeysymToKeycode(display(), XK_Control_L);
    const KeyCode shiftKey = XKeysymToKeycode(display(), XK_Shift_L);
    if (ctrl) XTestFakeKeyEvent(display(), ctrlKey, True, CurrentTime);
    if (shift) XTestFakeKeyEvent(display(), shiftKey, True, CurrentTime);
    XTestFakeKeyEvent(display(), keycode, True, CurrentTime);
    XTestFakeKeyEvent(display(), keycode, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display(), shiftKey, False, CurrentTime);
    if (ctrl) XTestFakeKeyEvent(display(), ctrlKey, False, CurrentTime);
    sync();
}

void GuiTest::ctrlKey(int code, bool shift) { chord(code, true, shift); }

void GuiTest::shiftKey(int code) { chord(code, false, true); }

void GuiTest::typeInto(wxTextCtrl* box, const std::string& text) {
    clickOn(box);
    box->SetFocus();
    // The cast keeps a byte above 0x7f from becoming a negative code; key() then fails on it, as
    // keySymOf() maps printable characters only within ASCII.
    for (char c : text) key(static_cast<unsigned char>(c));
}

void GuiTest::clickOn(wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    movePointer(r.x + r.width / 2, r.y + r.height / 2);
    button(1, true);
    button(1, false);
}

void GuiTest::clickCanvas(int px, int py) {
    pressCanvas(px, py);
    releaseMouse();
}

void GuiTest::pressCanvas(int px, int py) {
    moveOverCanvas(px, py);
    button(1, true);
}

void GuiTest::releaseMouse() { button(1, false); }

void GuiTest::pressButton(int xbutton) { button(xbutton, true); }

void GuiTest::releaseButton(int xbutton) { button(xbutton, false); }

// X reports each wheel notch as a press and release of a button: -3 gives three such pairs of
// button 5, and 0 sends nothing.
void GuiTest::turnWheel(int notches) {
    const int xbutton = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        button(xbutton, true);
        button(xbutton, false);
    }
}

void GuiTest::moveOverCanvas(int px, int py) {
    const wxPoint screen = canvas->ClientToScreen(wxPoint(px, py));
    movePointer(screen.x, screen.y);
}

void GuiTest::moveOverCanvasAtOnce(const std::vector<wxPoint>& points) {
    sendMotionsOverCanvas(points);
    sync();
}

void GuiTest::sendMotionsOverCanvas(const std::vector<wxPoint>& points) {
    for (const wxPoint& p : points) {
        const wxPoint screen = canvas->ClientToScreen(p);
        fakeMotion(screen.x, screen.y);
    }
    // False keeps the events that arrive during the round trip in the queue; True would discard
    // the very motions just sent.
    XSync(display(), False);
}

// The handlers run inside ProcessEvent(), so their work is done on return without a sync(). The
// real pointer does not move, and the button states are just what the caller passes.
void GuiTest::sendMouse(wxEventType type, int px, int py, bool left, bool right, bool middle) {
    wxMouseEvent event(type);
    event.SetEventObject(canvas);
    event.SetId(canvas->GetId());
    event.m_x = px;
    event.m_y = py;
    event.m_leftDown = left;
    event.m_rightDown = right;
    event.m_middleDown = middle;
    canvas->GetEventHandler()->ProcessEvent(event);
}

void GuiTest::setKnotText(const wxString& text) {
    wxTextCtrl* box = frame->WxEditKnots;
    // IsThisEnabled() gives the box's own flag without its parents' state, so the value put back
    // below is exactly the one found. ChangeValue() sends no text event, so handlers for typed
    // text do not run.
    const bool enabled = box->IsThisEnabled();
    box->Enable(true);
    box->ChangeValue(text);
    box->Enable(enabled);
}

void GuiTest::press(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

Image GuiTest::grabCanvas() {
    // Everything drawn so far must be on the server before it is read back; the last paint
    // left the canvas's context current.
    glFinish();
    XSync(display(), False);
    const Window window = static_cast<Window>(canvas->GetXWindow());
    XWindowAttributes attributes;
    Image image;
    // On failure the image stays 0 by 0, so counts over it give 0; a test that expects no pixels
    // of a colour should check the size as well.
    if (window == 0 || !XGetWindowAttributes(display(), window, &attributes)) return image;
    XImage* x = XGetImage(display(), window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (x == nullptr) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int yy = 0; yy < image.height; ++yy) {
        for (int xx = 0; xx < image.width; ++xx) {
            image.rgb[static_cast<std::size_t>(yy) * image.width + xx] =
                static_cast<std::uint32_t>(XGetPixel(x, xx, yy) & 0xffffff);
        }
    }
    XDestroyImage(x);
    return image;
}

// Maps -1..1 on both axes to the client area, with y pointing up: in a 400 by 300 canvas (0, 0)
// gives (200, 150) and (-1, 1) gives (0, 0). The edge (1, -1) gives (400, 300), one past the last
// pixel each way.
wxPoint GuiTest::pixelOf(double x, double y) const {
    const wxSize size = canvas->GetClientSize();
    const double hw = size.x * 0.5;
    const double hh = size.y * 0.5;
    return wxPoint(static_cast<int>(std::lround(x * hw + hw)),
                   static_cast<int>(std::lround(hh - y * hh)));
}
