#pragma once

// The real window driven through the stages of the editing workflow, and what each stage
// looks like in the controls.

#include <array>
#include <ostream>
#include <string>

#include "GuiFixture.h"

enum class Stage { Start, CountEntry, Placing, PointsPlaced, DegreeChoice, CurveShown, AfterClear };

const char* stageName(Stage stage);
void PrintTo(Stage stage, std::ostream* out);

// The enabled state of the nine controls the workflow switches, in this order.
constexpr int SWITCHED_COUNT = 9;
using Switched = std::array<bool, SWITCHED_COUNT>;
extern const char* const SWITCHED_NAMES[SWITCHED_COUNT];

// What the workflow promises for each stage.
Switched expectedControls(Stage stage);

class WorkflowTest : public GuiTest {
protected:
    // The points the walk clicks onto the canvas, in client pixels.
    static constexpr int WALK_POINTS = 3;
    static const wxPoint WALK_PIXELS[WALK_POINTS];

    void SetUp() override;

    // From a fresh window, goes on to the next stage with real input, as a user would.
    void advanceTo(Stage stage);
    // From a fresh window, every step up to stage.
    void driveTo(Stage stage);

    Switched switchedControls() const;
    // Checks the nine switched controls against the stage and the never-switched ones.
    void expectControls(Stage stage) const;

    // Real key presses into whichever window has the focus.
    void keys(std::initializer_list<int> codes);
    // Real pointer moved well away from the window.
    void parkPointer();
};
