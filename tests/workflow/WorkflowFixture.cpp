/*
 * Drives the main window through its editing workflow with simulated input and compares the
 * controls' enabled flags with a fixed table for each stage. Tests call driveTo, which runs
 * advanceTo once per stage in enum order; each step relies on the state the one before it left, so
 * none can be skipped. expectControls then sets the table row from expectedControls against the
 * live row from switchedControls. Those two and SWITCHED_NAMES are matched by index alone, so a
 * change to the column order must be made in all three.
 */
#include "WorkflowFixture.h"

const char* const SWITCHED_NAMES[SWITCHED_COUNT] = {
    "WxEdit_br_tocaka", "WxButton_br_tocaka", "WxStaticText2",  "WxPanelCanvas",  "WxButtonTocke",
    "WxStaticText3",    "WxSpinCtrlDegree",   "WxButtonDegree", "WxButtonUnifRef"};

const char* stageName(Stage stage) {
    switch (stage) {
        case Stage::Start:
            return "Start";
        case Stage::CountEntry:
            return "Count entry";
        case Stage::Placing:
            return "Placing points";
        case Stage::PointsPlaced:
            return "Points placed";
        case Stage::DegreeChoice:
            return "Degree choice";
        case Stage::CurveShown:
            return "Curve shown";
        case Stage::AfterClear:
            return "After Clear";
    }
    return "?";
}

// GoogleTest finds this overload by argument-dependent lookup, so failure messages show the
// stage's name rather than its raw value.
void PrintTo(Stage stage, std::ostream* out) { *out << stageName(stage); }

Switched expectedControls(Stage stage) {
    // Columns as in SWITCHED_NAMES; count entry assumes the box holds text.
    switch (stage) {
        case Stage::Start:
            return {1, 0, 0, 0, 0, 0, 0, 0, 0};
        case Stage::CountEntry:
            return {1, 1, 0, 0, 0, 0, 0, 0, 0};
        case Stage::Placing:
            return {0, 1, 1, 1, 0, 0, 0, 0, 0};
        case Stage::PointsPlaced:
            return {0, 1, 1, 1, 1, 0, 0, 0, 0};
        // Column 6, the degree spin control, stays 0 here and in every other row, although its
        // label and its OK button (columns 5 and 7) are switched on.
        case Stage::DegreeChoice:
            return {0, 0, 1, 1, 1, 1, 0, 1, 0};
        case Stage::CurveShown:
            return {0, 0, 0, 1, 0, 1, 0, 0, 1};
        case Stage::AfterClear:
            return {1, 1, 0, 0, 0, 0, 0, 0, 0};
    }
    // Reached only by a value outside the enumerators; the empty braces make all nine entries
    // false.
    return {};
}

// Clicked in this order, so the array index is also the order of placing. All three lie within the
// 577 by 577 canvas.
const wxPoint WorkflowTest::WALK_PIXELS[WALK_POINTS] = {{120, 400}, {288, 150}, {460, 420}};

void WorkflowTest::SetUp() {
    GuiTest::SetUp();
    parkPointer();
}

void WorkflowTest::parkPointer() { movePointer(0, 0); }

void WorkflowTest::keys(std::initializer_list<int> codes) {
    for (int code : codes) key(code);
}

void WorkflowTest::advanceTo(Stage stage) {
    switch (stage) {
        case Stage::Start:
        // No input belongs to these two, and driveTo passes neither of them in.
        case Stage::AfterClear:
            break;
        case Stage::CountEntry:
            // Only types the count; the click in the Placing step confirms it. Taking it from
            // WALK_POINTS keeps it equal to the number of clicks made later.
            typeInto(frame->WxEdit_br_tocaka, std::to_string(WALK_POINTS));
            break;
        case Stage::Placing:
            clickOn(frame->WxButton_br_tocaka);
            break;
        case Stage::PointsPlaced:
            for (const wxPoint& p : WALK_PIXELS) clickCanvas(p.x, p.y);
            break;
        case Stage::DegreeChoice:
            clickOn(frame->WxButtonTocke);
            break;
        case Stage::CurveShown:
            clickOn(frame->WxButtonDegree);
            break;
    }
}

void WorkflowTest::driveTo(Stage stage) {
    for (Stage s : {Stage::CountEntry, Stage::Placing, Stage::PointsPlaced, Stage::DegreeChoice,
                    Stage::CurveShown}) {
        // Includes the requested stage: for Placing (2), CountEntry (1) and Placing run, and
        // PointsPlaced (3) ends the loop. Start (0) ends it before any input.
        if (static_cast<int>(s) > static_cast<int>(stage)) break;
        advanceTo(s);
    }
}

Switched WorkflowTest::switchedControls() const {
    // Each control's own state: the canvas panel's children report their parent's otherwise.
    return {frame->WxEdit_br_tocaka->IsThisEnabled(), frame->WxButton_br_tocaka->IsThisEnabled(),
            frame->WxStaticText2->IsThisEnabled(),    frame->WxPanelCanvas->IsThisEnabled(),
            frame->WxButtonTocke->IsThisEnabled(),    frame->WxStaticText3->IsThisEnabled(),
            frame->WxSpinCtrlDegree->IsThisEnabled(), frame->WxButtonDegree->IsThisEnabled(),
            frame->WxButtonUnifRef->IsThisEnabled()};
}

void WorkflowTest::expectControls(Stage stage) const {
    SCOPED_TRACE(std::string("stage ") + stageName(stage));
    const Switched want = expectedControls(stage);
    const Switched got = switchedControls();
    // EXPECT rather than ASSERT, so one run reports every control that differs.
    for (int i = 0; i < SWITCHED_COUNT; ++i) {
        EXPECT_EQ(got[i], want[i])
            << SWITCHED_NAMES[i] << (want[i] ? " should be enabled" : " should be disabled");
    }
    // The list's type is spelled out because the pointers have different classes, from which no
    // common element type could be deduced.
    for (wxWindow* w : std::initializer_list<wxWindow*>{frame->WxStaticText1, frame->WxStaticText4,
                                                        frame->testLabel, frame->WxButtonClear,
                                                        frame->WxPanelControls, canvas}) {
        EXPECT_TRUE(w->IsThisEnabled()) << w->GetName() << " is never switched off";
        EXPECT_TRUE(w->IsShown()) << w->GetName() << " is always shown";
    }
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             frame->WxCheckBoxRotation, frame->WxCheckBoxZoom, frame->tmpLabel,
             frame->WxStaticTextKnots, frame->WxEditKnots, frame->WxButtonKnots}) {
        EXPECT_FALSE(w->IsShown()) << w->GetName() << " stays hidden";
    }
    // The check boxes and tmpLabel are left out here: they are hidden but not disabled.
    for (wxWindow* w : std::initializer_list<wxWindow*>{frame->WxStaticTextKnots,
                                                        frame->WxEditKnots, frame->WxButtonKnots}) {
        EXPECT_FALSE(w->IsThisEnabled()) << w->GetName() << " stays disabled";
    }
    EXPECT_FALSE(frame->WxCheckBoxRotation->GetValue()) << "nothing ticks Rotacija";
    EXPECT_EQ(frame->WxSpinCtrlDegree->GetValue(), 2);
}
