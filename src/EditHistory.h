#pragma once

// Undo and redo of the editor's steps. Plain C++: no toolkit or GL header, so the history is tested
// without a display.
//
// The history holds the state after the last step it recorded, and for each step only what the step
// changed: the words of the record that differ, as the exclusive or of before and after (applying
// it once goes back, applying it again forward), and the count box's text where that changed. A
// drag of one point costs a few dozen bytes, a refinement or a Clear at the largest curve about
// 50 KB. The oldest steps go first once there are more than the steps kept, or once the steps
// together pass the budget.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "BSplineCurve.h"

// The enabled state of the controls the workflow switches, a bit each.
namespace switched {
constexpr std::uint32_t COUNT_BOX = 1u << 0;
constexpr std::uint32_t COUNT_OK = 1u << 1;
constexpr std::uint32_t PLACE_HINT = 1u << 2;
constexpr std::uint32_t CANVAS_PANEL = 1u << 3;
constexpr std::uint32_t POINTS_OK = 1u << 4;
constexpr std::uint32_t DEGREE_CAPTION = 1u << 5;
constexpr std::uint32_t DEGREE_SPIN = 1u << 6;
constexpr std::uint32_t DEGREE_OK = 1u << 7;
constexpr std::uint32_t UNIF_REF = 1u << 8;
constexpr std::uint32_t KNOT_CAPTION = 1u << 9;
constexpr std::uint32_t KNOT_BOX = 1u << 10;
constexpr std::uint32_t KNOT_OK = 1u << 11;
}  // namespace switched

// Everything of the editor's state that is a number: the curve record whole, arrays and all,
// whether the curve is drawn, the scene's turn and the switched controls. Made of 4-byte fields
// only, so that two records are equal exactly when their words are.
struct EditorRecord {
    BSplineCurve curve;
    std::uint32_t drawCurve = 0;
    float rotX = 0;
    float rotY = 0;
    std::uint32_t enabled = 0;
    // Refinement steps since the degree was confirmed.
    std::int32_t refinements = 0;
    std::uint32_t unused = 0;
};
static_assert(std::is_trivially_copyable_v<EditorRecord>, "a record is copied as words");
static_assert(sizeof(EditorRecord) == MAX_POINTS * sizeof(CtrlPoint) + MAX_KNOTS * sizeof(float) +
                                          10 * sizeof(std::uint32_t),
              "a record compares and patches word by word: it must have no padding");

// What undo brings back: the record and the text in the count box.
struct EditorState {
    EditorRecord record;
    std::string countText;
};

// The most steps kept, and the budget of what they hold in bytes.
constexpr std::size_t HISTORY_STEPS = 1000;
constexpr std::size_t HISTORY_BUDGET = 16u << 20;

class EditHistory {
public:
    explicit EditHistory(std::size_t maxSteps = HISTORY_STEPS, std::size_t budget = HISTORY_BUDGET);

    // Starts afresh from this state, with nothing to undo or redo.
    void reset(const EditorState& start);
    // Records the change from the last recorded state to now as one step, dropping the steps that
    // were undone. A state equal to the last one is no step. Returns whether it was one.
    bool record(const EditorState& now);
    // Takes the last recorded step back, or forward again; false, changing nothing, when there is
    // none.
    bool undo();
    bool redo();

    // The state after the last recorded step, or as undo and redo left it.
    const EditorState& state() const { return *current; }
    std::size_t undoSteps() const { return applied; }
    std::size_t redoSteps() const { return steps.size() - applied; }
    // Steps gone for the bounds since the last reset.
    std::size_t dropped() const { return droppedSteps; }
    // What the steps hold, in bytes, as the budget counts it.
    std::size_t bytes() const { return heldBytes; }

private:
    // A run of changed words of the record.
    struct Run {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Step {
        std::vector<Run> runs;
        // before ^ after, run after run.
        std::vector<std::uint32_t> flips;
        bool textChanged = false;
        std::string textBefore;
        std::string textAfter;
        std::size_t bytes() const;
    };

    void flip(const Step& step);

    std::size_t maxSteps;
    std::size_t budget;
    std::unique_ptr<EditorState> current;
    std::deque<Step> steps;
    // steps[0, applied) can be undone, steps[applied, end) redone.
    std::size_t applied = 0;
    std::size_t heldBytes = 0;
    std::size_t droppedSteps = 0;
};
