// The canvas's input without a display: from each state, each input gives its edit, its edit
// boundaries and redraws in their order, and the next state.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "CanvasInput.h"
#include "View.h"

namespace {

using State = CanvasInput::State;
using Key = CanvasInput::Key;
using Button = CanvasInput::Button;

// The canvas's members, and what the input asked of it: B a boundary, D a redraw, P the points
// all placed, R the readout. Its view is the size shown at the members' zoom.
struct Canvas final : CanvasInput::Host {
    BSplineCurve curve;
    float rotX = 0;
    float rotY = 0;
    int pressX = 0;
    int pressY = 0;
    int mouseX = 0;
    int mouseY = 0;
    int mouseButton = 0;
    bool dragging = false;
    int dragIndex = -1;
    Zoom zoom;
    View shown{600, 600};
    bool rotation = false;
    std::string log;

    CanvasInput input{
        {curve, rotX, rotY, pressX, pressY, mouseX, mouseY, mouseButton, dragging, dragIndex, zoom},
        *this};

    View view() const override { return View(shown.width(), shown.height(), zoom); }
    bool rotationOn() const override { return rotation; }
    void editBoundary() override { note("B"); }
    void redraw() override { note("D"); }
    void showPointer(PlanePoint) override { note("R"); }
    void pointsPlaced() override { note("P"); }
    void note(const char* what) {
        if (!log.empty()) log += ' ';
        log += what;
    }
};

// One input as the canvas hands it on.
struct Input {
    enum Kind {
        PRESS,
        RELEASE,
        RIGHT_PRESS,
        RIGHT_RELEASE,
        MIDDLE_PRESS,
        MIDDLE_RELEASE,
        WHEEL,
        MOVE,
        DRAG,
        KEY,
        FOCUS_IN,
        FOCUS_OUT,
        CANCEL
    } kind;
    int x = 0;
    int y = 0;
    Key key = Key::PRESS;
    // A key's step, or the wheel's rotation.
    int step = 1;
};

// A wheel notch, as the toolkit reports one.
constexpr int NOTCH = 120;

Input press(int x, int y) { return {Input::PRESS, x, y}; }
Input release(int x, int y) { return {Input::RELEASE, x, y}; }
Input rightPress(int x, int y) { return {Input::RIGHT_PRESS, x, y}; }
Input rightRelease(int x, int y) { return {Input::RIGHT_RELEASE, x, y}; }
Input middlePress(int x, int y) { return {Input::MIDDLE_PRESS, x, y}; }
Input middleRelease(int x, int y) { return {Input::MIDDLE_RELEASE, x, y}; }
Input wheel(int rotation, int x, int y) { return {Input::WHEEL, x, y, Key::PRESS, rotation}; }
Input move(int x, int y) { return {Input::MOVE, x, y}; }
Input drag(int x, int y) { return {Input::DRAG, x, y}; }
Input key(Key k, int step = 1) { return {Input::KEY, 0, 0, k, step}; }
Input focusIn() { return {Input::FOCUS_IN}; }
Input focusOut() { return {Input::FOCUS_OUT}; }
Input cancel() { return {Input::CANCEL}; }

void feed(Canvas& c, const Input& in) {
    switch (in.kind) {
        case Input::PRESS:
            c.input.press(Button::LEFT, in.x, in.y);
            return;
        case Input::RELEASE:
            c.input.release(Button::LEFT, in.x, in.y);
            return;
        case Input::RIGHT_PRESS:
            c.input.press(Button::RIGHT, in.x, in.y);
            return;
        case Input::RIGHT_RELEASE:
            c.input.release(Button::RIGHT, in.x, in.y);
            return;
        case Input::MIDDLE_PRESS:
            c.input.press(Button::MIDDLE, in.x, in.y);
            return;
        case Input::MIDDLE_RELEASE:
            c.input.release(Button::MIDDLE, in.x, in.y);
            return;
        case Input::WHEEL:
            c.input.wheel(in.step, NOTCH, in.x, in.y);
            return;
        case Input::MOVE:
        case Input::DRAG:
            c.input.motion(in.x, in.y, in.kind == Input::DRAG);
            return;
        case Input::KEY:
            // A key that is not the canvas's goes on to the window.
            if (!c.input.key(in.key, in.step)) c.note("passed on");
            return;
        case Input::FOCUS_IN:
            c.input.focusGained();
            return;
        case Input::FOCUS_OUT:
            c.input.focusLost();
            return;
        case Input::CANCEL:
            c.input.cancel();
            return;
    }
}

// The curve as the rows find it: three points asked for, `placed` of them at the canvas's centre
// pixel (300, 300), at (150, 150) and at (450, 450).
void placeCurve(Canvas& c, int placed) {
    const PlanePoint at[3] = {c.shown.toPlane(300, 300), c.shown.toPlane(150, 150),
                              c.shown.toPlane(450, 450)};
    c.curve.pointCount = 3;
    c.curve.placedCount = placed;
    for (int i = 0; i < placed; ++i) {
        c.curve.ctrlPoints[i] = {static_cast<float>(at[i].x), static_cast<float>(at[i].y), 0.0f};
    }
}

// What the input changed of the curve, the scene and the view.
std::string editBetween(const Canvas& before, const Canvas& after) {
    char text[96];
    const BSplineCurve& a = before.curve;
    const BSplineCurve& b = after.curve;
    if (b.placedCount != a.placedCount) {
        const CtrlPoint& p = b.ctrlPoints[b.placedCount - 1];
        std::snprintf(text, sizeof text, "placed %d at %.4f,%.4f", b.placedCount - 1, p.x, p.y);
        return text;
    }
    for (int i = 0; i < b.placedCount; ++i) {
        const CtrlPoint& p = a.ctrlPoints[i];
        const CtrlPoint& q = b.ctrlPoints[i];
        if (p.x != q.x || p.y != q.y || p.z != q.z) {
            std::snprintf(text, sizeof text, "moved %d to %.4f,%.4f", i, q.x, q.y);
            return text;
        }
    }
    if (before.rotX != after.rotX || before.rotY != after.rotY) {
        std::snprintf(text, sizeof text, "turned %.1f,%.1f", after.rotX, after.rotY);
        return text;
    }
    if (before.zoom != after.zoom) {
        std::snprintf(text, sizeof text, "view %d at %.4f,%.4f", after.zoom.level,
                      after.zoom.centreX, after.zoom.centreY);
        return text;
    }
    return "none";
}

struct Row {
    const char* name;
    // Points placed of the three, whether a right drag turns the scene, and the inputs that bring
    // the input to the row's state.
    int placed;
    bool rotation;
    std::vector<Input> before;
    State from;
    Input input;
    const char* edit;
    const char* calls;
    State to;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class CanvasInputRow : public ::testing::TestWithParam<Row> {};

TEST_P(CanvasInputRow, GivesItsEditItsBoundariesAndItsNextState) {
    const Row& row = GetParam();
    Canvas canvas;
    canvas.rotation = row.rotation;
    placeCurve(canvas, row.placed);
    for (const Input& in : row.before) feed(canvas, in);
    ASSERT_EQ(canvas.input.state(), row.from) << "the row's inputs before: " << canvas.log;

    Canvas before;
    before.curve = canvas.curve;
    before.rotX = canvas.rotX;
    before.rotY = canvas.rotY;
    before.zoom = canvas.zoom;
    canvas.log.clear();
    feed(canvas, row.input);
    EXPECT_EQ(editBetween(before, canvas), row.edit);
    EXPECT_EQ(canvas.log, row.calls);
    EXPECT_EQ(canvas.input.state(), row.to);
    // Nothing is picked outside a drag.
    const bool picking = row.to == State::DRAGGING || row.to == State::KEY_MOVING;
    EXPECT_EQ(canvas.dragging, picking);
    EXPECT_EQ(canvas.dragIndex >= 0, picking);
}

// The canvas's centre in the plane is (0, 0), pixel (150, 150) is (-0.5, 0.5). One row a line.
// clang-format off
const std::vector<Row> ROWS = {
    // Placing with the mouse: a press is an edit of its own, between two boundaries.
    {"PressPlacesTheNextPoint", 1, false, {}, State::NOTHING_PRESSED,
     press(150, 150), "placed 1 at -0.5000,0.5000", "B D B", State::PLACING},
    {"PressPlacesTheLastPointAndOffersItsOk", 2, false, {}, State::NOTHING_PRESSED,
     press(450, 450), "placed 2 at 0.5000,-0.5000", "B D P B", State::PLACING},
    {"ReleaseAfterPlacingIsNoStep", 1, false, {press(150, 150)}, State::PLACING,
     release(150, 150), "none", "", State::NOTHING_PRESSED},
    {"MotionWhilePlacingOnlyRedraws", 1, false, {press(150, 150)}, State::PLACING,
     drag(160, 160), "none", "D R", State::PLACING},
    // Dragging with the mouse: the press begins the step, the release ends it.
    {"PressOnAPointPicksIt", 3, false, {}, State::NOTHING_PRESSED,
     press(152, 149), "none", "B", State::DRAGGING},
    {"PressOffEveryPointPicksNone", 3, false, {}, State::NOTHING_PRESSED,
     press(10, 10), "none", "B", State::PLACING},
    {"DragMovesThePickedPoint", 3, false, {press(150, 150)}, State::DRAGGING,
     drag(300, 150), "moved 1 to 0.0000,0.5000", "D R", State::DRAGGING},
    {"ReleaseWhereTheLastMotionWasEndsTheStep", 3, false, {press(150, 150), drag(300, 150)}, State::DRAGGING,
     release(300, 150), "none", "B", State::NOTHING_PRESSED},
    {"ReleaseElsewhereStandsInForTheLostMotion", 3, false, {press(150, 150), drag(300, 150)}, State::DRAGGING,
     release(450, 150), "moved 1 to 0.5000,0.5000", "D R B", State::NOTHING_PRESSED},
    {"MotionWithoutAButtonOnlyTellsTheReadout", 3, false, {}, State::NOTHING_PRESSED,
     move(100, 100), "none", "R", State::NOTHING_PRESSED},
    {"CancelEndsAMouseDragWithoutAStep", 3, false, {press(150, 150)}, State::DRAGGING,
     cancel(), "none", "", State::PLACING},
    // The hidden rotation: the right button turns the scene only while rotation is on.
    {"RightPressAnchorsTheRotation", 3, false, {}, State::NOTHING_PRESSED,
     rightPress(300, 300), "none", "", State::ROTATING},
    {"RightDragTurnsWhileRotationIsOn", 3, true, {rightPress(300, 300)}, State::ROTATING,
     drag(310, 320), "turned 10.0,5.0", "D R", State::ROTATING},
    {"RightDragOnlyRedrawsWhileRotationIsOff", 3, false, {rightPress(300, 300)}, State::ROTATING,
     drag(310, 320), "none", "D R", State::ROTATING},
    {"RightReleaseEndsTheRotation", 3, true, {rightPress(300, 300)}, State::ROTATING,
     rightRelease(300, 300), "none", "", State::NOTHING_PRESSED},
    // The keys: the cursor starts at the centre, where point 0 lies.
    {"ArrowMovesTheCursorOnly", 3, false, {focusIn()}, State::NOTHING_PRESSED,
     key(Key::LEFT), "none", "R D", State::NOTHING_PRESSED},
    {"PressKeyPicksThePointUnderTheCursor", 3, false, {focusIn()}, State::NOTHING_PRESSED,
     key(Key::PRESS), "none", "B D", State::KEY_MOVING},
    {"PressKeyPlacesAPointAsAClick", 1, false, {focusIn()}, State::NOTHING_PRESSED,
     key(Key::PRESS), "placed 1 at 0.0000,0.0000", "B D B D", State::NOTHING_PRESSED},
    {"PressKeyOffEveryPointIsAClickThatMisses", 3, false, {focusIn(), key(Key::UP, 50)}, State::NOTHING_PRESSED,
     key(Key::PRESS), "none", "B D", State::NOTHING_PRESSED},
    {"ArrowMovesTheKeysPick", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     key(Key::RIGHT, 150), "moved 0 to 0.5000,0.0000", "D R", State::KEY_MOVING},
    {"PressKeyDropsTheKeysPick", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     key(Key::PRESS), "none", "B D", State::NOTHING_PRESSED},
    {"DropKeyDropsTheKeysPick", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     key(Key::DROP), "none", "B D", State::NOTHING_PRESSED},
    {"DropKeyWithNothingPickedIsTheWindows", 3, false, {focusIn()}, State::NOTHING_PRESSED,
     key(Key::DROP), "none", "passed on", State::NOTHING_PRESSED},
    {"FocusLossDropsTheKeysPick", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     focusOut(), "none", "B D", State::NOTHING_PRESSED},
    {"MouseMotionTakesOverFromTheKeys", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     move(10, 10), "none", "B D R D", State::NOTHING_PRESSED},
    {"MousePressTakesOverFromTheKeys", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     press(150, 150), "none", "B D B D", State::DRAGGING},
    {"CancelEndsTheKeysPickWithoutAStep", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     cancel(), "none", "", State::NOTHING_PRESSED},
    // The view: never an edit and never a boundary. The wheel zooms around the pointer, (-0.5, 0.5)
    // staying at (150, 150); parts of a notch add up.
    {"WheelNotchZoomsInAroundThePointer", 3, false, {}, State::NOTHING_PRESSED,
     wheel(NOTCH, 150, 150), "view 1 at -0.1028,0.1028", "R D", State::NOTHING_PRESSED},
    {"PartOfANotchWaits", 3, false, {}, State::NOTHING_PRESSED,
     wheel(NOTCH / 3, 150, 150), "none", "", State::NOTHING_PRESSED},
    {"PartsOfANotchAddUp", 3, false, {wheel(NOTCH / 2, 150, 150)}, State::NOTHING_PRESSED,
     wheel(NOTCH / 2, 150, 150), "view 1 at -0.1028,0.1028", "R D", State::NOTHING_PRESSED},
    {"WheelDownAtTheWholeViewChangesNothing", 3, false, {}, State::NOTHING_PRESSED,
     wheel(-NOTCH, 150, 150), "none", "", State::NOTHING_PRESSED},
    {"WheelDownZoomsOut", 3, false, {wheel(10 * NOTCH, 300, 300)}, State::NOTHING_PRESSED,
     wheel(-NOTCH, 300, 300), "view 9 at 0.0000,0.0000", "R D", State::NOTHING_PRESSED},
    {"ZoomDuringADragKeepsThePointUnderThePointer", 3, false, {press(150, 150)}, State::DRAGGING,
     wheel(NOTCH, 150, 150), "view 1 at -0.1028,0.1028", "D R", State::DRAGGING},
    // A middle drag holds the plane's point it was pressed on under the pointer: 30 pixels at
    // scale 10 are 0.01.
    {"MiddlePressBeginsAPan", 3, false, {wheel(10 * NOTCH, 300, 300)}, State::NOTHING_PRESSED,
     middlePress(300, 300), "none", "", State::PANNING},
    {"MiddleDragPans", 3, false, {wheel(10 * NOTCH, 300, 300), middlePress(300, 300)}, State::PANNING,
     drag(330, 300), "view 10 at -0.0100,0.0000", "D R", State::PANNING},
    {"MiddleReleaseEndsThePan", 3, false, {wheel(10 * NOTCH, 300, 300), middlePress(300, 300)}, State::PANNING,
     middleRelease(330, 300), "none", "", State::NOTHING_PRESSED},
    {"MotionWithoutAButtonEndsAPanWhoseReleaseWasLost", 3, false, {wheel(10 * NOTCH, 300, 300), middlePress(300, 300)}, State::PANNING,
     move(330, 300), "none", "R", State::NOTHING_PRESSED},
    {"MiddleDragAtTheWholeViewOnlyRedraws", 3, false, {middlePress(300, 300)}, State::PANNING,
     drag(330, 300), "none", "D R", State::PANNING},
    // The keys zoom around the cursor, here at (150, 300), and pan by a tenth of the side.
    {"ZoomKeyZoomsAroundTheCursor", 3, false, {focusIn(), key(Key::LEFT, 150)}, State::NOTHING_PRESSED,
     key(Key::ZOOM_IN), "view 1 at -0.1028,0.0000", "R D", State::NOTHING_PRESSED},
    {"ZoomOutKeyAtTheWholeViewChangesNothing", 3, false, {focusIn()}, State::NOTHING_PRESSED,
     key(Key::ZOOM_OUT), "none", "R D", State::NOTHING_PRESSED},
    {"WholeViewKeyShowsTheWholeSquare", 3, false, {wheel(10 * NOTCH, 100, 100), focusIn()}, State::NOTHING_PRESSED,
     key(Key::WHOLE_VIEW), "view 0 at 0.0000,0.0000", "R D", State::NOTHING_PRESSED},
    {"PanKeyMovesATenthOfTheSide", 3, false, {wheel(10 * NOTCH, 300, 300), focusIn()}, State::NOTHING_PRESSED,
     key(Key::PAN_RIGHT), "view 10 at 0.0200,0.0000", "R D", State::NOTHING_PRESSED},
    {"PanKeyUpShowsWhatLiesAbove", 3, false, {wheel(10 * NOTCH, 300, 300), focusIn()}, State::NOTHING_PRESSED,
     key(Key::PAN_UP), "view 10 at 0.0000,0.0200", "R D", State::NOTHING_PRESSED},
    {"ZoomKeyKeepsTheKeysPickUnderTheCursor", 3, false, {focusIn(), key(Key::PRESS)}, State::KEY_MOVING,
     key(Key::ZOOM_IN), "view 1 at 0.0000,0.0000", "D R", State::KEY_MOVING},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Transitions, CanvasInputRow, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::string(row.param.name);
                         });

// Showing the whole square forgets a part of a notch and ends a pan under way.
TEST(CanvasInput, ShowingTheWholeSquareForgetsWhatTheWheelAndThePanHeld) {
    Canvas canvas;
    placeCurve(canvas, 3);
    canvas.input.wheel(10 * NOTCH + NOTCH / 2, NOTCH, 300, 300);
    canvas.input.press(Button::MIDDLE, 300, 300);
    ASSERT_EQ(canvas.zoom.level, 10);
    canvas.log.clear();
    canvas.input.showWhole();
    EXPECT_EQ(canvas.zoom, Zoom{});
    EXPECT_EQ(canvas.log, "D");
    EXPECT_EQ(canvas.input.state(), State::NOTHING_PRESSED);
    canvas.input.wheel(NOTCH / 2, NOTCH, 300, 300);
    EXPECT_EQ(canvas.zoom.level, 0) << "the half notch before was forgotten";
    canvas.log.clear();
    canvas.input.showWhole();
    EXPECT_EQ(canvas.log, "") << "nothing to redraw at the whole view";
}

// A canvas without pixels maps nothing: a press sets the button and no more.
TEST(CanvasInput, ACanvasWithoutPixelsPlacesAndPicksNothing) {
    Canvas canvas;
    canvas.shown = View(0, 0);
    placeCurve(canvas, 1);
    canvas.input.press(Button::LEFT, 10, 10);
    EXPECT_EQ(canvas.curve.placedCount, 1);
    EXPECT_EQ(canvas.log, "");
    EXPECT_EQ(canvas.mouseButton, 1);
    canvas.input.motion(20, 20, true);
    EXPECT_EQ(canvas.log, "D") << "a held motion redraws, with no readout";
}

}  // namespace
