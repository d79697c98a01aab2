#pragma once

// Undo and redo of a state made of words and a text. Plain C++, and nothing of what the words mean:
// the editor's record lives with the frame (EditorRecord.h).
//
// The owner keeps the state; the history holds what each step changed: the words that differ, as
// the exclusive or of before and after (applying it once goes back, applying it again forward),
// and the text where that changed. A drag of one point costs a few dozen bytes, a refinement or a
// Clear at the largest curve about 50 KB. The oldest steps go first once there are more than the
// steps kept, or once the steps together pass the budget.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The most steps kept, and the budget of what they hold in bytes.
constexpr std::size_t HISTORY_STEPS = 1000;
constexpr std::size_t HISTORY_BUDGET = 16u << 20;

class WordHistory {
public:
    // The state is wordCount 4-byte words at words, read and written as bytes, and text; both stay
    // the owner's and must outlive the history.
    WordHistory(void* words, std::size_t wordCount, std::string& text,
                std::size_t maxSteps = HISTORY_STEPS, std::size_t budget = HISTORY_BUDGET);

    // Starts afresh from the state as it is, with nothing to undo or redo.
    void reset();
    // Records the change from the state to now as one step, dropping the steps that were undone,
    // and makes the state now. Now equal to the state is no step. Returns whether it was one.
    bool record(const void* nowWords, const std::string& nowText);
    // Takes the last recorded step back in the state, or forward again; false, changing nothing,
    // when there is none.
    bool undo();
    bool redo();

    std::size_t undoSteps() const { return applied; }
    std::size_t redoSteps() const { return steps.size() - applied; }
    // Steps gone for the bounds since the last reset.
    std::size_t dropped() const { return droppedSteps; }
    // What the steps hold, in bytes, as the budget counts it.
    std::size_t bytes() const { return heldBytes; }

private:
    // A run of changed words.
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
    unsigned char* const words;
    const std::size_t wordCount;
    std::string& text;
    std::deque<Step> steps;
    // steps[0, applied) can be undone, steps[applied, end) redone.
    std::size_t applied = 0;
    std::size_t heldBytes = 0;
    std::size_t droppedSteps = 0;
};
