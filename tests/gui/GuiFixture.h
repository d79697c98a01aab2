#pragma once

// One fixture for every test that drives the real window: it builds the main window as the
// program does, shows it in a real X server, and offers a user's steps: type, click, move,
// and grab the canvas's pixels.
//
// Nothing here waits for a fixed time. Each step of real input is sent through XTest on the
// toolkit's own X connection and followed by a round trip on it, so that when the step returns
// the server has turned it into events and the toolkit has handled them. What comes later than
// that (a paint, a window on screen) is waited for by watching for it.

#include <gtest/gtest.h>
#include <wx/spinctrl.h>
#include <wx/wx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MyGLCanvas.h"
#include "tamvikFrm.h"

// Pixels of one window as the X server holds them, row by row from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    int red(int x, int y) const { return (at(x, y) >> 16) & 0xff; }
    int green(int x, int y) const { return (at(x, y) >> 8) & 0xff; }
    int blue(int x, int y) const { return at(x, y) & 0xff; }
    // Counts pixels, over the whole image or a rectangle, for which the test holds.
    int count(const std::function<bool(int r, int g, int b)>& test) const;
    int countIn(int x0, int y0, int x1, int y1,
                const std::function<bool(int r, int g, int b)>& test) const;
};

// Colour tests for what the canvas draws.
bool isRed(int r, int g, int b);
bool isGreen(int r, int g, int b);
bool isWhite(int r, int g, int b);
// White spots on the canvas: each control point is one, as long as no two touch.
int whiteSpots(const Image& image);

class GuiTest : public ::testing::Test {
protected:
    // Shows a fresh main window and returns once its canvas has been painted on screen by the
    // toolkit's own paint, with no drawing of the test's.
    void SetUp() override;
    void TearDown() override;
    // Whether the toolkit paints the canvas, so that set-up can wait for that paint; without GL
    // it waits for the canvas to be on screen.
    virtual bool canvasPaints() const { return true; }

    // Pumps until done() holds or timeoutMs passes; returns done().
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);
    // A round trip to the X server, then the toolkit handles every event that has come of the
    // requests so far: the end of any real input sent before.
    void sync();

    // Real X input through XTest. Each returns once the toolkit has handled the events.
    void typeInto(wxTextCtrl* box, const std::string& text);
    void clickOn(wxWindow* window);
    void clickCanvas(int px, int py);
    void pressCanvas(int px, int py);
    void releaseMouse();
    // Any X button pressed or released where the pointer is: 2 is the middle one.
    void pressButton(int xbutton);
    void releaseButton(int xbutton);
    // The wheel turned by notches where the pointer is: up (away from the user, X button 4) when
    // positive, down (button 5) when negative.
    void turnWheel(int notches);
    void moveOverCanvas(int px, int py);
    // Real motions to each of the canvas points, all sent before the toolkit reads any of them.
    void moveOverCanvasAtOnce(const std::vector<wxPoint>& points);
    // Real motions to each of the canvas points, on the program's connection when this returns
    // but not yet handled by the toolkit.
    void sendMotionsOverCanvas(const std::vector<wxPoint>& points);
    // The pointer to a point of the screen, in the toolkit's logical pixels.
    void movePointer(int screenX, int screenY);
    // A key press and release into the window with the keyboard focus; code is a printable
    // ASCII character or one of the WXK_ codes of editing keys.
    void key(int code);
    // The same with Ctrl, and Shift if asked, held round it: 'z' with both is Ctrl+Shift+Z.
    void ctrlKey(int code, bool shift = false);
    // The same with Shift alone held round it.
    void shiftKey(int code);

    // Synthetic mouse events straight to the canvas's handlers, for exact positions. Like real
    // input they stand for what the user does on an enabled canvas.
    void sendMouse(wxEventType type, int px, int py, bool left = false, bool right = false,
                   bool middle = false);

    // Pressing a button the way the toolkit reports a click.
    void press(wxButton* button);
    // The text of the knot box, which the workflow keeps hidden and disabled: a disabled box
    // refuses every write, so it is enabled for the moment of the write, as only a test does.
    void setKnotText(const wxString& text);

    // The canvas's pixels as they are on screen after the last paint.
    Image grabCanvas();

    // Paints of the canvas the toolkit has delivered so far.
    int paints() const;
    // Waits until the toolkit has painted the canvas more than `seen` times.
    bool waitForPaint(int seen, int timeoutMs = 3000);
    // Asks the toolkit to repaint the canvas and waits for that paint; returns whether it came.
    bool repaint();

    // Pixel position of normalised canvas coordinates (x, y) in the client area.
    wxPoint pixelOf(double x, double y) const;

    tamvikFrm* frame = nullptr;
    MyGLCanvas* canvas = nullptr;

private:
    void button(int xbutton, bool down);
    void chord(int code, bool ctrl, bool shift);
    // A real motion to a point of the screen, sent but not yet waited for.
    void fakeMotion(int screenX, int screenY);
    // Waits for the next frame of the window's frame clock to begin.
    void waitForFrame();
    // Gives the frame the X keyboard focus, as a window manager would on a click, and waits
    // until the toolkit knows it.
    void focusFrame();

    // Shared with the canvas's paint handler, which may outlive a failed test's fixture.
    struct PaintLog;
    std::shared_ptr<PaintLog> paintLog;
};
