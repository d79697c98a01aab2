/*
 * Turns mouse, wheel and key input into edits of the curve, turns of the scene and changes of the
 * zoom. Left presses and keyboard presses share pressAt, which places the next point or starts a
 * drag; mouse motion, cursor moves, and zooming or panning by wheel and keys share follow, which
 * moves the dragged point and updates the readout. Button, drag and zoom live in the canvas's
 * members, so a new zoom must be stored there before host.view() can reflect it. Edit boundaries
 * around a placement and after a drag make each its own history step.
 */
#include "CanvasInput.h"

#include <algorithm>

#include "BSplineCurve.h"

// Members holds references, so copying it still aliases the canvas's variables; they and the host
// must outlive this object.
CanvasInput::CanvasInput(Members members, Host& canvas) : m(members), host(canvas) {}

CanvasInput::State CanvasInput::state() const {
    // Tested first because a keyboard pick also leaves mouseButton at 1 with dragging set, which
    // would otherwise read as DRAGGING.
    if (keyboardPick && m.dragging) return State::KEY_MOVING;
    if (panning) return State::PANNING;
    if (m.mouseButton == 2) return State::ROTATING;
    if (m.mouseButton == 1) return m.dragging ? State::DRAGGING : State::PLACING;
    return State::NOTHING_PRESSED;
}

void CanvasInput::press(Button button, int x, int y) {
    if (button == Button::MIDDLE) {
        const View view = host.view();
        if (view.empty()) return;
        panning = true;
        // The anchor is kept in plane coordinates, so each motion pans to an absolute goal and no
        // rounding error builds up from pixel steps.
        panAnchor = view.toPlane(x, y);
        return;
    }
    if (button == Button::RIGHT) {
        m.mouseButton = 2;
        m.pressX = x;
        m.pressY = y;
        lastPointerX = x;
        lastPointerY = y;
        return;
    }
    // Must come before pressAt: dropping a keyboard pick runs finishPress, which would clear the
    // button and drag that pressAt sets.
    const bool wasShown = mouseTakesOver(x, y);
    const int placed = m.curve.placedCount;
    pressAt(x, y);
    // Placing a point has already redrawn. Otherwise a redraw is needed just to take the keyboard
    // cursor off the screen.
    if (wasShown && placed == m.curve.placedCount) host.redraw();
}

void CanvasInput::release(Button button, int x, int y) {
    if (button == Button::MIDDLE) {
        panning = false;
        return;
    }
    if (button == Button::RIGHT) {
        m.mouseButton = 0;
        return;
    }
    // A release away from the last press or motion means the toolkit never delivered the motion
    // that brought the pointer there; the release stands in for it, so that the dragged point
    // ends under the pointer: one move and one redraw, as that motion would have made.
    if (m.mouseButton == 1 && m.dragging && (x != lastPointerX || y != lastPointerY)) {
        follow(x, y, true);
    }
    finishPress();
}

void CanvasInput::motion(int x, int y, bool held) {
    const bool wasShown = mouseTakesOver(x, y);
    // With no button down the middle release never came: the pan is over.
    if (panning && !held) panning = false;
    if (panning) {
        View view = host.view();
        // The zoom is stored before follow runs, since follow asks the host for a fresh view;
        // follow also does the redraw, as a button is held.
        if (view.panTo(panAnchor, x, y)) m.zoom = view.zoom();
    }
    follow(x, y, held);
    if (wasShown && !held) host.redraw();
}

void CanvasInput::wheel(int rotation, int delta, int x, int y) {
    if (delta <= 0) return;
    mouseTakesOver(x, y);
    wheelRest += rotation;
    // Division truncates toward zero, so both directions work alike: with delta 120, three turns
    // of 50 add up to 150, giving one notch and a rest of 30; three of -50 give -1 and -30.
    const int notches = wheelRest / delta;
    wheelRest -= notches * delta;
    View view = host.view();
    if (notches != 0 && view.zoomAround(notches, x, y)) zoomTo(view, x, y);
}

void CanvasInput::showWhole() {
    wheelRest = 0;
    panning = false;
    View view = host.view();
    if (view.showWhole()) {
        m.zoom = view.zoom();
        host.redraw();
    }
}

void CanvasInput::zoomTo(const View& changed, int x, int y) {
    m.zoom = changed.zoom();
    // A point being dragged stays under the pointer or the cursor, as the next motion would put it.
    const bool moving = m.mouseButton == 1 && m.dragging;
    // With moving true, follow redraws by itself, so the line below covers just the other case.
    follow(x, y, moving);
    if (!moving) host.redraw();
}

void CanvasInput::zoomAtCursor(int notches) {
    View view = host.view();
    placeCursorIfUnset(view);
    cursorVisible = true;
    // The result is ignored: even if the zoom stays the same, the cursor may have just become
    // visible and needs the redraw in zoomTo.
    view.zoomAround(notches, cursorX, cursorY);
    zoomTo(view, cursorX, cursorY);
}

void CanvasInput::panByKeys(double sidesRight, double sidesUp) {
    View view = host.view();
    placeCursorIfUnset(view);
    cursorVisible = true;
    view.panBy(sidesRight, sidesUp);
    // The cursor keeps its pixel while the plane shifts beneath it, so a point picked by the keys
    // is carried along in the plane.
    zoomTo(view, cursorX, cursorY);
}

bool CanvasInput::key(Key key, int step) {
    switch (key) {
        case Key::LEFT:
            moveCursor(-step, 0);
            return true;
        case Key::RIGHT:
            moveCursor(step, 0);
            return true;
        case Key::UP:
            // Pixel rows grow downward, so up is negative here, whereas panByKeys takes up as
            // positive.
            moveCursor(0, -step);
            return true;
        case Key::DOWN:
            moveCursor(0, step);
            return true;
        case Key::PRESS:
            if (keyboardPick) {
                dropKeyboardPick();
            } else {
                pressAtCursor();
            }
            return true;
        case Key::DROP:
            // With nothing picked the key is not claimed, which leaves the caller free to use it
            // otherwise.
            if (!keyboardPick) return false;
            dropKeyboardPick();
            return true;
        case Key::ZOOM_IN:
            zoomAtCursor(1);
            return true;
        case Key::ZOOM_OUT:
            zoomAtCursor(-1);
            return true;
        case Key::WHOLE_VIEW: {
            View view = host.view();
            placeCursorIfUnset(view);
            cursorVisible = true;
            // This is the view's own showWhole, not the method above, so a partial wheel notch and
            // a middle drag are left alone.
            view.showWhole();
            zoomTo(view, cursorX, cursorY);
            return true;
        }
        case Key::PAN_LEFT:
            panByKeys(-PAN_KEY_FRACTION, 0);
            return true;
        case Key::PAN_RIGHT:
            panByKeys(PAN_KEY_FRACTION, 0);
            return true;
        case Key::PAN_UP:
            panByKeys(0, PAN_KEY_FRACTION);
            return true;
        case Key::PAN_DOWN:
            panByKeys(0, -PAN_KEY_FRACTION);
            return true;
    }
    return false;
}

void CanvasInput::focusGained() {
    placeCursorIfUnset(host.view());
    cursorVisible = true;
}

bool CanvasInput::focusLost() {
    // The keyboard's pick ends where the keys no longer come.
    if (!keyboardPick) return false;
    dropKeyboardPick();
    return true;
}

void CanvasInput::cancel() {
    // A keyboard pick holds mouseButton at 1 with no release to come, so it is cleared here. In a
    // mouse drag the button is still down and its release will clear it.
    if (keyboardPick) m.mouseButton = 0;
    keyboardPick = false;
    m.dragging = false;
    m.dragIndex = -1;
}

void CanvasInput::pressAt(int x, int y) {
    const View view = host.view();
    m.mouseButton = 1;
    m.pressX = x;
    m.pressY = y;
    lastPointerX = x;
    lastPointerY = y;
    if (view.empty()) return;
    // What changed before this press is not part of what it starts.
    host.editBoundary();

    BSplineCurve& curve = m.curve;
    const PlanePoint at = view.toPlane(x, y);
    if (curve.placedCount < curve.pointCount) {
        if (curve.placedCount >= MAX_POINTS) return;
        curve.ctrlPoints[curve.placedCount] = {static_cast<float>(at.x), static_cast<float>(at.y),
                                               0.0f};
        ++curve.placedCount;
        host.redraw();
        // The host is told before the closing boundary, so any edits it makes in response join the
        // last point's history step.
        if (curve.placedCount == curve.pointCount) host.pointsPlaced();
        host.editBoundary();
        return;
    }

    if (curve.pointCount <= 0) return;
    const int hit = pickPoint(at.x, at.y, curve.ctrlPoints, std::min(curve.pointCount, MAX_POINTS),
                              view.pickTolerance());
    if (hit >= 0) {
        m.dragging = true;
        m.dragIndex = hit;
    }
}

void CanvasInput::finishPress() {
    // Remembered before the flags are cleared, so that the host finds the drag already over when
    // the boundary is asked for. A placed point had its boundary in pressAt.
    const bool dragged = m.dragging;
    m.mouseButton = 0;
    m.dragging = false;
    m.dragIndex = -1;
    if (dragged) host.editBoundary();
}

void CanvasInput::follow(int x, int y, bool held) {
    const View view = host.view();
    if (held) {
        m.mouseX = x;
        m.mouseY = y;
        if (m.mouseButton == 2 && host.rotationOn()) {
            // Vertical travel turns about x and horizontal about y. The press position then moves
            // up to the pointer, or the same travel would count again: from pressY 100 to 110 adds
            // 5 degrees, and the next motion is measured from 110.
            m.rotX = static_cast<float>(m.rotX + ROTATION_RATE * (m.mouseY - m.pressY));
            m.rotY = static_cast<float>(m.rotY + ROTATION_RATE * (m.mouseX - m.pressX));
            m.pressX = m.mouseX;
            m.pressY = m.mouseY;
        } else if (m.mouseButton == 1 && m.dragging && !view.empty() && m.dragIndex >= 0 &&
                   m.dragIndex < std::min(m.curve.placedCount, MAX_POINTS)) {
            const PlanePoint at = view.toPlane(m.mouseX, m.mouseY);
            m.curve.ctrlPoints[m.dragIndex].x = static_cast<float>(at.x);
            m.curve.ctrlPoints[m.dragIndex].y = static_cast<float>(at.y);
        }
        host.redraw();
    }
    m.mouseX = x;
    m.mouseY = y;
    lastPointerX = x;
    lastPointerY = y;
    if (!view.empty()) host.showPointer(view.toPlane(m.mouseX, m.mouseY));
}

bool CanvasInput::mouseTakesOver(int x, int y) {
    if (keyboardPick) dropKeyboardPick();
    cursorX = x;
    cursorY = y;
    const bool wasShown = cursorVisible;
    cursorVisible = false;
    return wasShown;
}

void CanvasInput::placeCursorIfUnset(const View& view) {
    if (cursorX >= 0 && cursorY >= 0) return;
    cursorX = view.width() / 2;
    cursorY = view.height() / 2;
}

void CanvasInput::moveCursor(int dx, int dy) {
    const View view = host.view();
    placeCursorIfUnset(view);
    if (view.empty()) return;
    // std::clamp requires its upper bound not to be below the lower one, which a width of 0 would
    // break; hence the return on an empty view first.
    cursorX = std::clamp(cursorX + dx, 0, view.width() - 1);
    cursorY = std::clamp(cursorY + dy, 0, view.height() - 1);
    cursorVisible = true;
    // A picked point follows the cursor as it follows the pointer in a drag, redrawn each move.
    const bool moving = keyboardPick && m.dragging;
    follow(cursorX, cursorY, moving);
    if (!moving) host.redraw();
}

void CanvasInput::pressAtCursor() {
    placeCursorIfUnset(host.view());
    cursorVisible = true;
    pressAt(cursorX, cursorY);
    // pressAt reports a hit through m.dragging. The button is then left at 1 on purpose, because
    // follow moves a point only in that state.
    if (m.dragging) {
        // Picked: the arrows move it until PRESS or DROP drops it.
        keyboardPick = true;
        host.redraw();
        return;
    }
    // A point placed, or nothing under the cursor: released at once, as a click.
    const bool held = m.mouseButton == 1;
    m.mouseButton = 0;
    m.dragIndex = -1;
    if (held) host.redraw();
}

void CanvasInput::dropKeyboardPick() {
    // Cleared before finishPress, so that state() no longer says KEY_MOVING when the host handles
    // the boundary. The point stays where the cursor last took it; dropping does not restore its
    // old place.
    keyboardPick = false;
    finishPress();
    host.redraw();
}
