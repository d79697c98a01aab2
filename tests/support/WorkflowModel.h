#pragma once

// A small model of the editing workflow, written from the stage table and the handlers' lists
// of switched controls, against which a session on the real window is compared. It shares no
// code with the program: only the capacities.

#include <string>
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

    ControlStates controls;
    std::string countText;
    int pointCount = 0;
    int placedCount = 0;
    int knotCount = 0;
    int degree = 2;
    bool drawCurve = false;
    // Whether Degree OK or a refinement built the knots since the last Clear.
    bool knotsBuilt = false;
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
};
