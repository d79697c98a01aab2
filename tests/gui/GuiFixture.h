#pragma once

// One fixture for every test that drives the real window: it builds the main window as the
// program does, shows it in a real X server, and offers a user's steps: type, click, move,
// and grab the canvas's pixels.

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <cstdint>
#include <functional>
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

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the toolkit handle what is pending, for at least ms milliseconds.
    static void pump(int ms = 30);
    // Pumps until done() holds or timeoutMs passes; returns done().
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);

    // Real X input, through the toolkit's input simulator (XTest).
    void typeInto(wxTextCtrl* box, const std::string& text);
    void clickOn(wxWindow* window);
    void clickCanvas(int px, int py);
    void pressCanvas(int px, int py);
    void releaseMouse();
    void moveOverCanvas(int px, int py);

    // Synthetic mouse events straight to the canvas's handlers, for exact positions. Like real
    // input they stand for what the user does on an enabled canvas.
    void sendMouse(wxEventType type, int px, int py, bool left = false, bool right = false,
                   bool middle = false);

    // Pressing a button the way the toolkit reports a click.
    void press(wxButton* button);

    // The canvas's pixels as they are on screen after the last paint.
    Image grabCanvas();

    // Pixel position of normalised canvas coordinates (x, y) in the client area.
    wxPoint pixelOf(double x, double y) const;

    tamvikFrm* frame = nullptr;
    MyGLCanvas* canvas = nullptr;
};
