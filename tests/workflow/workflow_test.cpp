// The editing workflow through the real window: the stages and their controls, the count box,
// the canvas gate before count OK, Clear, About and closing.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "WorkflowFixture.h"

// Dialog failures become test failures instead of toolkit asserts.
class FailingModalHook;
// Must come before the include, because wx/testing.h supplies its own default hook class only when
// this macro is not yet set. The forward declaration above is enough at this point, since the name
// is used only where wxTEST_DIALOG expands.
#define wxTEST_DIALOG_HOOK_CLASS FailingModalHook
#include <wx/testing.h>

// Can only be defined after the include, which declares its base. The inherited constructor takes
// the file, line and function name to be quoted in a failure.
class FailingModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    // ADD_FAILURE is non-fatal, so the test is marked as failed but keeps running.
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_str(); }
};

namespace {

// Answers a message box with OK and remembers which object was shown.
class RecordMessageBox : public wxExpectModalBase<wxMessageDialog, RecordMessageBox> {
public:
    // Takes the address of the caller's pointer, which must outlive the wxTEST_DIALOG call.
    explicit RecordMessageBox(wxMessageDialog** shown) : shown_(shown) {}

protected:
    // Although const, this can write through shown_, because only the member pointer itself is
    // const here, not what it points to.
    int OnInvoked(wxMessageDialog* dialog) const override {
        *shown_ = dialog;
        // A hook's answer becomes the result of ShowModal, and the box does not wait on screen for
        // a user.
        return wxID_OK;
    }

private:
    wxMessageDialog** shown_;
};

// Compares addresses and never dereferences window, so it can also be asked about a window that
// has already been deleted.
bool isTopLevel(wxWindow* window) {
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) !=
           wxTopLevelWindows.end();
}

}  // namespace

// The parameter is the last stage to reach before Clear is clicked.
class StageWalk : public WorkflowTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(StageWalk, ControlsFollowTheTableAndClearReturnsToCountEntry) {
    const Stage last = GetParam();
    expectControls(Stage::Start);
    for (Stage s : {Stage::CountEntry, Stage::Placing, Stage::PointsPlaced, Stage::DegreeChoice,
                    Stage::CurveShown}) {
        // Relies on the enum values rising in workflow order. With DegreeChoice as last, the loop
        // advances through CountEntry, Placing, PointsPlaced and DegreeChoice, then stops at
        // CurveShown. With Start it stops at once and advances nowhere.
        if (static_cast<int>(s) > static_cast<int>(last)) break;
        advanceTo(s);
        expectControls(s);
    }
    if (static_cast<int>(last) >= static_cast<int>(Stage::PointsPlaced)) {
        EXPECT_EQ(canvas->curve.placedCount, WALK_POINTS);
    }
    if (last == Stage::CurveShown) {
        EXPECT_TRUE(canvas->drawCurve);
    }
    // Read before Clear, so that the kept text and the count taken from it afterwards can both be
    // compared with it.
    const wxString text = frame->WxEdit_br_tocaka->GetValue();

    clickOn(frame->WxButtonClear);
    expectControls(Stage::AfterClear);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), text) << "the count box keeps its text";
    EXPECT_EQ(canvas->curve.pointCount, 0);
    EXPECT_EQ(canvas->curve.placedCount, 0);
    EXPECT_EQ(canvas->curve.knotCount, 0);
    EXPECT_FALSE(canvas->drawCurve);

    // After Clear, count OK leads on again with the text kept in the box.
    clickOn(frame->WxButton_br_tocaka);
    expectControls(Stage::Placing);
    // Clear has set pointCount to 0, so the expected count must have been read anew from the box.
    EXPECT_EQ(canvas->curve.pointCount, readCount(text.utf8_str()));
}

INSTANTIATE_TEST_SUITE_P(FromEachStage, StageWalk,
                         ::testing::Values(Stage::Start, Stage::CountEntry, Stage::Placing,
                                           Stage::PointsPlaced, Stage::DegreeChoice,
                                           Stage::CurveShown),
                         [](const ::testing::TestParamInfo<Stage>& test) {
                             // GoogleTest allows no spaces in a parameterised test name, so they
                             // are stripped from the stage name.
                             std::string name = stageName(test.param);
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(WorkflowTest, TypingEnablesCountOkAndDeletingTheLastCharacterDisablesIt) {
    EXPECT_FALSE(frame->WxButton_br_tocaka->IsThisEnabled());
    typeInto(frame->WxEdit_br_tocaka, "1");
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "1");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsThisEnabled());
    // No control is named here: the keys rely on the focus that typeInto left in the box.
    keys({'2'});
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "12");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsThisEnabled());
    keys({WXK_BACK});
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "1");
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsThisEnabled());
    // Removes the only character left, which is the step that must disable the button. The
    // deletion before it went from two characters to one and had to leave it enabled.
    keys({WXK_BACK});
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    EXPECT_FALSE(frame->WxButton_br_tocaka->IsThisEnabled());
    keys({'x'});
    EXPECT_TRUE(frame->WxButton_br_tocaka->IsThisEnabled()) << "any character counts";
}

TEST_F(WorkflowTest, CountOkRefusesCountsAboveTheLimitAndLeavesTheBoxEditable) {
    // 4998 is one above the accepted maximum of 4997, 2147483648 is one above the largest 32-bit
    // int, and the twenty-digit text does not fit in 64 bits either. No Clear is needed between
    // rounds, since a refused count leaves the stage at CountEntry.
    for (const char* text : {"4998", "99999999999999999999", "5000", "2147483648"}) {
        SCOPED_TRACE(text);
        frame->WxEdit_br_tocaka->SetValue(text);
        expectControls(Stage::CountEntry);
        press(frame->WxButton_br_tocaka);
        expectControls(Stage::CountEntry);
        EXPECT_EQ(canvas->curve.pointCount, 0);
        EXPECT_TRUE(frame->WxEdit_br_tocaka->IsEditable());
        EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), text);
    }

    // The user corrects the refused count by hand, and the limit itself is accepted.
    frame->WxEdit_br_tocaka->SetValue("4998");
    press(frame->WxButton_br_tocaka);
    clickOn(frame->WxEdit_br_tocaka);
    // The click may put the caret anywhere in the text, so End moves it behind the last digit
    // first. The text then goes from 4998 to 499 to 4997.
    keys({WXK_END, WXK_BACK, '7'});
    ASSERT_EQ(frame->WxEdit_br_tocaka->GetValue(), "4997");
    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->curve.pointCount, 4997);
    expectControls(Stage::Placing);
}

TEST_F(WorkflowTest, CountsOfZeroOrLessLeaveNothingToPlace) {
    const struct {
        const char* text;
        // The pointCount expected after count OK: text that is no number gives 0, and a value
        // below the int range gives INT_MIN.
        int count;
    } cases[] = {{"0", 0}, {"-3", -3}, {"abc", 0}, {" ", 0}, {"-99999999999999999999", INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frame->WxEdit_br_tocaka->SetValue(c.text);
        press(frame->WxButton_br_tocaka);
        EXPECT_EQ(canvas->curve.pointCount, c.count);
        // Such counts are accepted, unlike those above the limit, so the stage does move on to
        // Placing.
        expectControls(Stage::Placing);
        sendMouse(wxEVT_LEFT_DOWN, 200, 200, true);
        sendMouse(wxEVT_LEFT_UP, 200, 200);
        EXPECT_EQ(canvas->curve.placedCount, 0);
        EXPECT_FALSE(canvas->dragging);
        expectControls(Stage::Placing);
        // Returns to count entry, so the next case does not start from this one's count.
        press(frame->WxButtonClear);
    }
}

TEST_F(WorkflowTest, CountOkAgainWhilePlacingChangesNothing) {
    driveTo(Stage::Placing);
    clickCanvas(WALK_PIXELS[0].x, WALK_PIXELS[0].y);
    // A copy, so the comparison after the second count OK is against the values from before it.
    const CtrlPoint first = canvas->curve.ctrlPoints[0];
    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->curve.pointCount, WALK_POINTS);
    EXPECT_EQ(canvas->curve.placedCount, 1);
    EXPECT_EQ(canvas->curve.ctrlPoints[0].x, first.x);
    EXPECT_EQ(canvas->curve.ctrlPoints[0].y, first.y);
    expectControls(Stage::Placing);
}

TEST_F(WorkflowTest, CanvasIgnoresRealInputUntilCountOkThenPlacesPointsUnderThePointer) {
    // Something left to place, so only the disabled panel can keep a click from placing it.
    canvas->curve.pointCount = 2;
    clickCanvas(150, 150);
    // Press, move and release make up a drag, which must have as little effect as the plain click
    // before it.
    pressCanvas(200, 220);
    moveOverCanvas(260, 300);
    releaseMouse();
    moveOverCanvas(288, 288);
    EXPECT_EQ(canvas->curve.placedCount, 0);
    EXPECT_EQ(frame->testLabel->GetLabel(), "0");
    // The mouse fields still hold zero, which shows that neither the press nor the moves were
    // recorded.
    EXPECT_EQ(canvas->mouseButton, 0);
    EXPECT_EQ(canvas->pressX, 0);
    EXPECT_EQ(canvas->mouseX, 0);
    EXPECT_EQ(canvas->mouseY, 0);
    EXPECT_EQ(grabCanvas().count(isWhite), 0);
    parkPointer();

    typeInto(frame->WxEdit_br_tocaka, "2");
    clickOn(frame->WxButton_br_tocaka);
    // Where each spot lies in canvas coordinates: the centre of the 577-pixel canvas is at
    // 288.5, and the half size 288.5 is one unit.
    const struct {
        wxPoint pixel;
        // x is (pixel - 288.5) / 288.5, and y is the same with its sign turned, because pixel rows
        // grow downwards. For pixel (430, 380) that gives 141.5 / 288.5 and -91.5 / 288.5.
        double x, y;
    } spots[] = {{{150, 150}, -138.5 / 288.5, 138.5 / 288.5},
                 {{430, 380}, 141.5 / 288.5, -91.5 / 288.5}};
    for (const auto& spot : spots) clickCanvas(spot.pixel.x, spot.pixel.y);
    ASSERT_EQ(canvas->curve.placedCount, 2);
    for (int i = 0; i < 2; ++i) {
        // Compared exactly: the expected quotient is worked out in double and rounded once to
        // float.
        EXPECT_EQ(canvas->curve.ctrlPoints[i].x, static_cast<float>(spots[i].x));
        EXPECT_EQ(canvas->curve.ctrlPoints[i].y, static_cast<float>(spots[i].y));
        EXPECT_EQ(canvas->curve.ctrlPoints[i].z, 0.0f);
    }
    EXPECT_TRUE(frame->WxButtonTocke->IsThisEnabled());
    moveOverCanvas(288, 288);
    // Pixel 288 lies half a pixel before the centre, and 0.5 / 288.5 is 0.001733, negative for x
    // and positive for y.
    EXPECT_EQ(frame->testLabel->GetLabel(), "X = -0.001733 : Y = 0.001733");
    const Image img = grabCanvas();
    for (const auto& spot : spots) {
        const wxPoint p = spot.pixel;
        EXPECT_TRUE(isWhite(img.red(p.x, p.y), img.green(p.x, p.y), img.blue(p.x, p.y)))
            << "no white point under the pointer at " << p.x << "," << p.y;
    }
}

TEST_F(WorkflowTest, ClearAtStartEnablesCountOkWhichThenGivesACountOfZero) {
    // Nothing has been typed, so it is Clear itself that enables count OK here.
    clickOn(frame->WxButtonClear);
    expectControls(Stage::AfterClear);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->curve.pointCount, 0);
    expectControls(Stage::Placing);
    clickCanvas(200, 200);
    EXPECT_EQ(canvas->curve.placedCount, 0);
    EXPECT_FALSE(frame->WxButtonTocke->IsThisEnabled());
}

TEST_F(WorkflowTest, ClearEmptiesTheCanvasWhichIgnoresRealClicksUntilCountOk) {
    driveTo(Stage::PointsPlaced);
    // Shows that the points really were drawn, which gives the count of zero after Clear its
    // meaning.
    EXPECT_GT(grabCanvas().count(isWhite), 100);
    moveOverCanvas(100, 100);
    const wxString readout = frame->testLabel->GetLabel();
    // Pixel 100 is 188.5 pixels from the centre, and 188.5 / 288.5 is 0.653380.
    EXPECT_EQ(readout, "X = -0.653380 : Y = 0.653380");
    parkPointer();

    clickOn(frame->WxButtonClear);
    EXPECT_EQ(grabCanvas().count(isWhite), 0) << "points left on the canvas after Clear";
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), std::to_string(WALK_POINTS));

    // Clear need not reset pressX, so the ignored click is judged against the value found here and
    // not against zero.
    const int pressX = canvas->pressX;
    clickCanvas(300, 300);
    moveOverCanvas(350, 250);
    EXPECT_EQ(canvas->curve.placedCount, 0);
    EXPECT_EQ(canvas->pressX, pressX);
    // Still the position from the move made before Clear, not the 350 of the ignored one.
    EXPECT_EQ(canvas->mouseX, 100);
    EXPECT_EQ(frame->testLabel->GetLabel(), readout);
    EXPECT_EQ(grabCanvas().count(isWhite), 0);
    parkPointer();

    clickOn(frame->WxButton_br_tocaka);
    EXPECT_EQ(canvas->curve.pointCount, WALK_POINTS);
    // The same spot that was ignored a moment ago now takes a point.
    clickCanvas(300, 300);
    EXPECT_EQ(canvas->curve.placedCount, 1);
    const Image img = grabCanvas();
    EXPECT_TRUE(isWhite(img.red(300, 300), img.green(300, 300), img.blue(300, 300)));
}

TEST_F(WorkflowTest, AboutShowsTheSameModalBoxEachTimeAndSwitchesNothing) {
    driveTo(Stage::Placing);
    // A snapshot to compare with once the box has been shown three times.
    const Switched before = switchedControls();
    wxMessageDialog* first = nullptr;
    wxMessageDialog* second = nullptr;

    wxCommandEvent direct(wxEVT_MENU, 1032);
    wxTEST_DIALOG(frame->Mnuabout1032Click(direct), RecordMessageBox(&first));
    wxTEST_DIALOG(frame->Mnuabout1032Click(direct),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("About, a second time"));
    // The menu item's event reaches the same handler through the window's table.
    wxCommandEvent menu(wxEVT_MENU, 1032);
    menu.SetEventObject(frame);
    wxTEST_DIALOG(frame->ProcessWindowEvent(menu), RecordMessageBox(&second));

    // Fatal on a mismatch, because first is dereferenced below and stays null if no message box
    // was shown.
    ASSERT_EQ(first, frame->WxMessageDialogAbout);
    EXPECT_EQ(second, first) << "About must show the one box made with the window";
    EXPECT_EQ(first->GetCaption(), "O programu");
    EXPECT_EQ(first->GetMessage(),
              "Program koji omogucava crtranje B-spline krivulje stupnja 2 te uniformno "
              "profinjavanje cvorova. \n Autor: Oskavel");
    EXPECT_TRUE(first->GetMessageDialogStyle() & wxICON_INFORMATION);
    EXPECT_EQ(switchedControls(), before);
    expectControls(Stage::Placing);
    EXPECT_EQ(canvas->curve.pointCount, WALK_POINTS);
}

struct CloseCase {
    Stage stage;
    bool vetoable;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CloseCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << stageName(c.stage) << (c.vetoable ? ", vetoable" : ", forced");
}

class CloseAtStage : public WorkflowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseAtStage, DestroysTheWindowWithoutAQuestion) {
    driveTo(GetParam().stage);
    // Keeps the address for the checks that follow after the fixture's own pointer has been set to
    // null.
    tamvikFrm* const f = frame;
    {
        // No expectation: any dialog shown while closing fails the test.
        FailingModalHook noDialog(__FILE__, __LINE__, "close");
        if (GetParam().vetoable) {
            // The event is built and sent by hand so that its veto state can be read afterwards.
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, f->GetId());
            close.SetEventObject(f);
            close.SetCanVeto(true);
            f->ProcessWindowEvent(close);
            EXPECT_FALSE(close.GetVeto());
        } else {
            // Forces the close: the handler gets an event that it cannot veto.
            f->Close(true);
        }
        // Destroying a top-level window only queues it for deletion, so f can still be queried
        // here. Either state counts as destroyed.
        EXPECT_TRUE(f->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(f))
            << "closing did not destroy the window";
        noDialog.CheckUnmetExpectations();
    }
    // The fixture must not destroy it again.
    frame = nullptr;
    canvas = nullptr;
    // The queued deletion happens while events are processed, hence the wait. By then f may be
    // gone, and isTopLevel uses nothing but its address.
    EXPECT_TRUE(waitFor([&] { return !isTopLevel(f); }, 3000)) << "the window is still there";
    EXPECT_TRUE(wxTopLevelWindows.empty()) << "another window appeared while closing";
}

INSTANTIATE_TEST_SUITE_P(
    Stages, CloseAtStage,
    ::testing::Values(CloseCase{Stage::Start, true}, CloseCase{Stage::Start, false},
                      CloseCase{Stage::Placing, true}, CloseCase{Stage::PointsPlaced, false},
                      CloseCase{Stage::DegreeChoice, true}, CloseCase{Stage::CurveShown, false}),
    [](const ::testing::TestParamInfo<CloseCase>& test) {
        std::string name = stageName(test.param.stage);
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        // Start occurs in two cases, so without the suffix two tests would share a name, which
        // GoogleTest rejects.
        return name + (test.param.vetoable ? "_Vetoable" : "_Forced");
    });
