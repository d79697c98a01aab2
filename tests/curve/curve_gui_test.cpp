// The curve in the real window: Degree OK draws it, "Unif. Ref." refines it without moving it,
// a dragged point moves it where it should, typed knots replace the uniform ones until the
// next refinement, and knots the renderer cannot take leave the points and the polygon.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeBoor.h"
#include "GuiFixture.h"
#include "View.h"

namespace {

// Records which watched controls change their enabled state, and how often: GTK notifies every
// change of a widget's "sensitive" property at the moment it is made. The toolkit offers no
// such hook, so the two GLib calls are looked up in the running process.
class EnableLog {
public:
    explicit EnableLog(const std::vector<std::pair<wxWindow*, std::string>>& watched) {
        connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
        disconnect =
            reinterpret_cast<Disconnect>(dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
        if (connect == nullptr || disconnect == nullptr) return;
        for (const auto& [window, label] : watched) {
            entries.push_back(std::make_unique<Entry>(Entry{this, window, label, 0}));
            Entry& e = *entries.back();
            e.handler = connect(window->GetHandle(), "notify::sensitive",
                                reinterpret_cast<void (*)()>(&EnableLog::notified), &e, nullptr, 0);
        }
    }
    ~EnableLog() {
        for (const auto& e : entries) disconnect(e->window->GetHandle(), e->handler);
    }
    EnableLog(const EnableLog&) = delete;
    EnableLog& operator=(const EnableLog&) = delete;

    bool ready() const { return connect != nullptr && disconnect != nullptr; }

    // "+label" for a control enabled, "-label" for one disabled.
    std::vector<std::string> changes;

private:
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    using Disconnect = void (*)(void*, unsigned long);
    struct Entry {
        EnableLog* log;
        wxWindow* window;
        std::string label;
        unsigned long handler;
    };
    static void notified(void*, void*, void* data) {
        const Entry* e = static_cast<const Entry*>(data);
        e->log->changes.push_back((e->window->IsThisEnabled() ? "+" : "-") + e->label);
    }

    Connect connect = nullptr;
    Disconnect disconnect = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
};

// The enabled state of the controls that the stages switch.
struct Stage {
    const char* name;
    bool countBox, countOk, hint, canvasPanel, pointsOk, degreeCaption, degreeSpin, degreeOk,
        unifRef;
};

const Stage CURVE_SHOWN = {"Curve shown", false, false, false, true,
                           false,         true,  false, false, true};
const Stage REFINEMENT_EXHAUSTED = {
    "Refinement exhausted", false, false, false, true, false, true, false, false, false};

// Any trace of the curve's colour, blended over anything: for "no curve".
bool anyRed(int r, int g, int b) { return r > 60 && r > g + 40 && r > b + 40; }
// The curve where it is drawn over the points or the background. Once the polygon is fine,
// its points lie under the curve as a white band and the smoothed curve over them turns pink.
bool curveRed(int r, int g, int b) { return r >= 200 && r >= g + 40 && r >= b + 40; }
// The one-pixel polygon, also where smoothing splits it over two rows.
bool polygonGreen(int r, int g, int b) { return g >= 100 && g >= r + 60 && g >= b + 40; }

double distanceToSegment(double px, double py, const Vec2& a, const Vec2& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// A gentle arc across the canvas, so that the renderer's own sampling stays within a pixel.
const std::vector<wxPoint> FIVE_POINTS = {
    {70, 430}, {170, 170}, {290, 110}, {410, 170}, {510, 430}};

class CurveWindow : public GuiTest {
protected:
    // Types the count and places the points with real clicks.
    void placePoints(const std::vector<wxPoint>& pixels) {
        typeInto(frame->WxEdit_br_tocaka, std::to_string(pixels.size()));
        clickOn(frame->WxButton_br_tocaka);
        for (const wxPoint& p : pixels) clickCanvas(p.x, p.y);
        ASSERT_EQ(canvas->curve.placedCount, static_cast<int>(pixels.size()));
    }

    // Places the points, confirms them and the degree, all with real input.
    void showCurve(const std::vector<wxPoint>& pixels) {
        placePoints(pixels);
        clickOn(frame->WxButtonTocke);
        ASSERT_TRUE(frame->WxButtonDegree->IsEnabled());
        clickOn(frame->WxButtonDegree);
        ASSERT_TRUE(canvas->drawCurve);
    }

    void typeKnots(const wxString& text) {
        setKnotText(text);
        press(frame->WxButtonKnots);
    }

    void expectStage(const Stage& s) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(frame->WxEdit_br_tocaka->IsEnabled(), s.countBox) << "count box";
        EXPECT_EQ(frame->WxButton_br_tocaka->IsEnabled(), s.countOk) << "count OK";
        EXPECT_EQ(frame->WxStaticText2->IsEnabled(), s.hint) << "WxStaticText2";
        EXPECT_EQ(frame->WxPanelCanvas->IsEnabled(), s.canvasPanel) << "canvas panel";
        EXPECT_EQ(frame->WxButtonTocke->IsEnabled(), s.pointsOk) << "points OK";
        EXPECT_EQ(frame->WxStaticText3->IsEnabled(), s.degreeCaption) << "WxStaticText3";
        EXPECT_EQ(frame->WxSpinCtrlDegree->IsEnabled(), s.degreeSpin) << "degree spin";
        EXPECT_EQ(frame->WxButtonDegree->IsEnabled(), s.degreeOk) << "Degree OK";
        EXPECT_EQ(frame->WxButtonUnifRef->IsEnabled(), s.unifRef) << "Unif. Ref.";
        EXPECT_FALSE(frame->WxEditKnots->IsShown());
        EXPECT_FALSE(frame->WxButtonKnots->IsShown());
        EXPECT_FALSE(frame->WxStaticTextKnots->IsShown());
    }

    // The curve as the tests' own evaluator sees it, in pixels of the client area.
    std::vector<Vec2> curveInPixels(int samples) const {
        const BSplineCurve& c = canvas->curve;
        const wxSize size = canvas->GetClientSize();
        std::vector<Vec2> out = sampleCurve(c.knots, c.knotCount, c.ctrlPoints, c.degree, samples);
        for (Vec2& v : out) v = {(v.x + 1) * 0.5 * size.x, (1 - v.y) * 0.5 * size.y};
        return out;
    }

    Image draw() {
        canvas->Draw();
        return grabCanvas();
    }

    // The steps of showCurve through the commands and the canvas's handlers: no real input, which
    // the window of the parent process would share.
    void showCurveDirectly(const std::vector<wxPoint>& pixels) {
        frame->WxEdit_br_tocaka->ChangeValue(std::to_string(pixels.size()));
        press(frame->WxButton_br_tocaka);
        for (const wxPoint& p : pixels) {
            sendMouse(wxEVT_LEFT_DOWN, p.x, p.y, true);
            sendMouse(wxEVT_LEFT_UP, p.x, p.y);
        }
        press(frame->WxButtonTocke);
        press(frame->WxButtonDegree);
        ASSERT_TRUE(canvas->drawCurve);
        ASSERT_GT(grabCanvas().count(isRed), 300);
    }

    // Each list the renderer must not be given leaves points and polygon on screen and no curve,
    // in the command's own drawing and in the toolkit's next paint.
    void drawUnusableKnotLists() {
        showCurveDirectly(FIVE_POINTS);
        const char* lists[] = {
            "nan",
            "inf",
            "-inf,1,2",
            "0,1,nan",
            "0,1,2,3,inf",
            "0,1,2,3,4,5,6,nan",
            "nan,nan,nan,nan,nan,nan,nan,nan",
            "3,2,1",
            "7,6,5,4,3,2,1,0",
        };
        for (const char* list : lists) {
            SCOPED_TRACE(std::string("knots \"") + list + "\"");
            typeKnots(list);
            EXPECT_TRUE(canvas->drawCurve);
            EXPECT_EQ(canvas->curve.knotCount, 8);
            const Image img = grabCanvas();
            EXPECT_GT(img.count(polygonGreen), 300) << "the polygon";
            EXPECT_GT(img.count(isWhite), 100) << "the points";
            EXPECT_EQ(img.count(anyRed), 0) << "the curve";
            // The next paint from the toolkit draws the same: a curve is put on screen first,
            // and the typed knots put back behind the canvas's back.
            BSplineCurve& c = canvas->curve;
            const std::vector<float> typed(c.knots, c.knots + c.knotCount);
            fillUniformKnots(c.knots, c.knotCount);
            canvas->Draw();
            ASSERT_GT(grabCanvas().count(isRed), 300);
            std::copy(typed.begin(), typed.end(), c.knots);
            ASSERT_TRUE(repaint()) << "the toolkit did not repaint the canvas";
            const Image repainted = grabCanvas();
            EXPECT_EQ(repainted.count(anyRed), 0) << "the toolkit's paint";
            EXPECT_GT(repainted.count(polygonGreen), 300) << "the toolkit's paint";

            // Usable knots again, and the curve is back: a NaN past the used knots is harmless.
            typeKnots("0,1,2,3,4,5,6,7,nan");
            EXPECT_GT(grabCanvas().count(isRed), 300);
        }
    }
};

std::vector<wxPoint> redPixels(const Image& img) {
    std::vector<wxPoint> out;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (isRed(img.red(x, y), img.green(x, y), img.blue(x, y))) out.emplace_back(x, y);
        }
    }
    return out;
}

bool redNear(const Image& img, int x, int y, double radius) {
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const int xx = x + dx;
            const int yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= img.width || yy >= img.height) continue;
            if (std::hypot(dx, dy) > radius) continue;
            if (isRed(img.red(xx, yy), img.green(xx, yy), img.blue(xx, yy))) return true;
        }
    }
    return false;
}

// Red pixels of a with no red pixel of b within the radius.
int unmatchedRed(const Image& a, const Image& b, double radius) {
    int n = 0;
    for (const wxPoint& p : redPixels(a)) {
        if (!redNear(b, p.x, p.y, radius)) ++n;
    }
    return n;
}

}  // namespace

class DegreeOk : public CurveWindow, public ::testing::WithParamInterface<int> {};

TEST_P(DegreeOk, BuildsUniformKnotsAndShowsTheCurve) {
    const int n = GetParam();
    const std::map<int, std::vector<wxPoint>> layouts = {
        {1, {{290, 290}}},
        {2, {{100, 300}, {480, 300}}},
        {3, {{80, 430}, {290, 120}, {500, 430}}},
        {5, FIVE_POINTS},
    };
    const std::vector<wxPoint>& pixels = layouts.at(n);
    placePoints(pixels);
    clickOn(frame->WxButtonTocke);
    ASSERT_TRUE(frame->WxButtonDegree->IsEnabled());
    const float untouched = -5.0f;
    canvas->curve.knots[n + 3] = untouched;

    EnableLog log({{frame->WxEdit_br_tocaka, "count box"},
                   {frame->WxButton_br_tocaka, "count OK"},
                   {frame->WxStaticText2, "WxStaticText2"},
                   {frame->WxPanelCanvas, "canvas panel"},
                   {frame->WxButtonTocke, "points OK"},
                   {frame->WxStaticText3, "WxStaticText3"},
                   {frame->WxSpinCtrlDegree, "degree spin"},
                   {frame->WxButtonDegree, "Degree OK"},
                   {frame->WxButtonUnifRef, "Unif. Ref."}});
    ASSERT_TRUE(log.ready());
    clickOn(frame->WxButtonDegree);

    const BSplineCurve& c = canvas->curve;
    EXPECT_EQ(c.degree, 2);
    EXPECT_EQ(c.pointCount, n);
    ASSERT_EQ(c.knotCount, n + 3);
    for (int i = 0; i < c.knotCount; ++i) EXPECT_EQ(c.knots[i], i) << "knot " << i;
    EXPECT_EQ(c.knots[n + 3], untouched);
    EXPECT_TRUE(canvas->drawCurve);
    expectStage(CURVE_SHOWN);
    // Each of these switches once, and nothing else switches: the spin control is disabled
    // already. All happen within one command, before any paint, so their order is no user's
    // concern.
    std::vector<std::string> changes = log.changes;
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ(changes, (std::vector<std::string>{"+Unif. Ref.", "-Degree OK", "-WxStaticText2",
                                                 "-points OK"}));

    const Image img = grabCanvas();
    ASSERT_EQ(img.width, 577);
    EXPECT_GT(img.count(isWhite), 20 * n);
    if (n == 2) {
        EXPECT_GT(img.count(polygonGreen), 200);
    }
    if (n < 3) {
        EXPECT_EQ(img.count(anyRed), 0) << "fewer points than the order: no curve";
        return;
    }
    // The red curve is where the evaluator puts it, from the midpoint of the first two
    // points to the midpoint of the last two, and all of it is drawn.
    const std::vector<Vec2> curve = curveInPixels(400);
    EXPECT_NEAR(curve.front().x, (pixels[0].x + pixels[1].x) / 2.0, 1.0);
    EXPECT_NEAR(curve.back().x, (pixels[n - 2].x + pixels[n - 1].x) / 2.0, 1.0);
    const std::vector<wxPoint> red = redPixels(img);
    EXPECT_GT(red.size(), 300u);
    double farthest = 0;
    for (const wxPoint& p : red) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            d = std::min(d, distanceToSegment(p.x + 0.5, p.y + 0.5, curve[i], curve[i + 1]));
        }
        farthest = std::max(farthest, d);
    }
    EXPECT_LT(farthest, 3.0) << "a red pixel away from the curve";
    int missing = 0;
    for (const Vec2& v : curve) {
        if (!redNear(img, static_cast<int>(v.x), static_cast<int>(v.y), 2.0)) ++missing;
    }
    EXPECT_EQ(missing, 0) << "parts of the curve not drawn";
}

INSTANTIATE_TEST_SUITE_P(Points, DegreeOk, ::testing::Values(1, 2, 3, 5),
                         [](const auto& test) { return std::to_string(test.param) + "points"; });

// Zoomed in ten times with the wheel, the red curve on screen is the evaluator's curve through the
// view, as at the whole view: GLU samples it to a tolerance in the zoomed pixels, so it is as
// smooth as there, and all of it that lies in the view is drawn.
TEST_F(CurveWindow, AtScaleTenTheRedCurveIsWhereTheEvaluatorPutsIt) {
    showCurve(FIVE_POINTS);
    // Over the arc's left shoulder, where it bends most.
    moveOverCanvas(180, 200);
    turnWheel(10);
    ASSERT_EQ(canvas->zoom.level, 10);
    ASSERT_EQ(canvas->zoom.scale(), 10.0);
    const Image img = grabCanvas();
    const wxSize size = canvas->GetClientSize();
    const View view(size.x, size.y, canvas->zoom);
    const BSplineCurve& c = canvas->curve;
    // Dense enough that neighbouring samples lie under a pixel apart at this scale.
    std::vector<Vec2> curve = sampleCurve(c.knots, c.knotCount, c.ctrlPoints, c.degree, 40000);
    for (Vec2& v : curve) {
        const PixelPoint at = view.toPixel(v.x, v.y);
        v = {at.x, at.y};
    }
    const auto inside = [&](const Vec2& v, double margin) {
        return v.x >= margin && v.y >= margin && v.x <= size.x - margin && v.y <= size.y - margin;
    };
    std::vector<std::pair<Vec2, Vec2>> shown;
    for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
        if (inside(curve[i], -5) || inside(curve[i + 1], -5))
            shown.push_back({curve[i], curve[i + 1]});
    }
    ASSERT_GT(shown.size(), 1000u) << "the curve must cross the zoomed view";

    const std::vector<wxPoint> red = redPixels(img);
    EXPECT_GT(red.size(), 500u);
    double farthest = 0;
    for (const wxPoint& p : red) {
        double d = 1e9;
        for (const auto& [a, b] : shown) {
            d = std::min(d, distanceToSegment(p.x + 0.5, p.y + 0.5, a, b));
        }
        farthest = std::max(farthest, d);
    }
    EXPECT_LT(farthest, 3.0) << "a red pixel away from the curve";
    int missing = 0;
    int checked = 0;
    for (const Vec2& v : curve) {
        if (!inside(v, 3)) continue;
        ++checked;
        if (!redNear(img, static_cast<int>(v.x), static_cast<int>(v.y), 2.0)) ++missing;
    }
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(missing, 0) << "parts of the curve not drawn";
    // Lines keep their widths on screen: the curve is about three pixels across, not thirty.
    EXPECT_LT(red.size(), 8u * static_cast<std::size_t>(size.x));
}

TEST_F(CurveWindow, RefinementKeepsTheRedCurveWhereItWas) {
    showCurve(FIVE_POINTS);
    Image before = draw();
    const int counts[] = {8, 14, 26, 50};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        if (step == 0) {
            clickOn(frame->WxButtonUnifRef);
        } else {
            press(frame->WxButtonUnifRef);
        }
        ASSERT_EQ(canvas->curve.pointCount, counts[step]);
        const Image after = grabCanvas();
        EXPECT_GT(after.count(isRed), 300);
        EXPECT_EQ(unmatchedRed(before, after, 2.0), 0);
        EXPECT_EQ(unmatchedRed(after, before, 2.0), 0);
        EXPECT_NE(after.count(isWhite), before.count(isWhite)) << "the polygon did not change";
        before = after;
    }
}

TEST_F(CurveWindow, DraggedPointMovesTheCurveNearItOnly) {
    // Seven points: the last segments do not depend on the first point.
    const std::vector<wxPoint> pixels = {{60, 480},  {120, 330}, {200, 420}, {290, 300},
                                         {380, 420}, {460, 300}, {530, 420}};
    showCurve(pixels);
    const Image before = draw();
    pressCanvas(pixels[0].x, pixels[0].y);
    for (int i = 1; i <= 6; ++i) moveOverCanvas(pixels[0].x + 10 * i, pixels[0].y - 25 * i);
    releaseMouse();
    // The last position, pixel (120, 330) of 577: 168.5 pixels left of the centre, 41.5 below.
    EXPECT_NEAR(canvas->curve.ctrlPoints[0].x, -168.5 / 288.5, 0.01);
    EXPECT_NEAR(canvas->curve.ctrlPoints[0].y, -41.5 / 288.5, 0.01);
    const Image after = grabCanvas();
    EXPECT_GT(after.count(isRed), 300);

    auto redChanged = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (isRed(before.red(x, y), before.green(x, y), before.blue(x, y)) !=
                    isRed(after.red(x, y), after.green(x, y), after.blue(x, y))) {
                    ++n;
                }
            }
        }
        return n;
    };
    // Near the point, the first segment, from the midpoint of points 0 and 1 on, moved.
    EXPECT_GT(redChanged(40, 300, 200, 500), 100);
    // Around the last three points the picture is the same to the pixel.
    int differing = 0;
    for (int y = 250; y < 470; ++y) {
        for (int x = 330; x < 577; ++x) differing += before.at(x, y) != after.at(x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(CurveWindow, TenRefinementsFromFivePointsGreyTheButton) {
    showCurve(FIVE_POINTS);
    const int counts[] = {8, 14, 26, 50, 98, 194, 386, 770, 1538, 3074};
    for (int step = 0; step < 10; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_TRUE(frame->WxButtonUnifRef->IsEnabled());
        if (step == 0) {
            clickOn(frame->WxButtonUnifRef);
        } else {
            press(frame->WxButtonUnifRef);
        }
        EXPECT_EQ(canvas->curve.pointCount, counts[step]);
        EXPECT_EQ(canvas->curve.placedCount, counts[step]);
        EXPECT_EQ(canvas->curve.knotCount, counts[step] + 3);
    }
    expectStage(REFINEMENT_EXHAUSTED);
    EXPECT_GT(grabCanvas().count(curveRed), 300);
    // The greyed button takes no click.
    clickOn(frame->WxButtonUnifRef);
    EXPECT_EQ(canvas->curve.pointCount, 3074);
    EXPECT_EQ(canvas->curve.knotCount, 3077);
}

TEST_F(CurveWindow, OnePointRefinesToNothing) {
    showCurve({{290, 290}});
    clickOn(frame->WxButtonUnifRef);
    const BSplineCurve& c = canvas->curve;
    EXPECT_EQ(c.pointCount, 0);
    EXPECT_EQ(c.placedCount, 0);
    ASSERT_EQ(c.knotCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.knots[i], i) << "knot " << i;
    EXPECT_TRUE(canvas->drawCurve);
    EXPECT_TRUE(frame->WxButtonUnifRef->IsEnabled());
    const Image img = grabCanvas();
    EXPECT_EQ(img.count(isWhite), 0);
    EXPECT_EQ(img.count(anyRed), 0);
    EXPECT_EQ(img.count(polygonGreen), 0);

    // Nothing is left to refine: a further press changes nothing.
    press(frame->WxButtonUnifRef);
    EXPECT_EQ(c.pointCount, 0);
    EXPECT_EQ(c.placedCount, 0);
    EXPECT_EQ(c.knotCount, 3);
    EXPECT_TRUE(frame->WxButtonUnifRef->IsEnabled());
}

TEST_F(CurveWindow, StepsBeyondTheKnotArrayAreRefused) {
    showCurve({{80, 430}, {290, 120}, {500, 430}});
    // Stands for 2500 points clicked onto the canvas: a wide arc of them.
    BSplineCurve& c = canvas->curve;
    auto setPoints = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const double a = std::acos(-1.0) * i / (n - 1);
            c.ctrlPoints[i] = {static_cast<float>(-0.8 * std::cos(a)),
                               static_cast<float>(0.8 * std::sin(a) - 0.4), 0.0f};
        }
        c.pointCount = c.placedCount = n;
        c.knotCount = n + 3;
        fillUniformKnots(c.knots, c.knotCount);
    };
    setPoints(2500);
    const auto before = std::make_unique<BSplineCurve>(c);
    press(frame->WxButtonUnifRef);
    EXPECT_EQ(std::memcmp(before.get(), &c, sizeof c), 0) << "5001 knots: the step must not act";
    EXPECT_TRUE(frame->WxButtonUnifRef->IsEnabled());

    setPoints(2499);
    press(frame->WxButtonUnifRef);
    EXPECT_EQ(c.pointCount, 4996);
    EXPECT_EQ(c.knotCount, 4999);
    EXPECT_FALSE(frame->WxButtonUnifRef->IsEnabled());
    EXPECT_GT(grabCanvas().count(curveRed), 300);
}

TEST_F(CurveWindow, TypedKnotsAreReplacedByRefinement) {
    showCurve(FIVE_POINTS);
    typeKnots("0,0,0,1");
    const BSplineCurve& c = canvas->curve;
    const float typed[] = {0, 0, 0, 1, 4, 5, 6, 7};
    EXPECT_EQ(c.knotCount, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.knots[i], typed[i]) << "knot " << i;
    expectStage(CURVE_SHOWN);

    press(frame->WxButtonUnifRef);
    EXPECT_EQ(c.pointCount, 8);
    ASSERT_EQ(c.knotCount, 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(c.knots[i], i) << "knot " << i;
    EXPECT_GT(grabCanvas().count(isRed), 300);
}

// Without the guard, GLU crashes on such knots: the lists are drawn in a child process of the
// test binary, so that a crash fails this case alone and the other cases still run.
TEST_F(CurveWindow, KnotsTheRendererCannotTakeLeavePointsAndPolygon) {
    EXPECT_EXIT(
        {
            drawUnusableKnotLists();
            std::fflush(nullptr);
            std::_Exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the knot lists crashed the drawing, or a check failed (printed above)";
}

TEST_F(CurveWindow, KnotListLongerThanTheArray) {
    showCurve(FIVE_POINTS);
    wxString text;
    const int pieces = MAX_KNOTS + 1000;
    for (int i = 0; i < pieces; ++i) text << i << (i + 1 < pieces ? "," : "");
    typeKnots(text);
    const BSplineCurve& c = canvas->curve;
    for (int i = 0; i < MAX_KNOTS; ++i) ASSERT_EQ(c.knots[i], i) << "knot " << i;
    // The count that follows the array is untouched.
    EXPECT_EQ(c.knotCount, 8);
    EXPECT_EQ(c.pointCount, 5);
    EXPECT_GT(grabCanvas().count(isRed), 300);
}
