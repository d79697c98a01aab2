#pragma once

// A small model of the editing workflow, written from the stage table and the handlers' lists
// of switched controls, against which a session on the real window is compared. It shares no
// code with the program: only the capacities.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "BSplineCurve.h"
// The commas split a knot list into pieces: m commas give m + 1 pieces, none trimmed.
#include "CommaPieces.h"

// The controls some command switches; the hidden knot controls are only ever disabled.
struct ControlStates {
    bool countBox = true;
    bool countOk = false;
    bool placeHint = false;
    bool canvasPanel = false;
    bool pointsOk = false;
    bool degreeCaption = false;
    bool degreeSpin = false;
    bool degreeOk = false;
    bool unifRef = false;
    bool knotCaption = false;
    bool knotBox = false;
    bool knotOk = false;
};

struct ModelPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

class WorkflowModel {
public:
    // Counts above this cannot get their uniform knot vector at the confirmed degree, so count
    // OK refuses them and nothing changes.
    static constexpr int LARGEST_COUNT = MAX_KNOTS - 3;

    WorkflowModel();

    // The user's edits of the count box, then the commands.
    void countTextChanged(const std::string& text);
    void countOk();
    void pointsOk();
    void degreeOk();
    void unifRef();
    void clear();
    void knotsOk(const std::string& list);

    // Mouse events that reach the canvas, at client pixel (px, py) of a w x h client area.
    void leftDown(int px, int py, int w, int h);
    // A left release away from the last press or motion stands in for the motion the toolkit
    // lost.
    void leftUp(int px, int py, int w, int h);
    void rightDown(int px, int py);
    void rightUp();
    void motion(int px, int py, int w, int h, bool held);

    // Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y). A step is what changed between two of the window's
    // boundaries: before and after each command, at each left press, after a press that placed a
    // point and after a drag's release. What changed since the last one (typing in the count
    // box) becomes a step of its own before undo or redo acts, and a drag under way ends: undo
    // takes it back as a step, redo drops it, its point back where the press found it.
    void undo();
    void redo();
    // The window forgot its oldest steps for its memory budget: the model forgets as many.
    void forgetOldest(std::size_t count);
    std::size_t undoSteps() const { return applied; }
    std::size_t redoSteps() const { return changes.size() - applied; }
    // Where the two hold another editor state (controls, count text, counts, every point and knot
    // to the bit), in words; empty where they hold the same.
    std::string differenceFrom(const WorkflowModel& other) const;

    ControlStates controls;
    std::string countText;
    int pointCount = 0;
    int placedCount = 0;
    int knotCount = 0;
    int degree = 2;
    bool drawCurve = false;
    // Whether Degree OK or a refinement built the knots since the last Clear.
    bool knotsBuilt = false;
    // Refinement steps since Degree OK; a screen reader hears of them.
    int refinements = 0;
    int mouseButton = 0;
    bool dragging = false;
    int dragIndex = -1;
    // Where the last motion the canvas saw was, in client pixels.
    int mouseX = 0;
    int mouseY = 0;
    // Where the last press or motion that reached the canvas was.
    int lastPointerX = 0;
    int lastPointerY = 0;
    // The readout after the last motion the canvas saw; empty before the first.
    std::string readout;
    std::vector<ModelPoint> points;
    std::vector<float> knots;

private:
    // The state's single values; the points and knots are compared entry by entry.
    struct Scalars {
        ControlStates controls;
        std::string countText;
        int pointCount;
        int placedCount;
        int knotCount;
        int degree;
        bool drawCurve;
        bool knotsBuilt;
        int refinements;
    };
    struct Change {
        Scalars before;
        Scalars after;
        std::vector<std::pair<std::size_t, ModelPoint>> pointsBefore;
        std::vector<std::pair<std::size_t, ModelPoint>> pointsAfter;
        std::vector<std::pair<std::size_t, float>> knotsBefore;
        std::vector<std::pair<std::size_t, float>> knotsAfter;
    };
    Scalars scalars() const;
    void setScalars(const Scalars& values);
    // One of the window's boundaries: what changed since the last one becomes a step.
    void recordStep();
    void apply(const Change& change, bool forward);
    // Undo or redo: a drag under way ends, what changed since the last boundary is a step.
    void moveInHistory(bool forward);

    Scalars committed;
    std::vector<ModelPoint> committedPoints;
    std::vector<float> committedKnots;
    std::vector<Change> changes;
    std::size_t applied = 0;
};
