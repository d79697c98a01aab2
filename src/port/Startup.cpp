// Start-up on a desktop that may offer no X11, or name only other GDK backends.
//
// The toolkit's GL canvas works through GLX only, so wxGTK 3.2's GL library (seen on 3.2.2,
// src/gtk/glcanvas.cpp) limits GDK to X11 with gdk_set_allowed_backends before GTK starts. A
// Wayland desktop still offers X11 through XWayland, but a GDK_BACKEND that names only other
// backends leaves GDK nothing to open, and the toolkit then stops with its own unhelpful message;
// with no DISPLAY at all it fails the same way. Can go once the canvas draws on a Wayland
// surface of its own (the toolkit's EGL canvas), and the backend is then GDK's own choice.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/Port.h"

namespace {

// Whether a GDK_BACKEND value lets GDK pick X11: a comma-separated list of backend names, in
// which "*" stands for any.
bool allowsX11(const char* backends) {
    const char* name = backends;
    while (true) {
        const char* end = std::strchr(name, ',');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - name) : std::strlen(name);
        if ((length == 3 && std::strncmp(name, "x11", 3) == 0) || (length == 1 && name[0] == '*')) {
            return true;
        }
        if (end == nullptr) return false;
        name = end + 1;
    }
}

}  // namespace

bool port::prepareDisplay() {
    const char* backends = std::getenv("GDK_BACKEND");
    if (backends != nullptr && !allowsX11(backends)) setenv("GDK_BACKEND", "x11", 1);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr,
                     "bspline-refine: needs an X11 display (an X server or XWayland), but DISPLAY "
                     "is not set\n");
        return false;
    }
    return true;
}
