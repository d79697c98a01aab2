// Start-up on a desktop that may offer no X11, or name only other GDK backends; and the allocator's
// thresholds (at the end).
//
// Debian builds the toolkit's GL canvas for GLX only, and its patch force-x11-for-wxgl.patch
// limits GDK to X11 with gdk_set_allowed_backends before GTK starts (src/gtk/glcanvas.cpp; see
// https://trac.wxwidgets.org/ticket/17702 and https://bugs.debian.org/900678). A Wayland desktop
// still offers X11 through XWayland, but a GDK_BACKEND that names only other backends leaves GDK
// nothing to open (gdk/gdkdisplaymanager.c, gdk_display_manager_open_display), and the toolkit
// then stops with its own unhelpful message; with no DISPLAY at all it fails the same way. The
// patch is in Debian 12's wxGTK 3.2.2 and Debian 13's 3.2.8 alike, and GDK's check is unchanged
// from GTK 3.24.38 to 3.24.49. Can go once Debian ships a GL canvas that can draw on a Wayland
// surface (the toolkit's EGL canvas, chosen at run time upstream:
// https://github.com/wxWidgets/wxWidgets/issues/23833), and the backend is GDK's own choice.

#include <malloc.h>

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

// glibc's allocator gives freed memory back to the kernel: the top of its heap once more than the
// trim threshold lies free there, and a block above the mmap threshold as soon as it is freed, a
// threshold that rises with the blocks freed. GLU's tessellation allocates and frees thousands of
// blocks a frame, so each frame's memory went back and was faulted in again by the next: 800 minor
// faults a frame at 98 points, 5600 at 3074, and at 3074 points whether a process faulted or not
// depended on where its thresholds had risen to. Seen with glibc 2.36 (Debian 12); mallopt(3)
// documents the same thresholds for 2.41. Freed memory now stays in the heap up to 256 MiB, and
// only blocks of 32 MiB (the highest threshold glibc takes) and more are mapped on their own. Can
// go once GLU keeps its tessellation's buffers from frame to frame.
void port::keepFreedMemory() {
    constexpr int KEPT_FREE = 256 << 20;
    constexpr int MAPPED_FROM = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE);
    mallopt(M_MMAP_THRESHOLD, MAPPED_FROM);
}

// What keepFreedMemory keeps would stay with the program through a long session, as much as its
// busiest frames ever freed; once the canvas rests the free pages go back, and the next frame
// takes them in again once.
void port::returnFreedMemory() { malloc_trim(0); }
