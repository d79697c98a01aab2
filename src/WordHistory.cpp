/*
 * Keeps undo and redo steps as differences from a state that the caller owns. Recording compares
 * the new words and text with the state, stores what differs and brings the state up to date; undo
 * and redo then patch that same state in place. One index splits the steps into applied and
 * undone, and each patch fits only the state its step left, so the owner must not change words or
 * text except through here.
 */
#include "WordHistory.h"

#include <cstring>
#include <utility>

namespace {

// Changed words this close together share a run: a run costs as much as two words.
constexpr std::size_t GAP = 2;

// The words, read and written through bytes: whatever the owner's fields are, they are compared
// and patched as bits.
std::uint32_t wordAt(const unsigned char* words, std::size_t i) {
    std::uint32_t word;
    // Copying the bytes needs no alignment and breaks no aliasing rule, whatever type the owner's
    // fields have.
    std::memcpy(&word, words + i * sizeof word, sizeof word);
    return word;
}

void flipWord(unsigned char* words, std::size_t i, std::uint32_t flips) {
    unsigned char* at = words + i * sizeof flips;
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    word ^= flips;
    std::memcpy(at, &word, sizeof word);
}

}  // namespace

WordHistory::WordHistory(void* state, std::size_t count, std::string& stateText,
                         std::size_t stepsKept, std::size_t bytesKept)
    : maxSteps(stepsKept),
      budget(bytesKept),
      words(static_cast<unsigned char*>(state)),
      wordCount(count),
      text(stateText) {}

std::size_t WordHistory::Step::bytes() const {
    return sizeof(Step) + runs.capacity() * sizeof(Run) + flips.capacity() * sizeof(std::uint32_t) +
           textBefore.capacity() + textAfter.capacity();
}

void WordHistory::reset() {
    steps.clear();
    applied = 0;
    heldBytes = 0;
    droppedSteps = 0;
}

bool WordHistory::record(const void* nowWords, const std::string& nowText) {
    Step step;
    const unsigned char* was = words;
    const auto* now = static_cast<const unsigned char*>(nowWords);
    std::size_t i = 0;
    while (i < wordCount) {
        if (wordAt(was, i) == wordAt(now, i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i + 1;
        // The window moves on with each changed word found. With words 5 and 7 changed, one run
        // covers 5 to 7 and word 6 gets a flip of zero; with 5 and 8 changed, there are two runs.
        for (std::size_t j = end; j < wordCount && j < end + GAP; ++j) {
            if (wordAt(was, j) != wordAt(now, j)) end = j + 1;
        }
        step.runs.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
        for (std::size_t k = start; k < end; ++k) {
            step.flips.push_back(wordAt(was, k) ^ wordAt(now, k));
        }
        i = end;
    }
    step.textChanged = nowText != text;
    if (step.runs.empty() && !step.textChanged) return false;
    if (step.textChanged) {
        step.textBefore = text;
        step.textAfter = nowText;
    }
    step.runs.shrink_to_fit();
    step.flips.shrink_to_fit();

    // A new step forgets what was undone.
    while (steps.size() > applied) {
        // Take the size off before the step is gone, or the total would drift from what is held.
        heldBytes -= steps.back().bytes();
        steps.pop_back();
    }
    flip(step);
    text = nowText;
    // Counted before the move below empties the step.
    heldBytes += step.bytes();
    steps.push_back(std::move(step));
    ++applied;
    // Every step is applied here, so the index falls with each one dropped. The newest step stays
    // even if it alone exceeds the budget.
    while (steps.size() > maxSteps || (heldBytes > budget && steps.size() > 1)) {
        heldBytes -= steps.front().bytes();
        steps.pop_front();
        --applied;
        ++droppedSteps;
    }
    return true;
}

bool WordHistory::undo() {
    if (applied == 0) return false;
    const Step& step = steps[--applied];
    flip(step);
    if (step.textChanged) text = step.textBefore;
    return true;
}

bool WordHistory::redo() {
    if (applied == steps.size()) return false;
    const Step& step = steps[applied++];
    flip(step);
    if (step.textChanged) text = step.textAfter;
    return true;
}

void WordHistory::flip(const Step& step) {
    const std::uint32_t* flips = step.flips.data();
    for (const Run& run : step.runs) {
        // The flips lie end to end, so one pointer runs on across all runs.
        for (std::uint32_t k = 0; k < run.length; ++k) flipWord(words, run.offset + k, *flips++);
    }
}
