// Undo and redo with real keys: the whole workflow taken back to the start and forward to the end
// with the canvas's pixels and the controls checked at every step, the count box's typing, a drag
// put back to the float, and keys held on any control that never clear the curve.

#include <cstring>
#include <string>
#include <vector>

#include "WorkflowFixture.h"

namespace {

// What a user sees of the editor, and the curve state behind it.
struct Seen {
    std::string what;
    Switched controls{};
    std::string countText;
    int pointCount = 0;
    int placedCount = 0;
    int knotCount = 0;
    bool drawCurve = false;
    std::vector<CtrlPoint> points;
    std::vector<float> knots;
    Image image;
};

// An empty vector's data may be null, which memcmp must never see.
bool sameBits(const void* a, const void* b, std::size_t size) {
    return size == 0 || std::memcmp(a, b, size) == 0;
}

class UndoTest : public WorkflowTest {
protected:
    Seen see(const std::string& what) {
        Seen s;
        s.what = what;
        s.controls = switchedControls();
        s.countText = frame->WxEdit_br_tocaka->GetValue().utf8_string();
        const BSplineCurve& c = canvas->curve;
        s.pointCount = c.pointCount;
        s.placedCount = c.placedCount;
        s.knotCount = c.knotCount;
        s.drawCurve = canvas->drawCurve;
        s.points.assign(c.ctrlPoints, c.ctrlPoints + c.placedCount);
        s.knots.assign(c.knots, c.knots + c.knotCount);
        s.image = grabCanvas();
        return s;
    }

    // What the pixels say of the state: one white spot a point, red where the curve is drawn.
    static void expectPictureOfState(const Seen& s) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(whiteSpots(s.image), s.placedCount);
        const int red = s.image.count(isRed);
        if (s.drawCurve && s.placedCount >= 3) {
            EXPECT_GT(red, 50) << "the curve must be drawn";
        } else {
            EXPECT_EQ(red, 0) << "no curve";
        }
    }

    static void expectSame(const Seen& got, const Seen& want) {
        SCOPED_TRACE("want the state " + want.what);
        for (int i = 0; i < SWITCHED_COUNT; ++i) {
            EXPECT_EQ(got.controls[i], want.controls[i]) << SWITCHED_NAMES[i];
        }
        EXPECT_EQ(got.countText, want.countText);
        EXPECT_EQ(got.pointCount, want.pointCount);
        EXPECT_EQ(got.placedCount, want.placedCount);
        EXPECT_EQ(got.knotCount, want.knotCount);
        EXPECT_EQ(got.drawCurve, want.drawCurve);
        ASSERT_EQ(got.points.size(), want.points.size());
        EXPECT_TRUE(
            sameBits(got.points.data(), want.points.data(), got.points.size() * sizeof(CtrlPoint)))
            << "the points, to the bit";
        ASSERT_EQ(got.knots.size(), want.knots.size());
        EXPECT_TRUE(sameBits(got.knots.data(), want.knots.data(), got.knots.size() * sizeof(float)))
            << "the knots, to the bit";
        EXPECT_TRUE(got.image.rgb == want.image.rgb) << "the canvas's pixels";
    }

    void undoKey() { ctrlKey('z'); }
    void redoKey(bool withY) { withY ? ctrlKey('y') : ctrlKey('z', true); }
};

TEST_F(UndoTest, TheWholeWorkflowUndoneToTheStartAndRedoneToTheEnd) {
    std::vector<Seen> states = {see("start")};
    key('3');
    states.push_back(see("3 typed"));
    key(WXK_RETURN);
    states.push_back(see("count confirmed"));
    for (const wxPoint& p : WALK_PIXELS) {
        clickCanvas(p.x, p.y);
        states.push_back(see("point " + std::to_string(states.size() - 2) + " placed"));
    }
    // Past the canvas to the points' OK.
    key(WXK_TAB);
    key(WXK_TAB);
    key(' ');
    states.push_back(see("points confirmed"));
    key(WXK_TAB);
    key(' ');
    states.push_back(see("degree confirmed"));
    key(' ');
    states.push_back(see("refined once"));
    key(' ');
    states.push_back(see("refined twice"));
    const CtrlPoint& grabbed = canvas->curve.ctrlPoints[2];
    const wxPoint from = pixelOf(grabbed.x, grabbed.y);
    pressCanvas(from.x, from.y);
    for (int step = 1; step <= 5; ++step) moveOverCanvas(from.x, from.y + 20 * step);
    releaseMouse();
    states.push_back(see("a point dragged"));
    clickOn(frame->WxButtonClear);
    states.push_back(see("cleared"));
    for (const Seen& s : states) expectPictureOfState(s);
    ASSERT_FALSE(testing::Test::HasFailure()) << "the session itself went wrong";
    ASSERT_EQ(frame->editHistory().undoSteps(), states.size() - 1);

    for (std::size_t i = states.size() - 1; i > 0; --i) {
        undoKey();
        expectSame(see("undone"), states[i - 1]);
    }
    undoKey();
    expectSame(see("undone once more"), states.front());

    for (std::size_t i = 1; i < states.size(); ++i) {
        redoKey(i % 2 == 0);
        expectSame(see("redone"), states[i]);
    }
    redoKey(true);
    redoKey(false);
    expectSame(see("redone once more"), states.back());
}

TEST_F(UndoTest, InTheCountBoxCtrlZTakesBackTheTypingAndRedoGivesItBack) {
    typeInto(frame->WxEdit_br_tocaka, "12");
    undoKey();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    EXPECT_FALSE(frame->WxButton_br_tocaka->IsEnabled());
    redoKey(false);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsEnabled());

    key('3');
    ASSERT_EQ(frame->WxEdit_br_tocaka->GetValue(), "123");
    undoKey();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12") << "what was typed since the last step";
    undoKey();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    redoKey(true);
    redoKey(true);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "123");
    EXPECT_TRUE(frame->WxEdit_br_tocaka->HasFocus()) << "the keys leave the focus in the box";

    // Typed after Obrisi, with the box's text from the last count: still kept apart.
    key(WXK_RETURN);
    ASSERT_EQ(canvas->curve.pointCount, 123);
    clickOn(frame->WxButtonClear);
    clickOn(frame->WxEdit_br_tocaka);
    key(WXK_END);
    key('4');
    ASSERT_EQ(frame->WxEdit_br_tocaka->GetValue(), "1234");
    undoKey();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "123");
    EXPECT_EQ(canvas->curve.pointCount, 0) << "the typing goes back first, the Clear after it";
    undoKey();
    EXPECT_EQ(canvas->curve.pointCount, 123);
    expectControls(Stage::Placing);
}

// GTK's own input method: Ctrl+Shift+U and hex digits compose a character, shown under way as a
// preedit that is not yet the box's text.
TEST_F(UndoTest, CtrlZDuringAnInputMethodsPreeditKeepsWhatWasTyped) {
    typeInto(frame->WxEdit_br_tocaka, "12");
    ctrlKey('u', true);
    key('3');
    key('7');
    ASSERT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12") << "the preedit is not the box's text yet";
    // The composition under way is dropped; the typing is taken back.
    undoKey();
    sync();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    EXPECT_FALSE(frame->WxButton_br_tocaka->IsEnabled());
    redoKey(true);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsEnabled());
    // Nothing composes later into the box: typing goes on from what redo brought back.
    key('5');
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "125");
    undoKey();
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12");
}

TEST_F(UndoTest, UndoAfterADragPutsThePointBackToTheFloat) {
    driveTo(Stage::CurveShown);
    const CtrlPoint before = canvas->curve.ctrlPoints[1];
    const wxPoint from = pixelOf(before.x, before.y);
    pressCanvas(from.x + 3, from.y - 2);
    ASSERT_TRUE(canvas->dragging);
    for (int step = 1; step <= 8; ++step) moveOverCanvas(from.x - 9 * step, from.y + 7 * step);
    releaseMouse();
    const CtrlPoint after = canvas->curve.ctrlPoints[1];
    ASSERT_FALSE(sameBits(&after, &before, sizeof before));

    undoKey();
    EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[1], &before, sizeof before))
        << "back at (" << canvas->curve.ctrlPoints[1].x << ", " << canvas->curve.ctrlPoints[1].y
        << "), was (" << before.x << ", " << before.y << ")";
    redoKey(true);
    EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[1], &after, sizeof after));
}

TEST_F(UndoTest, CtrlZDuringADragEndsItWithThePointBack) {
    driveTo(Stage::CurveShown);
    const CtrlPoint before = canvas->curve.ctrlPoints[0];
    const wxPoint from = pixelOf(before.x, before.y);
    pressCanvas(from.x, from.y);
    moveOverCanvas(from.x + 40, from.y + 40);
    undoKey();
    EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[0], &before, sizeof before));
    EXPECT_FALSE(canvas->dragging);
    // The button is still held: further motions and the release move nothing.
    moveOverCanvas(from.x + 80, from.y + 10);
    releaseMouse();
    EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[0], &before, sizeof before));
    EXPECT_EQ(frame->editHistory().redoSteps(), 1u);
}

TEST_F(UndoTest, RedoDuringADragPutsThePointBackAndRedoesWhatWasTakenBack) {
    driveTo(Stage::CurveShown);
    for (const bool withY : {true, false}) {
        SCOPED_TRACE(withY ? "Ctrl+Y" : "Ctrl+Shift+Z");
        const CtrlPoint first = canvas->curve.ctrlPoints[0];
        const wxPoint from = pixelOf(first.x, first.y);
        pressCanvas(from.x, from.y);
        moveOverCanvas(from.x + 30, from.y + 30);
        releaseMouse();
        const CtrlPoint firstDragged = canvas->curve.ctrlPoints[0];
        undoKey();
        ASSERT_TRUE(sameBits(&canvas->curve.ctrlPoints[0], &first, sizeof first));
        ASSERT_EQ(frame->editHistory().redoSteps(), 1u);

        const CtrlPoint second = canvas->curve.ctrlPoints[1];
        const wxPoint at = pixelOf(second.x, second.y);
        pressCanvas(at.x, at.y);
        ASSERT_TRUE(canvas->dragging);
        moveOverCanvas(at.x - 40, at.y + 20);
        redoKey(withY);
        EXPECT_FALSE(canvas->dragging);
        EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[1], &second, sizeof second))
            << "the point of the drag is back where the press found it";
        EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[0], &firstDragged, sizeof firstDragged))
            << "the drag taken back is redone";
        EXPECT_EQ(frame->editHistory().redoSteps(), 0u);
        // The button is still held: further motions and the release move nothing.
        moveOverCanvas(at.x + 60, at.y - 10);
        releaseMouse();
        EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[1], &second, sizeof second));
        undoKey();
        EXPECT_TRUE(sameBits(&canvas->curve.ctrlPoints[0], &first, sizeof first))
            << "the redone drag is the last step";
        redoKey(withY);
    }
}

// A key held on a control: as many presses as a held key gives in a second and a half.
struct HeldKey {
    const char* name;
    Stage stage;
    wxWindow* (*control)(const tamvikFrm&);
    int code;
};

class HeldKeyTest : public UndoTest, public ::testing::WithParamInterface<HeldKey> {};

TEST_P(HeldKeyTest, NeverClearsTheWork) {
    const HeldKey& held = GetParam();
    driveTo(held.stage);
    wxWindow* control = held.control(*frame);
    ASSERT_TRUE(control->IsEnabled());
    control->SetFocus();
    sync();
    const int countBefore = canvas->curve.pointCount;
    for (int i = 0; i < 40; ++i) key(held.code);
    EXPECT_GE(canvas->curve.pointCount, countBefore) << "the count was taken back";
    EXPECT_GT(canvas->curve.pointCount, 0) << "cleared";
    if (held.stage >= Stage::PointsPlaced) {
        EXPECT_EQ(canvas->curve.placedCount, canvas->curve.pointCount) << "points lost";
    }
    if (held.stage == Stage::CurveShown || canvas->drawCurve) {
        EXPECT_TRUE(canvas->drawCurve);
        // The refined points hide the curve under them: what shows is that they are there.
        EXPECT_GT(grabCanvas().count(isWhite), 1000) << "the points are gone from the canvas";
    }
    // Wherever the focus went, the window's keys still arrive.
    const std::size_t steps = frame->editHistory().undoSteps();
    undoKey();
    EXPECT_EQ(frame->editHistory().undoSteps(), steps - 1) << "Ctrl+Z did not arrive";
}

// The controls of the Tab order but Obrisi, each where the workflow first enables it; the
// knot box and its OK stay hidden, and the spin disabled.
INSTANTIATE_TEST_SUITE_P(
    Controls, HeldKeyTest,
    ::testing::Values(
        HeldKey{"CountBoxReturn", Stage::CountEntry,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxEdit_br_tocaka; }, WXK_RETURN},
        HeldKey{"CountOkSpace", Stage::CountEntry,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButton_br_tocaka; }, ' '},
        HeldKey{"CountOkReturn", Stage::PointsPlaced,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButton_br_tocaka; }, WXK_RETURN},
        HeldKey{"PointsOkSpace", Stage::PointsPlaced,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButtonTocke; }, ' '},
        HeldKey{"DegreeOkSpace", Stage::DegreeChoice,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButtonDegree; }, ' '},
        HeldKey{"DegreeOkReturn", Stage::DegreeChoice,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButtonDegree; }, WXK_RETURN},
        HeldKey{"UnifRefSpace", Stage::CurveShown,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButtonUnifRef; }, ' '},
        HeldKey{"UnifRefReturn", Stage::CurveShown,
                [](const tamvikFrm& f) -> wxWindow* { return f.WxButtonUnifRef; }, WXK_RETURN}),
    [](const ::testing::TestParamInfo<HeldKey>& row) { return std::string(row.param.name); });

TEST_F(UndoTest, ObrisiHeldClearsOnceAndOneUndoBringsTheCurveBack) {
    driveTo(Stage::CurveShown);
    const Seen shown = see("curve shown");
    frame->WxButtonClear->SetFocus();
    for (int i = 0; i < 40; ++i) key(' ');
    expectControls(Stage::AfterClear);
    undoKey();
    expectSame(see("undone"), shown);
}

}  // namespace
