#pragma once

// What the canvas does with the mouse and the keys, in plain C++: no toolkit or GL header, so its
// transitions are tested without a display. The canvas translates the toolkit's events into the
// inputs below and carries out what the machine asks of its host: the edit boundaries, the
// redraws, the readout.
//
// The machine works on the canvas's own members (the curve, the scene's turn, the press and
// pointer positions, the button, the drag), which the rest of the program reads by name; it is
// handed them once. Of its own it keeps the keyboard's cursor and whether the keys picked the
// point being dragged.

#include "View.h"

class BSplineCurve;

class CanvasInput {
public:
    // The canvas's members the machine reads and writes.
    struct Members {
        BSplineCurve& curve;
        float& rotX;
        float& rotY;
        int& pressX;
        int& pressY;
        int& mouseX;
        int& mouseY;
        int& mouseButton;
        bool& dragging;
        int& dragIndex;
        Zoom& zoom;
    };

    // What the machine asks of the canvas.
    class Host {
    public:
        // The canvas's size now, and where the plane lies on it: at the members' zoom.
        virtual View view() const = 0;
        // Whether a right drag turns the scene.
        virtual bool rotationOn() const = 0;
        // The edits between two boundaries are one step of the history.
        virtual void editBoundary() = 0;
        virtual void redraw() = 0;
        // The pointer's position in the plane, for the readout.
        virtual void showPointer(PlanePoint at) = 0;
        // The last of the points asked for is placed.
        virtual void pointsPlaced() = 0;

    protected:
        ~Host() = default;
    };

    enum class Button { LEFT, RIGHT, MIDDLE };
    enum class Key {
        LEFT,
        RIGHT,
        UP,
        DOWN,
        PRESS,
        DROP,
        // The view: a notch in or out around the cursor, the whole square, a tenth of the side.
        ZOOM_IN,
        ZOOM_OUT,
        WHOLE_VIEW,
        PAN_LEFT,
        PAN_RIGHT,
        PAN_UP,
        PAN_DOWN,
    };

    // Where the input stands, read from the members.
    enum class State {
        // No button held, nothing picked.
        NOTHING_PRESSED,
        // The left button held with no point picked: the press placed a point, or found none.
        PLACING,
        // A point picked by a left press follows the pointer.
        DRAGGING,
        // A point picked by the keys follows the keyboard's cursor.
        KEY_MOVING,
        // The right button held: the hidden rotation.
        ROTATING,
        // The middle button held: the plane's point it was pressed on follows the pointer.
        PANNING,
    };

    CanvasInput(Members members, Host& host);

    State state() const;

    void press(Button button, int x, int y);
    void release(Button button, int x, int y);
    // A pointer motion to (x, y); held: a button is down.
    void motion(int x, int y, bool held);
    // The wheel turned at (x, y) by rotation, positive away from the user (in), of which delta
    // make a notch: a touchpad's smooth scrolling sends parts of a notch, which add up.
    void wheel(int rotation, int delta, int x, int y);
    // Shows the whole square again, forgetting any part of a notch and any pan under way.
    void showWhole();
    // Arrows move the cursor, by step pixels; PRESS (Space, Return) presses there as the left
    // button would, or drops a point the keys picked, as DROP (Escape) does. Returns whether the
    // key was the canvas's.
    bool key(Key key, int step = 1);
    void focusGained();
    // Returns whether it redrew.
    bool focusLost();
    // Ends a drag under way, the mouse's or the keyboard's, without a boundary: undo and redo bring
    // the point where they say.
    void cancel();

    // The keyboard's cursor in client pixels (-1 until first used), whether it is drawn, and
    // whether the keys picked the point being dragged.
    int cursorColumn() const { return cursorX; }
    int cursorRow() const { return cursorY; }
    bool cursorShown() const { return cursorVisible; }
    bool keyboardPicked() const { return keyboardPick; }

private:
    void pressAt(int x, int y);
    void follow(int x, int y, bool held);
    // The end of a drag or a press: the button up, nothing picked; a drag is a step.
    void finishPress();
    void placeCursorIfUnset(const View& view);
    void moveCursor(int dx, int dy);
    void pressAtCursor();
    void dropKeyboardPick();
    // The mouse takes over from the keyboard: what it picked is dropped, and its cursor goes to
    // the pointer, hidden under it until the next key. Returns whether the cursor was shown.
    bool mouseTakesOver(int x, int y);
    // The zoom of a view changed by one of its moves, if it did, redrawn with the readout and any
    // dragged point under client pixel (x, y).
    void zoomTo(const View& changed, int x, int y);
    void zoomAtCursor(int notches);
    void panByKeys(double sidesRight, double sidesUp);

    Members m;
    Host& host;

    int cursorX = -1;
    int cursorY = -1;
    bool cursorVisible = false;
    bool keyboardPick = false;

    // Where the last press or motion the canvas saw was: a left release elsewhere means the
    // toolkit lost a motion on the way.
    int lastPointerX = 0;
    int lastPointerY = 0;

    // Wheel rotation short of a whole notch.
    int wheelRest = 0;
    // A middle drag under way, and the plane's point it holds under the pointer.
    bool panning = false;
    PlanePoint panAnchor = {0, 0};
};
