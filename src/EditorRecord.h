#pragma once

// What the editor's undo and redo bring back, and the history that keeps it. Plain C++: the frame
// captures its state into a record and restores it from one; the history beneath knows only words
// and a text (WordHistory.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "BSplineCurve.h"
#include "WordHistory.h"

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
// whether the curve is drawn, the scene's turn and the switched controls. Two records are equal
// exactly when their words are, so no member may leave padding between or after the others.
struct EditorRecord {
    BSplineCurve curve;
    std::uint32_t drawCurve = 0;
    float rotX = 0;
    float rotY = 0;
    std::uint32_t enabled = 0;
    // Refinement steps since the degree was confirmed.
    std::int32_t refinements = 0;
};
static_assert(std::is_trivially_copyable_v<EditorRecord>, "a record is copied as words");
static_assert(sizeof(EditorRecord) ==
                  sizeof(EditorRecord::curve) + sizeof(EditorRecord::drawCurve) +
                      sizeof(EditorRecord::rotX) + sizeof(EditorRecord::rotY) +
                      sizeof(EditorRecord::enabled) + sizeof(EditorRecord::refinements),
              "a record compares and patches word by word: it must have no padding");
static_assert(sizeof(EditorRecord) % sizeof(std::uint32_t) == 0, "a record is whole words");

// What undo brings back: the record and the text in the count box.
struct EditorState {
    EditorRecord record;
    std::string countText;
};

// The editor's steps: its states, each kept as the words of its record and the count box's text.
class EditHistory {
public:
    explicit EditHistory(std::size_t maxSteps = HISTORY_STEPS, std::size_t budget = HISTORY_BUDGET)
        : current(std::make_unique<EditorState>()),
          steps(&current->record, sizeof(EditorRecord) / sizeof(std::uint32_t), current->countText,
                maxSteps, budget) {}

    // Starts afresh from this state, with nothing to undo or redo.
    void reset(const EditorState& start) {
        *current = start;
        steps.reset();
    }
    // Records the change from the last recorded state to now as one step, dropping the steps that
    // were undone. A state equal to the last one is no step. Returns whether it was one.
    bool record(const EditorState& now) { return steps.record(&now.record, now.countText); }
    // Takes the last recorded step back, or forward again; false, changing nothing, when there is
    // none.
    bool undo() { return steps.undo(); }
    bool redo() { return steps.redo(); }

    // The state after the last recorded step, or as undo and redo left it.
    const EditorState& state() const { return *current; }
    std::size_t undoSteps() const { return steps.undoSteps(); }
    std::size_t redoSteps() const { return steps.redoSteps(); }
    std::size_t dropped() const { return steps.dropped(); }
    std::size_t bytes() const { return steps.bytes(); }

private:
    // On the heap, where the history's words point: the record is too large for the stack.
    std::unique_ptr<EditorState> current;
    WordHistory steps;
};
