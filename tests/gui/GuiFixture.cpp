#include "GuiFixture.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cmath>

int Image::count(const std::function<bool(int, int, int)>& test) const {
    return countIn(0, 0, width, height, test);
}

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

bool isRed(int r, int g, int b) { return r > 150 && g < 90 && b < 90; }
bool isGreen(int r, int g, int b) { return g > 150 && r < 90 && b < 90; }
bool isWhite(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

void GuiTest::SetUp() {
    frame = new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    canvas = frame->glCanvas;
    ASSERT_TRUE(waitFor([&] { return canvas->IsShownOnScreen(); })) << "the canvas never appeared";
    // The window must be mapped and painted before pixels or real input mean anything.
    pump(150);
    canvas->Draw();
    pump(30);
}

void GuiTest::TearDown() {
    if (frame != nullptr) {
        wxWindow* f = frame;
        frame = nullptr;
        canvas = nullptr;
        f->Destroy();
        waitFor([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    // Leave no button held for the next test.
    wxUIActionSimulator sim;
    sim.MouseUp(wxMOUSE_BTN_LEFT);
    pump(20);
}

void GuiTest::pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxYield();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < end);
    wxYield();
}

bool GuiTest::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return done();
        wxYield();
        wxMilliSleep(5);
    }
    return true;
}

void GuiTest::typeInto(wxTextCtrl* box, const std::string& text) {
    clickOn(box);
    box->SetFocus();
    pump(40);
    wxUIActionSimulator sim;
    for (char c : text) {
        sim.Char(static_cast<unsigned char>(c));
        pump(10);
    }
    pump(40);
}

void GuiTest::clickOn(wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    pump(30);
    sim.MouseClick();
    // Spaced so that GTK never turns two clicks into a double click.
    pump(400);
}

void GuiTest::clickCanvas(int px, int py) {
    pressCanvas(px, py);
    releaseMouse();
    pump(350);
}

void GuiTest::pressCanvas(int px, int py) {
    moveOverCanvas(px, py);
    wxUIActionSimulator sim;
    sim.MouseDown();
    pump(40);
}

void GuiTest::releaseMouse() {
    wxUIActionSimulator sim;
    sim.MouseUp();
    pump(40);
}

void GuiTest::moveOverCanvas(int px, int py) {
    const wxPoint screen = canvas->ClientToScreen(wxPoint(px, py));
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    pump(40);
}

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

void GuiTest::press(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

Image GuiTest::grabCanvas() {
    // Everything drawn so far must be on the server before it is read back; the last paint
    // left the canvas's context current.
    glFinish();
    Display* display = wxGetX11Display();
    XSync(display, False);
    const Window window = static_cast<Window>(canvas->GetXWindow());
    XWindowAttributes attributes;
    Image image;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes)) return image;
    XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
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

wxPoint GuiTest::pixelOf(double x, double y) const {
    const wxSize size = canvas->GetClientSize();
    const double hw = size.x * 0.5;
    const double hh = size.y * 0.5;
    return wxPoint(static_cast<int>(std::lround(x * hw + hw)),
                   static_cast<int>(std::lround(hh - y * hh)));
}
