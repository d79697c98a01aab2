// The history of the editor's steps: each kind of step taken back and forward again exactly, the
// redo steps forgotten by a new step, and the budget that bounds what the steps hold.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "BSplineCurve.h"
#include "EditorRecord.h"

namespace {

using State = std::unique_ptr<EditorState>;

// A full deep copy, since State is a unique_ptr and can't be copied itself. Tests change the copy
// and keep the original as the value to compare with later.
State copyOf(const EditorState& state) { return std::make_unique<EditorState>(state); }

// Equal to the bit, arrays and all.
::testing::AssertionResult same(const EditorState& got, const EditorState& want) {
    if (got.countText != want.countText) {
        return ::testing::AssertionFailure()
               << "count text \"" << got.countText << "\", want \"" << want.countText << "\"";
    }
    // The comparison runs over the whole record, including array slots beyond the current counts.
    // A step that leaves something behind in an unused slot, or an undo that fails to restore one,
    // therefore shows up as a difference. The message gives the byte offset, not the field.
    const auto* a = reinterpret_cast<const unsigned char*>(&got.record);
    const auto* b = reinterpret_cast<const unsigned char*>(&want.record);
    for (std::size_t i = 0; i < sizeof(EditorRecord); ++i) {
        if (a[i] != b[i]) return ::testing::AssertionFailure() << "record differs at byte " << i;
    }
    return ::testing::AssertionSuccess();
}

// The workflow's steps as the window's commands make them, on the state alone.
void typeCount(EditorState& s, const std::string& text) {
    s.countText = text;
    // The OK flag follows the text alone: any non-empty text turns it on, whether or not it is a
    // usable number. The text is parsed only in confirmCount.
    if (text.empty()) {
        s.record.enabled &= ~switched::COUNT_OK;
    } else {
        s.record.enabled |= switched::COUNT_OK;
    }
}

// Needs the text from typeCount. COUNT_OK stays on here although the box goes off; confirmPoints
// is the step that clears it.
void confirmCount(EditorState& s) {
    s.record.curve.pointCount = readCount(s.countText.c_str());
    s.record.enabled |= switched::PLACE_HINT | switched::CANVAS_PANEL;
    s.record.enabled &= ~switched::COUNT_BOX;
}

// Writes into the slot at placedCount and then advances it. There is no range check, so callers
// place at most pointCount points. With a count of 2, the first call leaves placedCount at 1 and
// the flag alone; the second makes it 2, equal to pointCount, and turns POINTS_OK on.
void placePoint(EditorState& s, float x, float y) {
    BSplineCurve& c = s.record.curve;
    c.ctrlPoints[c.placedCount++] = {x, y, 0};
    if (c.placedCount == c.pointCount) s.record.enabled |= switched::POINTS_OK;
}

void confirmPoints(EditorState& s) {
    s.record.enabled |= switched::DEGREE_OK | switched::DEGREE_CAPTION;
    s.record.enabled &= ~switched::COUNT_OK;
}

// The order matters: knotCount is worked out from the point count and the degree, so both must be
// set before it, and the knots are filled only once their number is known.
void confirmDegree(EditorState& s) {
    BSplineCurve& c = s.record.curve;
    c.degree = WORKFLOW_DEGREE;
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    s.record.drawCurve = 1;
    s.record.enabled &=
        ~(switched::DEGREE_SPIN | switched::DEGREE_OK | switched::PLACE_HINT | switched::POINTS_OK);
    s.record.enabled |= switched::UNIF_REF;
}

void drag(EditorState& s, int index, float x, float y) {
    s.record.curve.ctrlPoints[index].x = x;
    s.record.curve.ctrlPoints[index].y = y;
}

// The flag is cleared after the refinement, judged on the refined curve, so the step that uses up
// the last refinement also switches the command off. Undo must bring back the flag together with
// the curve.
void refine(EditorState& s) {
    refineUniform(s.record.curve);
    if (refinementExhausted(s.record.curve)) s.record.enabled &= ~switched::UNIF_REF;
}

// Leaves countText and the degree as they were. That is why COUNT_OK is on afterwards: in these
// tests the old count is still in the text.
void clear(EditorState& s) {
    BSplineCurve& c = s.record.curve;
    // Both loops take their limits from the counts, so they must run before the counts are set to
    // zero. Otherwise the old points and knots would stay in the arrays and the byte comparison
    // would see them.
    for (int i = 0; i < c.pointCount; ++i) c.ctrlPoints[i] = {0, 0, 0};
    for (int i = 0; i < c.knotCount; ++i) c.knots[i] = 0;
    c.knotCount = c.placedCount = c.pointCount = 0;
    s.record.drawCurve = 0;
    s.record.rotX = s.record.rotY = 0;
    // An assignment, not an OR: every other flag goes off at once, whichever step the workflow had
    // reached.
    s.record.enabled = switched::COUNT_BOX | switched::COUNT_OK;
}

State startState() {
    auto s = std::make_unique<EditorState>();
    s->record.enabled = switched::COUNT_BOX;
    return s;
}

// The state of a shown curve of n points along a zigzag.
State curveShown(int n) {
    // Goes through the same helpers in workflow order, so the flags and counts match what the
    // steps would leave. The result depends on n alone, so two calls with the same n can be
    // compared bit for bit.
    State s = startState();
    typeCount(*s, std::to_string(n));
    confirmCount(*s);
    for (int i = 0; i < n; ++i) {
        // For n = 5 the x values are about -0.9, -0.54, -0.18, 0.18 and 0.54, while y alternates
        // between -0.5 and 0.5. The right end, 0.9, is never reached because i stops at n - 1.
        placePoint(*s, -0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(n),
                   i % 2 == 0 ? -0.5f : 0.5f);
    }
    confirmPoints(*s);
    confirmDegree(*s);
    return s;
}

// One row of the table. The state before the step is given as a function because test parameters
// must be copyable and a State is not; it also gives each test a newly built state. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct StepKind {
    const char* name;
    std::function<State()> before;
    std::function<void(EditorState&)> step;
};

class EachStepKind : public ::testing::TestWithParam<StepKind> {};

TEST_P(EachStepKind, UndoGivesTheStateBeforeAndRedoTheStateAfter) {
    const StepKind& kind = GetParam();
    const State before = kind.before();
    State after = copyOf(*before);
    kind.step(*after);
    // Since record refuses an unchanged state, a row whose step does nothing would otherwise look
    // like a fault of the history instead of the row.
    ASSERT_FALSE(same(*after, *before)) << "the step must change something";

    EditHistory history;
    history.reset(*before);
    ASSERT_TRUE(history.record(*after));
    EXPECT_TRUE(same(history.state(), *after));
    EXPECT_EQ(history.undoSteps(), 1u);

    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(same(history.state(), *before));
    EXPECT_EQ(history.redoSteps(), 1u);
    // An undo with nothing left must return false and also leave the state alone, which the next
    // line checks. The redo below is held to the same rule.
    EXPECT_FALSE(history.undo()) << "one step, one undo";
    EXPECT_TRUE(same(history.state(), *before));

    ASSERT_TRUE(history.redo());
    EXPECT_TRUE(same(history.state(), *after));
    EXPECT_FALSE(history.redo()) << "one step, one redo";
    EXPECT_TRUE(same(history.state(), *after));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EachStepKind,
    ::testing::Values(StepKind{"CountTyped", startState, [](EditorState& s) { typeCount(s, "5"); }},
                      StepKind{"CountConfirmed",
                               [] {
                                   State s = startState();
                                   typeCount(*s, "5");
                                   return s;
                               },
                               confirmCount},
                      StepKind{"PointPlaced",
                               [] {
                                   // A count of 2, so that the point placed by this step is not
                                   // the last one and POINTS_OK stays off. The next row places the
                                   // second point, where the flag changes too.
                                   State s = startState();
                                   typeCount(*s, "2");
                                   confirmCount(*s);
                                   return s;
                               },
                               [](EditorState& s) { placePoint(s, 0.25f, -0.5f); }},
                      StepKind{"LastPointPlaced",
                               [] {
                                   State s = startState();
                                   typeCount(*s, "2");
                                   confirmCount(*s);
                                   placePoint(*s, 0.1f, 0.1f);
                                   return s;
                               },
                               [](EditorState& s) { placePoint(s, 0.25f, -0.5f); }},
                      StepKind{"PointsConfirmed",
                               [] {
                                   State s = startState();
                                   typeCount(*s, "1");
                                   confirmCount(*s);
                                   placePoint(*s, 0.1f, 0.1f);
                                   return s;
                               },
                               confirmPoints},
                      StepKind{"DegreeConfirmed",
                               [] {
                                   State s = startState();
                                   typeCount(*s, "3");
                                   confirmCount(*s);
                                   for (int i = 0; i < 3; ++i) placePoint(*s, 0.1f * i, 0.2f);
                                   confirmPoints(*s);
                                   return s;
                               },
                               confirmDegree},
                      StepKind{"KnotsConfirmed", [] { return curveShown(5); },
                               [](EditorState& s) {
                                   // The curve is already drawn, so setting drawCurve changes
                                   // nothing here and the knots are the only difference this step
                                   // makes.
                                   readKnotList("0,0,0,1", s.record.curve.knots, MAX_KNOTS);
                                   s.record.drawCurve = 1;
                               }},
                      StepKind{"Dragged", [] { return curveShown(5); },
                               [](EditorState& s) { drag(s, 2, 0.123456f, -0.654321f); }},
                      StepKind{"Refined", [] { return curveShown(5); }, refine},
                      StepKind{"LastRefinement",
                               [] {
                                   State s = curveShown(5);
                                   // Nine refinements leave the tenth to the step itself. Ten take
                                   // a 5-point curve to 3074 points, the count asserted in the
                                   // budget test below.
                                   for (int i = 0; i < 9; ++i) refine(*s);
                                   return s;
                               },
                               refine},
                      StepKind{"ClearedTheLargestCurve",
                               [] {
                                   State s = curveShown(5);
                                   for (int i = 0; i < 10; ++i) refine(*s);
                                   return s;
                               },
                               clear},
                      StepKind{"ClearedWhileTurned",
                               [] {
                                   State s = curveShown(3);
                                   // Set directly because none of the step helpers turns the view.
                                   // Without these values the row would not show that undoing a
                                   // clear restores the rotation.
                                   s->record.rotX = 12.5f;
                                   s->record.rotY = -3.0f;
                                   return s;
                               },
                               clear}),
    [](const ::testing::TestParamInfo<StepKind>& row) { return std::string(row.param.name); });

TEST(EditHistory, ASessionUndoneToTheStartAndRedoneToTheEnd) {
    EditHistory history;
    const State start = startState();
    history.reset(*start);
    std::vector<State> states;
    // states[i] is the state after i steps, with the start at index 0. The 13 steps below
    // therefore give 14 states.
    states.push_back(copyOf(*start));
    const std::vector<std::function<void(EditorState&)>> session = {
        [](EditorState& s) { typeCount(s, "3"); },
        confirmCount,
        [](EditorState& s) { placePoint(s, -0.5f, -0.5f); },
        [](EditorState& s) { placePoint(s, 0.0f, 0.5f); },
        [](EditorState& s) { placePoint(s, 0.5f, -0.5f); },
        confirmPoints,
        confirmDegree,
        [](EditorState& s) { drag(s, 1, 0.1f, 0.7f); },
        refine,
        refine,
        [](EditorState& s) { drag(s, 3, -0.2f, 0.3f); },
        clear,
        [](EditorState& s) { typeCount(s, "7"); },
    };
    // Each step works on a copy of the latest state, so the earlier ones stay intact for
    // comparison on the way back. The final step only changes the text from "3" to "7", as the
    // clear had already turned COUNT_OK on; a change of text alone must count as a step.
    for (const auto& step : session) {
        State next = copyOf(*states.back());
        step(*next);
        ASSERT_TRUE(history.record(*next));
        states.push_back(std::move(next));
    }
    EXPECT_EQ(history.undoSteps(), session.size());
    // The index is unsigned, so the loop stops at 1 and compares with i - 1; a condition of i >= 0
    // would never end.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.undo());
        ASSERT_TRUE(same(history.state(), *states[i - 1])) << "undone to state " << i - 1;
    }
    EXPECT_FALSE(history.undo());
    EXPECT_TRUE(same(history.state(), *start)) << "undo everything gives the empty start";
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(history.redo());
        ASSERT_TRUE(same(history.state(), *states[i])) << "redone to state " << i;
    }
    EXPECT_FALSE(history.redo());
    EXPECT_TRUE(same(history.state(), *states.back())) << "redo everything gives the last state";
}

TEST(EditHistory, NothingChangedIsNoStep) {
    EditHistory history;
    const State shown = curveShown(4);
    history.reset(*shown);
    EXPECT_FALSE(history.record(*shown));
    EXPECT_EQ(history.undoSteps(), 0u);
    EXPECT_FALSE(history.undo());
    EXPECT_FALSE(history.redo());
    EXPECT_TRUE(same(history.state(), *shown));
    // The state given to reset does not count towards the bytes, only steps do.
    EXPECT_EQ(history.bytes(), 0u);
}

// The words are compared as bits: as floats, -0 would equal 0 and a NaN never itself.
struct KnotsTwice {
    const char* name;
    const char* first;
    const char* second;
    // Whether recording the second knots after the first must make a step.
    bool step;
};

// Found by the test framework by its name and signature; it makes failure messages show the row's
// name instead of the raw bytes of the struct.
void PrintTo(const KnotsTwice& row, std::ostream* out) { *out << row.name; }

class KnotsRecordedTwice : public ::testing::TestWithParam<KnotsTwice> {};

TEST_P(KnotsRecordedTwice, AStepExactlyWhenABitChanged) {
    const KnotsTwice& row = GetParam();
    State first = curveShown(3);
    readKnotList(row.first, first->record.curve.knots, MAX_KNOTS);
    // Copied from the first state, so the two can differ only in the knots read next. For "-0,0,0"
    // after "0,0,0" that is just the sign bit of the first knot.
    State second = copyOf(*first);
    readKnotList(row.second, second->record.curve.knots, MAX_KNOTS);

    EditHistory history;
    history.reset(*first);
    EXPECT_EQ(history.record(*second), row.step);
    EXPECT_EQ(history.undoSteps(), row.step ? 1u : 0u);
    // Holds for the rows without a step as well, since there both states have the same bits.
    EXPECT_TRUE(same(history.state(), *second));
    if (row.step) {
        ASSERT_TRUE(history.undo());
        EXPECT_TRUE(same(history.state(), *first))
            << "undo brings the first knots back, bit for bit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, KnotsRecordedTwice,
    ::testing::Values(KnotsTwice{"NegativeZeroAfterZero", "0,0,0", "-0,0,0", true},
                      KnotsTwice{"NanTwice", "nan,1,2", "nan,1,2", false},
                      KnotsTwice{"SameKnotsTwice", "0,1,2", "0,1,2", false}),
    [](const ::testing::TestParamInfo<KnotsTwice>& row) { return std::string(row.param.name); });

TEST(EditHistory, ANewStepAfterUndoForgetsTheRedoSteps) {
    EditHistory history;
    State s = curveShown(5);
    history.reset(*s);
    drag(*s, 0, 0.5f, 0.5f);
    history.record(*s);
    State second = copyOf(*s);
    drag(*second, 1, -0.5f, 0.5f);
    history.record(*second);
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.redoSteps(), 2u);

    // The history is back at the start here, and the refinement is made on a copy so that record
    // can compare it with the state the history holds.
    State other = copyOf(history.state());
    refine(*other);
    ASSERT_TRUE(history.record(*other));
    EXPECT_EQ(history.redoSteps(), 0u);
    EXPECT_FALSE(history.redo());
    EXPECT_TRUE(same(history.state(), *other));
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(same(history.state(), *curveShown(5)));
}

// The bytes after some steps are undone and a new one recorded are those of the steps kept and the
// new one, as if the undone ones had never been: what a new step forgets no longer counts against
// the budget.
struct Forgotten {
    const char* name;
    int steps;  // refinements of a 5-point curve, each a whole-curve step
    // How many of the steps are undone before the new one; must not exceed steps, as it is
    // subtracted to index the states.
    int undone;
};

void PrintTo(const Forgotten& f, std::ostream* out) { *out << f.name; }

class ForgottenSteps : public ::testing::TestWithParam<Forgotten> {};

TEST_P(ForgottenSteps, NoLongerCountInTheBytes) {
    const Forgotten& f = GetParam();
    const State start = curveShown(5);
    std::vector<State> states;
    State s = copyOf(*start);
    for (int i = 0; i < f.steps; ++i) {
        refine(*s);
        states.push_back(copyOf(*s));
    }
    // The new step: the last state kept, with one point dragged.
    State next = copyOf(f.undone < f.steps ? *states[f.steps - f.undone - 1] : *start);
    // For 5 steps with 2 undone, the state copied above is states[2], the one after the third
    // refinement. With all undone that index would be -1, hence the start is taken instead.
    drag(*next, 2, 0.25f, -0.25f);

    EditHistory history;
    history.reset(*start);
    for (const State& each : states) history.record(*each);
    for (int i = 0; i < f.undone; ++i) ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.record(*next));

    // The yardstick: a second history that records only the kept steps and the new one. For 5
    // steps with 2 undone it gets states[0] to states[2] and then next, and must end with equal
    // bytes and step counts.
    EditHistory direct;
    direct.reset(*start);
    for (int i = 0; i < f.steps - f.undone; ++i) direct.record(*states[i]);
    direct.record(*next);
    EXPECT_EQ(history.bytes(), direct.bytes());
    EXPECT_EQ(history.undoSteps(), direct.undoSteps());
}

INSTANTIATE_TEST_SUITE_P(EditHistory, ForgottenSteps,
                         ::testing::Values(Forgotten{"TheLastOfThree", 3, 1},
                                           Forgotten{"TwoOfFive", 5, 2}, Forgotten{"All", 4, 4}),
                         [](const ::testing::TestParamInfo<Forgotten>& f) {
                             return std::string(f.param.name);
                         });

TEST(EditHistory, ADragCostsLittleAndTheLargestStepsStayWithinTheBudget) {
    EditHistory history;
    State s = curveShown(5);
    for (int i = 0; i < 10; ++i) refine(*s);
    ASSERT_EQ(s->record.curve.pointCount, 3074);
    history.reset(*s);
    drag(*s, 1500, 0.25f, 0.75f);
    history.record(*s);
    // Storing all 3074 points would take far more than 200 bytes, so the bound fails if a drag is
    // kept as a whole curve.
    EXPECT_LT(history.bytes(), 200u) << "one point moved";

    // A clear at the largest curve and its redo, again and again: far past the budget.
    constexpr std::size_t BUDGET = 1u << 20;
    EditHistory bounded(HISTORY_STEPS, BUDGET);
    State shown = copyOf(*s);
    State cleared = copyOf(*s);
    clear(*cleared);
    bounded.reset(*shown);
    // Even rounds record the cleared state and odd ones the shown state, so each differs from the
    // one before and makes a step. The last round, 199, is odd and ends on the shown curve.
    for (int i = 0; i < 200; ++i) {
        bounded.record(i % 2 == 0 ? *cleared : *shown);
        ASSERT_LE(bounded.bytes(), BUDGET) << "after step " << i;
    }
    EXPECT_GT(bounded.dropped(), 0u);
    EXPECT_EQ(bounded.undoSteps() + bounded.dropped(), 200u);
    EXPECT_TRUE(same(bounded.state(), *shown));
    // What is kept still goes back exactly, to the oldest step kept.
    while (bounded.undo()) {
    }
    // The oldest state still reachable is the one after as many steps as were dropped. The states
    // alternate from the shown curve, so an even number dropped leads to the shown curve and an
    // odd one to the cleared.
    EXPECT_TRUE(same(bounded.state(), bounded.dropped() % 2 == 0 ? *shown : *cleared));
}

TEST(EditHistory, TheOldestStepsGoPastTheStepsKept) {
    // Limits the history to three steps; the drags are too small to be what pushes steps out.
    EditHistory history(3);
    State s = curveShown(5);
    history.reset(*s);
    std::vector<State> states;
    for (int i = 0; i < 5; ++i) {
        drag(*s, i, 0.1f * static_cast<float>(i), 0.5f);
        history.record(*s);
        states.push_back(copyOf(*s));
    }
    EXPECT_EQ(history.undoSteps(), 3u);
    EXPECT_EQ(history.dropped(), 2u);
    while (history.undo()) {
    }
    // Five steps with three kept means two dropped. states[0] follows the first drag, so states[1]
    // is the state after the second, the furthest back that undo can reach.
    EXPECT_TRUE(same(history.state(), *states[1])) << "back to the state after the oldest dropped";
    while (history.redo()) {
    }
    EXPECT_TRUE(same(history.state(), *states.back()));
}

}  // namespace
