/*
 * Plans a curve of a wanted size and brings two separate programs, the editor and a bare
 * reference, to show it, so that they can be compared. The plan holds the curve in memory together
 * with the clicks or the preset that reproduce it in the editor; a zoom changes the plan, so it
 * must be applied before either program starts. The editor is driven through its window by mouse
 * and keyboard, while the reference reads the same curve from a file. Once both run, their
 * canvases are compared pixel by pixel.
 */
#include "DragSetup.h"

#include <X11/Xutil.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "View.h"

namespace {

constexpr int WAVE_POINTS = 2499;

// Where the editor's controls lie, relative to its control panel (the canvas panel is at
// 218, 39 in it); clicked in their middle.
constexpr Spot CANVAS_IN_PANEL = {218, 39};
// In each sum the first term is the control's corner and the second the step to its middle. With
// the panel at 100, 50 on the screen, the count box is clicked at 155, 154. A changed panel layout
// needs these figures changed too.
constexpr Spot COUNT_BOX = {25 + 30, 95 + 9};
constexpr Spot COUNT_OK = {112 + 17, 91 + 13};
constexpr Spot POINTS_OK = {157 + 18, 135 + 12};
constexpr Spot DEGREE_OK = {125 + 19, 200 + 12};
constexpr Spot UNIF_REF = {15 + 37, 326 + 12};

// The viewable window of the canvas's size under `from`, with its top-level ancestor.
bool findCanvas(Display* dpy, Window from, Window top, Window& canvas, Window& topLevel) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, from, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(dpy, children[i], &wa) || wa.map_state != IsViewable) continue;
        const Window t = top == None ? children[i] : top;
        // At the first level top is still None, so a direct child of the root is never taken for
        // the canvas, even at the right size; it only becomes the top-level window of whatever is
        // found below it.
        if (wa.width == SIDE && wa.height == SIDE && top != None) {
            canvas = children[i];
            topLevel = t;
            found = true;
        } else {
            found = findCanvas(dpy, children[i], t, canvas, topLevel);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool writeCurve(const std::string& path, const BSplineCurve& c) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    // The counts come first so that a reader knows how many lines follow. %a writes hexadecimal
    // floating point, which keeps every bit, where a rounded decimal could shift the reference's
    // curve slightly against the editor's.
    std::fprintf(f, "%d %d %d\n", c.pointCount, c.knotCount, c.degree);
    for (int i = 0; i < c.pointCount; ++i) {
        std::fprintf(f, "%a %a\n", c.ctrlPoints[i].x, c.ctrlPoints[i].y);
    }
    for (int i = 0; i < c.knotCount; ++i) std::fprintf(f, "%a\n", c.knots[i]);
    return std::fclose(f) == 0;
}

// Brings the running editor to the planned curve through its window.
bool setUpEditor(Input& in, Program& editor, Spot panel, Window top, const Setup& s) {
    auto at = [&](Spot spot) { return Spot{panel.x + spot.x, panel.y + spot.y}; };
    // The count passed in must be read before the input is sent. Read afterwards, it could already
    // include the frame the input brought, and the wait would run out although the program had
    // drawn.
    auto wait = [&](std::uint64_t seen) { return editor.swaps.waitBeyond(seen, 5000); };
    // Typed digits go to the window that has the focus, so the editor's top-level window gets it
    // before the count is entered.
    XSetInputFocus(in.dpy, top, RevertToParent, CurrentTime);
    Spot p = at(COUNT_BOX);
    in.click(p.x, p.y);
    sleepMs(100);
    in.type(std::to_string(s.clicks.size()));
    sleepMs(100);
    p = at(COUNT_OK);
    in.click(p.x, p.y);
    sleepMs(200);
    const Spot canvas = at(CANVAS_IN_PANEL);
    for (std::size_t i = 0; i < s.clicks.size(); ++i) {
        const std::uint64_t seen = editor.swaps.count();
        in.click(canvas.x + s.clicks[i].x, canvas.y + s.clicks[i].y);
        if (!wait(seen)) {
            std::fprintf(stderr, "outside drag: click %zu of %zu drew nothing\n", i + 1,
                         s.clicks.size());
            return false;
        }
    }
    p = at(POINTS_OK);
    in.click(p.x, p.y);
    sleepMs(150);
    std::uint64_t seen = editor.swaps.count();
    p = at(DEGREE_OK);
    in.click(p.x, p.y);
    if (!wait(seen)) {
        std::fprintf(stderr, "outside drag: degree OK drew nothing\n");
        return false;
    }
    for (int i = 0; i < s.refinements; ++i) {
        seen = editor.swaps.count();
        p = at(UNIF_REF);
        in.click(p.x, p.y);
        if (!wait(seen)) return false;
    }
    sleepMs(200);
    return true;
}

// Whether two windows of the canvas's size show the same pixels.
bool samePixels(Display* dpy, Window a, Window b) {
    // Both windows must be viewable and uncovered, since X leaves the contents of covered parts
    // undefined. An image that cannot be fetched makes the result false, and the loops are then
    // skipped.
    XImage* first = XGetImage(dpy, a, 0, 0, SIDE, SIDE, AllPlanes, ZPixmap);
    XImage* second = XGetImage(dpy, b, 0, 0, SIDE, SIDE, AllPlanes, ZPixmap);
    bool same = first != nullptr && second != nullptr;
    // Inside the editor's focus ring: after the last refinement the canvas has the focus, and its
    // two outermost pixels show it.
    constexpr int RING = 2;
    for (int y = RING; same && y < SIDE - RING; ++y) {
        for (int x = RING; same && x < SIDE - RING; ++x) {
            // Only the low 24 bits count: 0xff102030 and 0x00102030 are the same colour here, as
            // the top byte of a pixel may differ between windows without showing.
            same = (XGetPixel(first, x, y) & 0xffffff) == (XGetPixel(second, x, y) & 0xffffff);
        }
    }
    if (first != nullptr) XDestroyImage(first);
    if (second != nullptr) XDestroyImage(second);
    return same;
}

// The bare reference's window: the viewable one of the canvas's size at its place.
Window windowAt(Display* dpy, Spot at) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    // Only direct children of the root are searched, so their x and y are screen coordinates and
    // can be held against the wanted place.
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable &&
            wa.x == at.x && wa.y == at.y && wa.width == SIDE) {
            found = children[i];
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

Executables executablesIn(const std::string& dir) {
    return {dir + "/../bspline-refine", dir + "/preset_editor", dir + "/bare_drag",
            dir + "/startup_minimal", dir + "/libswap_timer.so"};
}

Setup plan(int n) {
    Setup s;
    s.size = n;
    s.curve = std::make_unique<BSplineCurve>();
    BSplineCurve& c = *s.curve;
    // The sizes reached from five points run 5, 8, 14, 26, 50, 98 and on. A size of 50 meets the
    // chain and is set up by clicks; 60 overshoots to 98 and takes the preset, as does a size
    // below 5.
    int chain = 5;
    while (chain < n) chain = 2 * chain - 2;
    if (chain == n) {
        // The user's usual start: five points across the canvas.
        const double at[5][2] = {{-0.8, -0.6}, {-0.4, 0.7}, {0.0, -0.5}, {0.4, 0.7}, {0.8, -0.6}};
        for (auto& p : at) {
            s.clicks.push_back({static_cast<int>(std::lround((p[0] + 1) * 0.5 * SIDE)),
                                static_cast<int>(std::lround((1 - p[1]) * 0.5 * SIDE))});
        }
    } else {
        // Three periods of a sine across the canvas, as the in-process benchmarks draw it; set
        // up in the preset editor, since placing them would take thousands of clicks (and two
        // clicks closer than a few pixels make a double click, which places nothing).
        s.preset = true;
        c.pointCount = WAVE_POINTS;
        for (int i = 0; i < WAVE_POINTS; ++i) {
            // t runs from 0 to 1 with both ends included, so x goes from -0.9 to 0.9; the first
            // crest, y = 0.7, lies at t = 1/12.
            const double t = static_cast<double>(i) / (WAVE_POINTS - 1);
            c.ctrlPoints[i] = {static_cast<float>(-0.9 + 1.8 * t),
                               static_cast<float>(0.7 * std::sin(6.0 * M_PI * t)), 0.0f};
        }
    }
    if (!s.preset) c.pointCount = static_cast<int>(s.clicks.size());
    c.placedCount = c.pointCount;
    c.degree = WORKFLOW_DEGREE;
    // Taken from the rounded pixels and not from the table above, because the editor only learns
    // of whole-pixel clicks. Using the table's values would put the planned points slightly off
    // the editor's.
    for (std::size_t i = 0; i < s.clicks.size(); ++i) {
        c.ctrlPoints[i] = {static_cast<float>(normalisedX(s.clicks[i].x, SIDE)),
                           static_cast<float>(normalisedY(s.clicks[i].y, SIDE)), 0.0f};
    }
    // Point count and degree must be settled by now, as the number of knots follows from them, and
    // the refinements below start from these knots.
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    while (c.pointCount < n && refineUniform(c)) ++s.refinements;
    // The drag takes the point nearest the middle of the curve's run.
    const CtrlPoint& p = c.ctrlPoints[c.pointCount / 2];
    s.press = {static_cast<int>(std::lround((p.x + 1) * 0.5 * SIDE)),
               static_cast<int>(std::lround((1 - p.y) * 0.5 * SIDE))};
    return s;
}

void zoomIn(Setup& s, int notches) {
    if (notches <= 0) return;
    // The wheel turns at the old press position, which is kept here before the press is moved. The
    // point itself rarely lies exactly on that rounded pixel, so zooming shifts it, and the drag
    // must start from its new place.
    s.wheelAt = s.press;
    View view(SIDE, SIDE);
    view.zoomAround(notches, s.press.x, s.press.y);
    s.zoom = view.zoom();
    const CtrlPoint& p = s.curve->ctrlPoints[s.curve->pointCount / 2];
    const PixelPoint at = view.toPixel(p.x, p.y);
    s.press = {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
}

bool startEditor(Program& editor, const Setup& s, const Executables& exe,
                 const std::string& display, Input& in, EditorView& view) {
    const std::vector<std::string> args =
        s.preset ? std::vector<std::string>{exe.preset, std::to_string(s.size)}
                 : std::vector<std::string>{exe.editor};
    if (!editor.start(args, display, exe.swapTimer) || !editor.swaps.waitBeyond(0, 10000)) {
        std::fprintf(stderr, "outside drag: the editor did not show its canvas\n");
        return false;
    }
    sleepMs(300);
    Display* dpy = in.dpy;
    if (!findCanvas(dpy, DefaultRootWindow(dpy), None, view.canvas, view.top)) {
        std::fprintf(stderr, "outside drag: no canvas window found\n");
        return false;
    }
    int cx = 0, cy = 0;
    Window child;
    // A window's own attributes give its place relative to its parent, so the canvas corner is
    // translated to the root. With the canvas at 318, 89 the panel comes out at 100, 50.
    XTranslateCoordinates(dpy, view.canvas, DefaultRootWindow(dpy), 0, 0, &cx, &cy, &child);
    view.origin = {cx, cy};
    view.panel = {cx - CANVAS_IN_PANEL.x, cy - CANVAS_IN_PANEL.y};
    if (!s.preset && !setUpEditor(in, editor, view.panel, view.top, s)) {
        std::fprintf(stderr, "outside drag: setting up %d points through the window failed\n",
                     s.size);
        return false;
    }
    // The zoom as a user makes it: the wheel over the point, one notch and its redraw at a time.
    if (s.zoom.level > 0) {
        in.move(view.origin.x + s.wheelAt.x, view.origin.y + s.wheelAt.y);
        sleepMs(100);
        for (int i = 0; i < s.zoom.level; ++i) {
            const std::uint64_t seen = editor.swaps.count();
            in.wheelUp();
            if (!editor.swaps.waitBeyond(seen, 5000)) {
                std::fprintf(stderr, "outside drag: the editor did not zoom\n");
                return false;
            }
        }
        sleepMs(200);
    }
    return true;
}

bool startBare(Program& bare, const Setup& s, const Executables& exe, const std::string& display) {
    char curvePath[] = "/dev/shm/bspline-curve-XXXXXX";
    // mkstemp fills in the name in place and creates the file; the descriptor is closed at once
    // because the curve is written by path.
    const int fd = mkstemp(curvePath);
    if (fd >= 0) close(fd);
    writeCurve(curvePath, *s.curve);
    std::vector<std::string> args = {exe.bare, curvePath, std::to_string(BARE_AT.x),
                                     std::to_string(BARE_AT.y)};
    if (s.zoom.level > 0) {
        char centre[2][64];
        std::snprintf(centre[0], sizeof centre[0], "%a", s.zoom.centreX);
        std::snprintf(centre[1], sizeof centre[1], "%a", s.zoom.centreY);
        args.insert(args.end(), {std::to_string(s.zoom.level), centre[0], centre[1]});
    }
    // The file is removed only after this wait ends, since the reference is given just its path
    // and has to open it itself.
    const bool up = bare.start(args, display, exe.swapTimer) && bare.swaps.waitBeyond(0, 10000);
    unlink(curvePath);
    if (!up) {
        std::fprintf(stderr, "outside drag: the bare reference did not start\n");
        return false;
    }
    // Both programs settle before their pixels are compared.
    sleepMs(200);
    return true;
}

// Both programs must have been started and settled; if no reference window stands at its place,
// the answer is false.
bool sameAsBare(Display* dpy, Window canvas) {
    const Window bareWindow = windowAt(dpy, BARE_AT);
    return bareWindow != None && samePixels(dpy, canvas, bareWindow);
}
