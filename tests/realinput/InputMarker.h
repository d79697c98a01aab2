#pragma once

// Proof that the toolkit has handled the real input sent so far. After the input, the input's own
// connection changes a property of the frame's window; the server queues that change behind
// every event the input caused, and the toolkit hands its events on in the order they came. So
// once the frame has seen the change, every handler of the input before it has run, and a test
// may assert that the input changed nothing. A fixed wait would only make that likely.

#include <wx/toplevel.h>

#include "RealInput.h"

class InputMarker {
public:
    InputMarker(RealInput& input, wxTopLevelWindow* frame);
    ~InputMarker();
    InputMarker(const InputMarker&) = delete;
    InputMarker& operator=(const InputMarker&) = delete;

    // Marks the end of the input sent so far.
    void mark();
    // Whether the toolkit has handled every mark so far, and so all the input before them.
    bool handled() const { return seen >= sent; }
    // Marks the end of the input so far and lets the toolkit run until it has handled it; false
    // when it has not within timeoutMs.
    bool waitUntilHandled(int timeoutMs = 5000);

private:
    RealInput& input;
    wxTopLevelWindow* frame;
    unsigned long window = 0;
    unsigned long handler = 0;
    long sent = 0;
    long seen = 0;
};
