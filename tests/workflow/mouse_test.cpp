// The canvas's mouse handlers on an enabled canvas: placement, the pick square, dragging, the
// right button, the held rule for motion, and the coordinate readout.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "WorkflowFixture.h"

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace {

bool sameImage(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

bool samePoint(const CtrlPoint& a, const CtrlPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Where the last placed point is moved behind the canvas's back before a redraw check.
const wxPoint MOVED_PIXEL{470, 470};

}  // namespace

class MouseTest : public WorkflowTest {
protected:
    // Count OK with this count, the canvas then taking presses.
    void startPlacing(int count) {
        frame->WxEdit_br_tocaka->SetValue(std::to_string(count));
        press(frame->WxButton_br_tocaka);
        ASSERT_EQ(canvas->curve.pointCount, count);
    }

    void leftClick(wxPoint p) {
        sendMouse(wxEVT_LEFT_DOWN, p.x, p.y, true);
        sendMouse(wxEVT_LEFT_UP, p.x, p.y);
    }

    // Where a press at pixel p must put a point: the client area spans -1 to 1 across and 1 to
    // -1 down, so a pixel lies (2p - size) / size from the centre.
    CtrlPoint pointAt(wxPoint p, float z = 0.0f) const {
        const wxSize size = canvas->GetClientSize();
        return {static_cast<float>((2.0 * p.x - size.x) / size.x),
                static_cast<float>((size.y - 2.0 * p.y) / size.y), z};
    }

    bool whiteAt(const Image& img, wxPoint p) const {
        return isWhite(img.red(p.x, p.y), img.green(p.x, p.y), img.blue(p.x, p.y));
    }

    // Moves the last placed point to movedTo without a redraw, runs the action, and tells
    // whether the canvas on screen changed, that is whether the action redrew it.
    bool redraws(const std::function<void()>& action, wxPoint movedTo = MOVED_PIXEL) {
        const int last = canvas->curve.placedCount - 1;
        EXPECT_GE(last, 0) << "a redraw check needs a placed point";
        if (last < 0) return false;
        const float z = canvas->curve.ctrlPoints[last].z;
        canvas->curve.ctrlPoints[last] = pointAt(movedTo, z);
        const Image before = grabCanvas();
        EXPECT_FALSE(whiteAt(before, movedTo)) << "the canvas was redrawn too early";
        action();
        return !sameImage(before, grabCanvas());
    }

    // Whether the action redraws the canvas at once or asks the toolkit for a paint: for the
    // checks that it draws nothing, the canvas is read again only once the toolkit has handled
    // what the action left and run its next frame, where such a paint comes.
    bool redrawsNowOrLater(const std::function<void()>& action, wxPoint movedTo = MOVED_PIXEL) {
        sync();
        const int seen = paints();
        const bool redrawn = redraws(
            [&] {
                action();
                sync();
            },
            movedTo);
        return redrawn || paints() > seen;
    }

    void resizeCanvas(int w, int h) {
        canvas->SetClientSize(w, h);
        ASSERT_EQ(canvas->GetClientSize(), wxSize(w, h));
    }

    void TearDown() override {
        if (canvas != nullptr) canvas->SetClientSize(577, 577);
        WorkflowTest::TearDown();
    }
};

TEST_F(MouseTest, PlacementFollowsPressOrderWithZeroZAndTheLastEnablesPointsOk) {
    startPlacing(3);
    const wxPoint presses[] = {{100, 120}, {288, 288}, {500, 60}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("press " + std::to_string(i));
        EXPECT_FALSE(frame->WxButtonTocke->IsThisEnabled());
        sendMouse(wxEVT_LEFT_DOWN, presses[i].x, presses[i].y, true);
        EXPECT_EQ(canvas->curve.placedCount, i + 1);
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[i], pointAt(presses[i])));
        EXPECT_EQ(canvas->curve.ctrlPoints[i].z, 0.0f);
        EXPECT_TRUE(whiteAt(grabCanvas(), presses[i])) << "placement did not redraw at once";
        sendMouse(wxEVT_LEFT_UP, presses[i].x, presses[i].y);
    }
    EXPECT_TRUE(frame->WxButtonTocke->IsThisEnabled());
    EXPECT_EQ(canvas->curve.ctrlPoints[1].x, static_cast<float>(-0.5 / 288.5));

    // A fourth press only tries to pick.
    sendMouse(wxEVT_LEFT_DOWN, 400, 400, true);
    EXPECT_EQ(canvas->curve.placedCount, 3);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->mouseButton, 1);
    EXPECT_EQ(canvas->pressX, 400);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[i], pointAt(presses[i])));
}

TEST_F(MouseTest, PressOnAPlacedPointDuringPlacementAddsAnother) {
    startPlacing(2);
    leftClick({200, 200});
    sendMouse(wxEVT_LEFT_DOWN, 200, 200, true);
    EXPECT_EQ(canvas->curve.placedCount, 2);
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[1], canvas->curve.ctrlPoints[0]));
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, -1);
    EXPECT_TRUE(frame->WxButtonTocke->IsThisEnabled());
}

TEST_F(MouseTest, PlacementNeverWritesBeyondTheArray) {
    startPlacing(2);
    // A state no command sequence reaches, set up behind the canvas's back.
    canvas->curve.pointCount = MAX_POINTS + 3;
    canvas->curve.placedCount = MAX_POINTS;
    for (int i = 0; i < 3; ++i) canvas->curve.knots[i] = 42.0f;
    sendMouse(wxEVT_LEFT_DOWN, 200, 200, true);
    EXPECT_EQ(canvas->curve.placedCount, MAX_POINTS);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas->curve.knots[i], 42.0f);
}

TEST_F(MouseTest, PickSquareIsOpenAtExactlyThreeHundredths) {
    // At 600 pixels, nine pixels from the centre are exactly 0.03 in canvas coordinates.
    resizeCanvas(600, 600);
    startPlacing(1);
    leftClick({300, 300});
    ASSERT_TRUE(samePoint(canvas->curve.ctrlPoints[0], CtrlPoint{0.0f, 0.0f, 0.0f}));
    ASSERT_EQ(normalisedX(309, 600), 0.03);

    const struct {
        wxPoint pixel;
        bool hit;
    } presses[] = {{{300, 300}, true},  {{309, 300}, false}, {{291, 300}, false},
                   {{300, 309}, false}, {{300, 291}, false}, {{308, 300}, true},
                   {{292, 300}, true},  {{300, 308}, true},  {{300, 292}, true},
                   {{308, 292}, true},  {{309, 309}, false}, {{308, 320}, false}};
    for (const auto& p : presses) {
        SCOPED_TRACE("press at " + std::to_string(p.pixel.x) + "," + std::to_string(p.pixel.y));
        sendMouse(wxEVT_LEFT_DOWN, p.pixel.x, p.pixel.y, true);
        EXPECT_EQ(canvas->dragging, p.hit);
        EXPECT_EQ(canvas->dragIndex, p.hit ? 0 : -1);
        EXPECT_EQ(canvas->curve.placedCount, 1);
        sendMouse(wxEVT_LEFT_UP, p.pixel.x, p.pixel.y);
    }
}

TEST_F(MouseTest, LowestIndexWinsAndANaNPointNeverHits) {
    startPlacing(3);
    leftClick({300, 300});
    leftClick({303, 300});
    leftClick({450, 450});
    sendMouse(wxEVT_LEFT_DOWN, 303, 300, true);
    EXPECT_EQ(canvas->dragIndex, 0) << "point 1 is nearer, but point 0 comes first";
    sendMouse(wxEVT_LEFT_UP, 303, 300);
    sendMouse(wxEVT_LEFT_DOWN, 450, 450, true);
    EXPECT_EQ(canvas->dragIndex, 2);
    sendMouse(wxEVT_LEFT_UP, 450, 450);

    canvas->curve.ctrlPoints[0].x = std::numeric_limits<float>::quiet_NaN();
    sendMouse(wxEVT_LEFT_DOWN, 303, 300, true);
    EXPECT_EQ(canvas->dragIndex, 1);
    EXPECT_TRUE(canvas->dragging);
}

TEST_F(MouseTest, DragMovesOnlyXAndYOfThePickedPoint) {
    startPlacing(3);
    leftClick({100, 100});
    leftClick({288, 288});
    leftClick({450, 450});
    // Values the drag must keep: a z of its own, and a turned scene the point ignores.
    canvas->curve.ctrlPoints[1].z = 0.25f;
    canvas->rotX = 10.0f;
    canvas->rotY = -4.0f;
    const CtrlPoint p0 = canvas->curve.ctrlPoints[0];
    const CtrlPoint p2 = canvas->curve.ctrlPoints[2];

    sendMouse(wxEVT_LEFT_DOWN, 290, 286, true);
    ASSERT_TRUE(canvas->dragging);
    ASSERT_EQ(canvas->dragIndex, 1);
    for (const wxPoint& p : {wxPoint(320, 250), wxPoint(400, 120)}) {
        sendMouse(wxEVT_MOTION, p.x, p.y, true);
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[1], pointAt(p, 0.25f)));
    }
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], p0));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[2], p2));
    EXPECT_EQ(canvas->rotX, 10.0f);
    EXPECT_EQ(canvas->rotY, -4.0f);
    EXPECT_EQ(canvas->pressX, 290);
    EXPECT_EQ(canvas->pressY, 286);

    sendMouse(wxEVT_LEFT_UP, 400, 120);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, -1);
    EXPECT_EQ(canvas->mouseButton, 0);
    sendMouse(wxEVT_MOTION, 200, 200, true);
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[1], pointAt({400, 120}, 0.25f)));
}

TEST_F(MouseTest, ReleaseAwayFromTheLastMotionStandsInForTheMotionThatNeverCame) {
    startPlacing(2);
    leftClick({150, 200});
    leftClick({450, 450});
    sendMouse(wxEVT_LEFT_DOWN, 150, 200, true);
    sendMouse(wxEVT_MOTION, 225, 225, true);
    // The toolkit lost the motion to (300, 250): the release there moves the point and redraws,
    // as that motion would have.
    EXPECT_TRUE(redraws([&] { sendMouse(wxEVT_LEFT_UP, 300, 250); }));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({300, 250})));
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->mouseButton, 0);
    EXPECT_EQ(canvas->mouseX, 300);
    EXPECT_EQ(canvas->mouseY, 250);
    EXPECT_EQ(frame->testLabel->GetLabel(), "X = 0.039861 : Y = 0.133449");

    // A release where the last motion was changes nothing and draws nothing.
    sendMouse(wxEVT_LEFT_DOWN, 300, 250, true);
    sendMouse(wxEVT_MOTION, 320, 260, true);
    EXPECT_FALSE(redrawsNowOrLater([&] { sendMouse(wxEVT_LEFT_UP, 320, 260); }, {480, 100}));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({320, 260})));

    // Without a drag, a release anywhere moves nothing and draws nothing.
    sendMouse(wxEVT_LEFT_DOWN, 40, 520, true);
    EXPECT_FALSE(redrawsNowOrLater([&] { sendMouse(wxEVT_LEFT_UP, 100, 100); }, {100, 480}));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({320, 260})));
}

TEST_F(MouseTest, PressThatMissesAfterAReleaseLeavesDraggingOffAndMotionOnlyRedraws) {
    startPlacing(2);
    leftClick({150, 150});
    leftClick({400, 400});
    sendMouse(wxEVT_LEFT_DOWN, 150, 150, true);
    ASSERT_TRUE(canvas->dragging);
    sendMouse(wxEVT_LEFT_UP, 150, 150);
    sendMouse(wxEVT_LEFT_DOWN, 40, 520, true);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, -1);
    EXPECT_EQ(canvas->mouseButton, 1);

    EXPECT_TRUE(redraws([&] { sendMouse(wxEVT_MOTION, 60, 500, true); }));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})));
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[1], pointAt(MOVED_PIXEL)));
}

TEST_F(MouseTest, RightPressDuringALeftDragStopsTheDragUntilTheLeftRelease) {
    for (bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "Rotacija ticked" : "Rotacija unticked");
        press(frame->WxButtonClear);
        frame->WxCheckBoxRotation->SetValue(ticked);
        startPlacing(2);
        leftClick({200, 200});
        leftClick({400, 400});

        sendMouse(wxEVT_LEFT_DOWN, 200, 200, true);
        sendMouse(wxEVT_MOTION, 150, 150, true);
        ASSERT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})));

        sendMouse(wxEVT_RIGHT_DOWN, 150, 150, true, true);
        EXPECT_EQ(canvas->mouseButton, 2);
        EXPECT_TRUE(canvas->dragging);
        sendMouse(wxEVT_MOTION, 180, 170, true, true);
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})))
            << "the point follows while the right button is down";
        EXPECT_EQ(canvas->rotY, ticked ? 15.0f : 0.0f);
        EXPECT_EQ(canvas->rotX, ticked ? 10.0f : 0.0f);

        sendMouse(wxEVT_RIGHT_UP, 180, 170, true);
        EXPECT_EQ(canvas->mouseButton, 0);
        EXPECT_TRUE(canvas->dragging);
        EXPECT_EQ(canvas->dragIndex, 0);
        sendMouse(wxEVT_MOTION, 220, 230, true);
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})))
            << "the point follows again after the right release";

        sendMouse(wxEVT_LEFT_UP, 220, 230);
        EXPECT_FALSE(canvas->dragging);
        EXPECT_EQ(canvas->dragIndex, -1);
    }
}

TEST_F(MouseTest, RightDragRotatesOnlyWhileRotacijaIsTicked) {
    const struct {
        bool ticked;
        float rotX, rotY;
        wxPoint anchor;
    } cases[] = {{true, -2.0f, 5.0f, {110, 96}}, {false, 0.0f, 0.0f, {100, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked ? "ticked" : "unticked");
        press(frame->WxButtonClear);
        frame->WxCheckBoxRotation->SetValue(c.ticked);
        startPlacing(1);
        leftClick({288, 288});
        sendMouse(wxEVT_RIGHT_DOWN, 100, 100, false, true);
        EXPECT_EQ(canvas->mouseButton, 2);
        EXPECT_TRUE(redraws([&] { sendMouse(wxEVT_MOTION, 110, 96, false, true); }));
        EXPECT_EQ(canvas->rotX, c.rotX);
        EXPECT_EQ(canvas->rotY, c.rotY);
        EXPECT_EQ(wxPoint(canvas->pressX, canvas->pressY), c.anchor);
        EXPECT_EQ(wxPoint(canvas->mouseX, canvas->mouseY), wxPoint(110, 96));
        sendMouse(wxEVT_RIGHT_UP, 110, 96);
        EXPECT_EQ(canvas->mouseButton, 0);
        EXPECT_FALSE(frame->WxCheckBoxRotation->IsShown());
    }
}

TEST_F(MouseTest, MiddleDragOnlyRedraws) {
    frame->WxCheckBoxRotation->SetValue(true);
    startPlacing(2);
    leftClick({150, 150});
    leftClick({400, 400});
    // Once after a release, once after a left press that picked nothing.
    for (bool pressedFirst : {false, true}) {
        SCOPED_TRACE(pressedFirst ? "after a missed left press" : "after a release");
        if (pressedFirst) sendMouse(wxEVT_LEFT_DOWN, 40, 520, true);
        const int button = canvas->mouseButton;
        const wxPoint movedTo = pressedFirst ? wxPoint(520, 80) : MOVED_PIXEL;
        EXPECT_TRUE(
            redraws([&] { sendMouse(wxEVT_MOTION, 250, 260, false, false, true); }, movedTo));
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})));
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[1], pointAt(movedTo)));
        EXPECT_EQ(canvas->rotX, 0.0f);
        EXPECT_EQ(canvas->rotY, 0.0f);
        EXPECT_EQ(canvas->mouseButton, button);
        EXPECT_FALSE(canvas->dragging);
        EXPECT_EQ(wxPoint(canvas->mouseX, canvas->mouseY), wxPoint(250, 260));
    }
}

TEST_F(MouseTest, MotionWithoutAButtonOnlyUpdatesThePositionAndTheReadout) {
    frame->WxCheckBoxRotation->SetValue(true);
    startPlacing(2);
    leftClick({150, 150});
    leftClick({400, 400});
    // Left pressed on a point and right pressed for a rotation, their releases lost outside.
    for (wxEventType pressType : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
        sendMouse(pressType, 150, 150, pressType == wxEVT_LEFT_DOWN, pressType == wxEVT_RIGHT_DOWN);
        const int button = canvas->mouseButton;
        const bool dragging = canvas->dragging;
        EXPECT_FALSE(redrawsNowOrLater([&] { sendMouse(wxEVT_MOTION, 0, 0); }));
        EXPECT_EQ(wxPoint(canvas->mouseX, canvas->mouseY), wxPoint(0, 0));
        EXPECT_EQ(frame->testLabel->GetLabel(), "X = -1.000000 : Y = 1.000000");
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt({150, 150})));
        EXPECT_EQ(canvas->rotX, 0.0f);
        EXPECT_EQ(canvas->rotY, 0.0f);
        EXPECT_EQ(wxPoint(canvas->pressX, canvas->pressY), wxPoint(150, 150));
        EXPECT_EQ(canvas->mouseButton, button);
        EXPECT_EQ(canvas->dragging, dragging);
    }
    // With a button held, the same motion redraws.
    sendMouse(wxEVT_RIGHT_UP, 150, 150);
    EXPECT_TRUE(redraws([&] { sendMouse(wxEVT_MOTION, 0, 0, false, false, true); }));
}

TEST_F(MouseTest, ReadoutShowsTheNormalisedPointerOnEveryMotion) {
    startPlacing(1);
    const struct {
        int size;
        wxPoint pixel;
        bool left;
        const char* text;
    } cases[] = {
        {577, {288, 288}, false, "X = -0.001733 : Y = 0.001733"},
        {577, {0, 0}, false, "X = -1.000000 : Y = 1.000000"},
        {577, {576, 576}, false, "X = 0.996534 : Y = -0.996534"},
        {577, {100, 100}, true, "X = -0.653380 : Y = 0.653380"},
        {576, {288, 288}, false, "X = 0.000000 : Y = 0.000000"},
        {576, {288, 0}, true, "X = 0.000000 : Y = 1.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        resizeCanvas(c.size, c.size);
        sendMouse(wxEVT_MOTION, c.pixel.x, c.pixel.y, c.left);
        EXPECT_EQ(frame->testLabel->GetLabel(), c.text);
    }
}

#ifdef __WXGTK3__
namespace {

// GTK's own measure of a label, without the size the toolkit asked for it.
wxSize gtkNaturalSize(GtkWidget* widget) {
    int askedWidth = 0;
    int askedHeight = 0;
    gtk_widget_get_size_request(widget, &askedWidth, &askedHeight);
    gtk_widget_set_size_request(widget, -1, -1);
    GtkRequisition natural;
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    gtk_widget_set_size_request(widget, askedWidth, askedHeight);
    return {natural.width, natural.height};
}

}  // namespace
#endif

// The readout sizes itself to its text on every motion, on one line: narrower with each minus
// sign fewer, and as GTK itself measures it, in the shared font, in a larger one and with a theme
// that pads labels.
TEST_F(MouseTest, ReadoutTakesTheSizeOfItsTextOnOneLine) {
    startPlacing(1);
    const char* const texts[] = {"X = -1.000000 : Y = -0.996534", "X = -1.000000 : Y = 1.000000",
                                 "X = 0.996534 : Y = 1.000000"};
    const wxPoint pixels[] = {{0, 576}, {0, 0}, {576, 0}};
    wxStaticText* const label = frame->testLabel;
    const wxFont shared = label->GetFont();
    const struct Look {
        float scale;
        int padding;  // pixels the theme puts left and right of a label's text
    } looks[] = {{1, 0}, {2, 0}, {1, 7}};
    for (const Look& look : looks) {
        SCOPED_TRACE(testing::Message() << "scale " << look.scale << ", padding " << look.padding);
        label->SetFont(shared.Scaled(look.scale));
#ifdef __WXGTK3__
        GtkWidget* const widget = static_cast<GtkWidget*>(label->GetHandle());
        GtkStyleContext* const style = gtk_widget_get_style_context(widget);
        GtkCssProvider* const padded = gtk_css_provider_new();
        const std::string css = "label { padding: 0 " + std::to_string(look.padding) + "px; }";
        gtk_css_provider_load_from_data(padded, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(padded),
                                       GTK_STYLE_PROVIDER_PRIORITY_USER);
        // GTK takes a new font and padding into the label's style at its next frame.
        const int points = static_cast<int>(shared.GetPointSize() * look.scale);
        ASSERT_TRUE(waitFor([&] {
            const PangoFontDescription* font =
                pango_context_get_font_description(gtk_widget_get_pango_context(widget));
            GtkBorder padding;
            gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
            return pango_font_description_get_size(font) == points * PANGO_SCALE &&
                   padding.left == look.padding;
        }));
#endif
        int previousWidth = std::numeric_limits<int>::max();
        int lineHeight = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(texts[i]);
            sendMouse(wxEVT_MOTION, pixels[i].x, pixels[i].y);
            ASSERT_EQ(label->GetLabel(), texts[i]);
            const wxSize size = label->GetSize();
            wxSize text = label->GetTextExtent(texts[i]);
            EXPECT_NEAR(size.x, text.x + 2 * look.padding, 2) << "as wide as its text";
            EXPECT_LT(size.x, previousWidth);
            if (i == 0) lineHeight = size.y;
            EXPECT_EQ(size.y, lineHeight) << "the label stays one line high";
            EXPECT_LT(size.y, 2 * text.y);
            previousWidth = size.x;
#ifdef __WXGTK3__
            // Measuring leaves wrapping off: every switch would throw the laid-out text away, and
            // GTK would lay a wrapping label out again at its next frame.
            EXPECT_FALSE(gtk_label_get_line_wrap(GTK_LABEL(widget)));
            EXPECT_EQ(size, gtkNaturalSize(widget) + wxSize(1, 0)) << "GTK's own size";
#endif
        }
#ifdef __WXGTK3__
        gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(padded));
        g_object_unref(padded);
#endif
    }
    label->SetFont(shared);
}

TEST_F(MouseTest, ReadoutKeepsTheDecimalPointUnderACommaLocale) {
    const CommaLocale& comma = commaLocale();
    ASSERT_FALSE(comma.name.empty()) << "no locale with a decimal comma: " << comma.problem;
    ScopedLocale scoped(comma.name);
    ASSERT_TRUE(scoped.active()) << "setlocale refused " << comma.name;
    // Proof that the locale bites: the toolkit's own formatting now writes a comma.
    ASSERT_EQ(wxString::Format("%f", -1.0), "-1,000000");

    startPlacing(1);
    sendMouse(wxEVT_MOTION, 0, 0);
    EXPECT_EQ(frame->testLabel->GetLabel(), "X = -1.000000 : Y = 1.000000");
    sendMouse(wxEVT_MOTION, 288, 288, true);
    EXPECT_EQ(frame->testLabel->GetLabel(), "X = -0.001733 : Y = 0.001733");
    EXPECT_EQ(frame->testLabel->GetLabel().Find(','), wxNOT_FOUND);

    // Placement reads the same numbers as in the C locale.
    sendMouse(wxEVT_LEFT_DOWN, 288, 288, true);
    EXPECT_EQ(canvas->curve.ctrlPoints[0].x, static_cast<float>(-0.5 / 288.5));
}

// Motions that reach the program together are merged into the newest, during a drag and a hover
// alike, so that a slow redraw never leaves a backlog of old positions to work through.
TEST_F(MouseTest, MotionsReadTogetherReachTheCanvasAsTheNewestOne) {
    startPlacing(1);
    leftClick({150, 150});
    int delivered = 0;
    wxPoint last;
    canvas->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        ++delivered;
        last = event.GetPosition();
        event.Skip();
    });
    // Every motion GDK hands on to the canvas, counted as GTK begins to dispatch it: one left
    // for GTK to drop would cost the dispatch of each.
    struct Count {
        int handedOn = 0;
        GtkWidget* drawing;
    } count{0, canvas->m_wxwindow};
    const guint event = g_signal_lookup("event", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(
        event, 0,
        +[](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
            auto* c = static_cast<Count*>(data);
            const auto* e = static_cast<const GdkEvent*>(g_value_get_boxed(&values[1]));
            if (g_value_get_object(&values[0]) == c->drawing && e->type == GDK_MOTION_NOTIFY) {
                ++c->handedOn;
            }
            return TRUE;
        },
        &count, nullptr);
    int& handedOn = count.handedOn;
    std::vector<wxPoint> path;
    for (int i = 1; i <= 12; ++i) path.push_back({150 + 20 * i, 150 + 15 * i});
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "drag" : "hover");
        if (held) pressCanvas(150, 150);
        delivered = 0;
        handedOn = 0;
        moveOverCanvasAtOnce(path);
        EXPECT_EQ(handedOn, 1) << "motions read together reach GDK's queue as the newest alone";
        EXPECT_GE(delivered, 1);
        EXPECT_LT(delivered, static_cast<int>(path.size()));
        EXPECT_EQ(last, path.back());
        char text[64];
        const wxSize size = canvas->GetClientSize();
        formatCoordinates(text, sizeof text, normalisedX(path.back().x, size.x),
                          normalisedY(path.back().y, size.y));
        EXPECT_EQ(frame->testLabel->GetLabel(), text);
        if (held) {
            EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt(path.back())));
            releaseMouse();
        }
        std::reverse(path.begin(), path.end());
    }
    g_signal_remove_emission_hook(event, hook);
}

TEST_F(MouseTest, RealDragFollowsEveryMotionToTheLastOneBeforeTheRelease) {
    startPlacing(1);
    leftClick({150, 150});
    pressCanvas(150, 150);
    ASSERT_TRUE(canvas->dragging);
    const wxPoint path[] = {{170, 160}, {230, 210}, {300, 330}, {90, 520}, {20, 560}};
    for (const wxPoint& p : path) {
        moveOverCanvas(p.x, p.y);
        SCOPED_TRACE(testing::Message() << "motion to " << p.x << "," << p.y);
        EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt(p)));
        char text[64];
        const wxSize size = canvas->GetClientSize();
        formatCoordinates(text, sizeof text, normalisedX(p.x, size.x), normalisedY(p.y, size.y));
        EXPECT_EQ(frame->testLabel->GetLabel(), text);
        EXPECT_TRUE(whiteAt(grabCanvas(), p)) << "the canvas shows the point where it is";
    }
    releaseMouse();
    EXPECT_FALSE(canvas->dragging);
    EXPECT_TRUE(samePoint(canvas->curve.ctrlPoints[0], pointAt(path[4])));
}

namespace {

// Counts the emissions of one signal of one object while it lives; the handler takes the count
// as its first argument and ignores the signal's own.
class SignalCount {
public:
    SignalCount(gpointer instance, const char* signal)
        : instance_(instance),
          handler_(g_signal_connect_swapped(instance, signal, G_CALLBACK(+[](int* n) { ++*n; }),
                                            &count)) {}
    ~SignalCount() { g_signal_handler_disconnect(instance_, handler_); }
    SignalCount(const SignalCount&) = delete;
    SignalCount& operator=(const SignalCount&) = delete;

    int count = 0;

private:
    gpointer instance_;
    gulong handler_;
};

// The clock of the window's frames; each frame begins with its "flush-events", when GDK hands on
// every event it held back.
GdkFrameClock* frameClockOf(wxWindow* frame) {
    return gdk_window_get_frame_clock(gtk_widget_get_window(frame->GetHandle()));
}

}  // namespace

// A real motion reaches the canvas as soon as the program has read it, during a hover and a drag
// alike, instead of waiting for the window's next frame, up to 16 ms later. A frame already under
// way when it comes may finish first.
TEST_F(MouseTest, RealMotionReachesTheCanvasBeforeTheNextFrame) {
    startPlacing(1);
    leftClick({150, 150});
    moveOverCanvas(150, 150);
    SignalCount frames(frameClockOf(frame), "flush-events");
    int framesBefore = -1;
    canvas->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        framesBefore = frames.count;
        event.Skip();
    });
    const wxPoint path[] = {{170, 160}, {230, 210}, {300, 330}, {90, 520}};
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "drag" : "hover");
        if (held) pressCanvas(150, 150);
        for (const wxPoint& p : path) {
            SCOPED_TRACE(testing::Message() << "motion to " << p.x << "," << p.y);
            framesBefore = -1;
            sendMotionsOverCanvas({p});
            frames.count = 0;
            EXPECT_TRUE(waitFor([&] { return framesBefore >= 0; })) << "the motion never came";
            EXPECT_EQ(framesBefore, 0) << "the motion waited for a frame";
            sync();
        }
        if (held) releaseMouse();
    }
}

// A motion that reaches the program while the canvas is still handling the one before, as during
// any redraw slower than the pointer, is handed on too, not dropped as a hint would have it.
TEST_F(MouseTest, MotionDuringTheHandlingOfTheLastOneStillReachesTheCanvas) {
    startPlacing(1);
    moveOverCanvas(150, 150);
    const wxPoint first{200, 180};
    const wxPoint second{320, 260};
    bool sent = false;
    wxPoint last;
    canvas->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        last = event.GetPosition();
        if (last == first && !sent) {
            sent = true;
            sendMotionsOverCanvas({second});
        }
        event.Skip();
    });
    moveOverCanvasAtOnce({first});
    ASSERT_TRUE(sent) << "the first motion never came";
    EXPECT_TRUE(waitFor([&] { return last == second; }))
        << "the canvas was left at " << last.x << "," << last.y;
}

// A motion still in GDK's queue when a newer one has been read from the server is stale: it
// never reaches the canvas, which would otherwise jump back to where the pointer was.
TEST_F(MouseTest, MotionOvertakenByANewerOneNeverReachesTheCanvas) {
    startPlacing(1);
    std::vector<wxPoint> seen;
    GdkEvent* newest = nullptr;
    canvas->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        seen.push_back(event.GetPosition());
        if (GdkEvent* current = gtk_get_current_event()) {
            if (newest != nullptr) gdk_event_free(newest);
            newest = current;
        }
        event.Skip();
    });
    moveOverCanvas(300, 300);
    ASSERT_NE(newest, nullptr) << "no motion came from the server";
    ASSERT_EQ(newest->type, GDK_MOTION_NOTIFY);
    // The same motion as one read earlier, at an older place and time.
    GdkEvent* stale = gdk_event_copy(newest);
    stale->motion.time -= 10;
    stale->motion.x -= 100;
    stale->motion.y -= 100;
    gdk_display_put_event(gdk_window_get_display(stale->motion.window), stale);
    gdk_event_free(stale);
    seen.clear();
    // A newer real motion after it shows that the queue has been worked through.
    moveOverCanvas(320, 310);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), wxPoint(320, 310));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), wxPoint(200, 200)), 0) << "the stale one came";
    gdk_event_free(newest);
    newest = nullptr;
}

// Each motion here gives the readout a text of another width. Every control has a fixed place, so
// the new size is laid out inside the control panel: laying the whole window out again would ask
// the X server where the window and its monitor are, up to 60 times a second during a drag.
TEST_F(MouseTest, ReadoutsNewSizeLeavesTheWindowsLayoutAlone) {
    startPlacing(1);
    moveOverCanvas(288, 288);
    // GTK lays a widget out on its "size-allocate".
    const SignalCount window(frame->GetHandle(), "size-allocate");
    const SignalCount readout(frame->testLabel->GetHandle(), "size-allocate");
    // Two minus signs, then none, and again.
    const wxPoint pixels[] = {{0, 576}, {576, 0}, {0, 576}, {576, 0}};
    for (const wxPoint& p : pixels) {
        SCOPED_TRACE(testing::Message() << "motion to " << p.x << "," << p.y);
        const int seen = readout.count;
        const int width = frame->testLabel->GetSize().x;
        moveOverCanvas(p.x, p.y);
        ASSERT_NE(frame->testLabel->GetSize().x, width) << "the text kept its width";
        ASSERT_TRUE(waitFor([&] { return readout.count > seen; }))
            << "the readout was not laid out";
    }
    EXPECT_EQ(window.count, 0);
}

namespace {

// The toolkit's handler of every GDK event, with the canvas's window unrealised at the first
// empty event, the one the motion workaround queues as it reads a motion for the canvas, and the
// empty events after it counted.
struct UnrealiseAtEmptyEvent {
    GtkWidget* drawing = nullptr;
    bool unrealised = false;
    int emptyAfter = 0;

    static void handle(GdkEvent* event, gpointer data) {
        auto* self = static_cast<UnrealiseAtEmptyEvent*>(data);
        if (event->type == GDK_NOTHING) {
            if (self->unrealised) {
                ++self->emptyAfter;
            } else {
                gtk_widget_unrealize(self->drawing);
                self->unrealised = true;
            }
        }
        gtk_main_do_event(event);
    }
};

}  // namespace

// A motion read for the canvas queues an empty event at once and a release of one for later. The
// release still pending when the canvas's window goes is removed with it: no empty event comes
// after, as one would from a release that outlived the canvas.
TEST_F(MouseTest, AReleaseStillPendingGoesWithTheCanvasWindow) {
    startPlacing(1);
    moveOverCanvas(150, 150);
    UnrealiseAtEmptyEvent watch;
    watch.drawing = canvas->m_wxwindow;
    ASSERT_NE(watch.drawing, nullptr);
    gdk_event_handler_set(&UnrealiseAtEmptyEvent::handle, &watch, nullptr);
    sendMotionsOverCanvas({{200, 200}});
    // GLib's own loop: the toolkit's yield would put its own handler in place of the test's.
    const auto pump = [](const std::function<bool()>& done, std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        }
    };
    pump([&] { return watch.unrealised; }, std::chrono::seconds(3));
    const bool unrealised = watch.unrealised;
    // Long enough for an idle release to run many times over.
    pump([] { return false; }, std::chrono::milliseconds(300));
    // Back to GTK's own handler, as gtk_init sets it.
    gdk_event_handler_set(
        +[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    gtk_widget_realize(watch.drawing);
    ASSERT_TRUE(unrealised) << "no motion for the canvas was read";
    EXPECT_EQ(watch.emptyAfter, 0) << "a release ran after the canvas's window was gone";
}
