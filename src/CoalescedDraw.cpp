/*
 * Draws at once when no input waits, and otherwise leaves one queued callback to draw for all
 * requests made before it runs.
 */
#include "CoalescedDraw.h"

#include <utility>

CoalescedDraw::CoalescedDraw(std::function<void()> drawNow, std::function<bool()> waiting,
                             std::function<void(std::function<void()>)> later)
    : draw(std::move(drawNow)), inputWaiting(std::move(waiting)), afterInput(std::move(later)) {}

void CoalescedDraw::request() {
    if (!inputWaiting()) {
        owed = false;
        draw();
        return;
    }
    owed = true;
    if (queued) return;
    queued = true;
    afterInput([this] {
        queued = false;
        // A draw made since the queuing has already settled the debt.
        if (!owed) return;
        owed = false;
        draw();
    });
}
