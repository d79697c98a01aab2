// A window that stands in for the editor's in the test of first-paint-starts: the editor's title
// and a 577 x 577 canvas in a clear colour, with a black band down its right side where asked,
// away from the centre: a canvas drawn in part. It runs until it is killed.
//
// Usage: painted_window [--black-band]

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    const bool band = argc > 1 && std::strcmp(argv[1], "--black-band") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const unsigned long clear = 0x141a2aUL;  // the canvas's dark slate, as a 24-bit pixel
    const Window frame = XCreateSimpleWindow(display, root, 0, 0, 866, 684, 0, 0, 0xf6f5f4UL);
    XStoreName(display, frame, "Uniform B-spline refinement");
    const Window canvas = XCreateSimpleWindow(display, frame, 218, 64, 577, 577, 0, 0, clear);
    if (band)
        XCreateSimpleWindow(display, canvas, 480, 0, 97, 577, 0, 0, BlackPixel(display, screen));
    XMapSubwindows(display, canvas);
    XMapSubwindows(display, frame);
    XMapWindow(display, frame);
    XSync(display, False);
    for (;;) pause();
}
