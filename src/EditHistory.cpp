/*
 * Keeps one full state and moves it along a deque of patches. Recording compares the new state
 * with the held one, stores the difference and applies it through the same flip that undo and redo
 * use. A patch fits only the state it was made against, so steps must be applied one at a time in
 * deque order, with applied marking the place between them.
 */
#include "EditHistory.h"

#include <cstring>
#include <utility>

namespace {

constexpr std::size_t WORDS = sizeof(EditorRecord) / sizeof(std::uint32_t);
// Changed words this close together share a run: a run costs as much as two words.
constexpr std::size_t GAP = 2;

// The record's words, read and written through bytes: its floats are never read as integers.
std::uint32_t wordAt(const EditorRecord& record, std::size_t i) {
    std::uint32_t word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + i * sizeof word,
                sizeof word);
    return word;
}

void flipWord(EditorRecord& record, std::size_t i, std::uint32_t flips) {
    unsigned char* at = reinterpret_cast<unsigned char*>(&record) + i * sizeof flips;
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    word ^= flips;
    std::memcpy(at, &word, sizeof word);
}

}  // namespace

EditHistory::EditHistory(std::size_t stepsKept, std::size_t bytesKept)
    : maxSteps(stepsKept), budget(bytesKept), current(std::make_unique<EditorState>()) {}

// Counts capacity, not size. heldBytes adds and subtracts this figure, so a stored step's buffers
// must not change.
std::size_t EditHistory::Step::bytes() const {
    return sizeof(Step) + runs.capacity() * sizeof(Run) + flips.capacity() * sizeof(std::uint32_t) +
           textBefore.capacity() + textAfter.capacity();
}

void EditHistory::reset(const EditorState& start) {
    *current = start;
    steps.clear();
    applied = 0;
    heldBytes = 0;
    droppedSteps = 0;
}

bool EditHistory::record(const EditorState& now) {
    Step step;
    const EditorRecord& was = current->record;
    std::size_t i = 0;
    while (i < WORDS) {
        if (wordAt(was, i) == wordAt(now.record, i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i + 1;
        // The bound moves on with end. If words 5 and 7 differ, end goes from 6 to 8 and one run
        // of 3 covers both, word 6 getting a flip of 0; if 5 and 8 differ, they stay two runs.
        for (std::size_t j = end; j < WORDS && j < end + GAP; ++j) {
            if (wordAt(was, j) != wordAt(now.record, j)) end = j + 1;
        }
        step.runs.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
        for (std::size_t k = start; k < end; ++k) {
            step.flips.push_back(wordAt(was, k) ^ wordAt(now.record, k));
        }
        i = end;
    }
    step.textChanged = now.countText != current->countText;
    // Returning before the undone steps are dropped keeps them redoable when nothing changed.
    if (step.runs.empty() && !step.textChanged) return false;
    if (step.textChanged) {
        step.textBefore = current->countText;
        step.textAfter = now.countText;
    }
    step.runs.shrink_to_fit();
    step.flips.shrink_to_fit();

    // A new step forgets what was undone.
    while (steps.size() > applied) {
        heldBytes -= steps.back().bytes();
        steps.pop_back();
    }
    // was refers to this same record, so the comparison must be complete before it is patched.
    flip(step);
    current->countText = now.countText;
    heldBytes += step.bytes();
    steps.push_back(std::move(step));
    ++applied;
    // With the undone steps gone, every step left is applied, so each one dropped from the front
    // lowers applied too. A step that passes the budget alone is still kept.
    while (steps.size() > maxSteps || (heldBytes > budget && steps.size() > 1)) {
        heldBytes -= steps.front().bytes();
        steps.pop_front();
        --applied;
        ++droppedSteps;
    }
    return true;
}

bool EditHistory::undo() {
    if (applied == 0) return false;
    // With applied at 3 this flips steps[2], which then becomes the next step to redo.
    const Step& step = steps[--applied];
    flip(step);
    if (step.textChanged) current->countText = step.textBefore;
    return true;
}

bool EditHistory::redo() {
    if (applied == steps.size()) return false;
    const Step& step = steps[applied++];
    flip(step);
    if (step.textChanged) current->countText = step.textAfter;
    return true;
}

void EditHistory::flip(const Step& step) {
    // flips has no offsets of its own: it is consumed in the order record pushed it, run after
    // run.
    const std::uint32_t* flips = step.flips.data();
    for (const Run& run : step.runs) {
        for (std::uint32_t k = 0; k < run.length; ++k)
            flipWord(current->record, run.offset + k, *flips++);
    }
}
