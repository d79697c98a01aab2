#pragma once

// Keys can come faster than the canvas draws (a held arrow key, a burst of undo and redo): each
// then applies its change at once, and the drawing waits until the input already queued is taken
// in, so that the window draws once for all of it instead of falling ever further behind.
// Plain C++: the canvas passes in how to draw, whether more input waits, and how to run work once
// that input is handled.

#include <functional>

class CoalescedDraw {
public:
    CoalescedDraw(std::function<void()> draw, std::function<bool()> inputWaiting,
                  std::function<void(std::function<void()>)> afterInput);

    // The state changed: draws now, or once the input waiting is handled when there is some.
    void request();
    // A draw happened by other means: what was owed is drawn.
    void drawn() { owed = false; }
    bool pending() const { return owed; }

private:
    std::function<void()> draw;
    std::function<bool()> inputWaiting;
    std::function<void(std::function<void()>)> afterInput;
    bool owed = false;
    bool queued = false;
};
