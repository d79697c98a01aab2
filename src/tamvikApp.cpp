#include "tamvikApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tamvikFrm.h"

wxIMPLEMENT_APP_NO_MAIN(tamvikFrmApp);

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

// The GL canvas works through GLX only, so the toolkit limits GDK to X11; a Wayland desktop still
// offers X11 through XWayland. A GDK_BACKEND that names only other backends would leave GDK
// nothing to open, so X11 replaces it before the toolkit starts.
int main(int argc, char** argv) {
    const char* backends = std::getenv("GDK_BACKEND");
    if (backends != nullptr && !allowsX11(backends)) setenv("GDK_BACKEND", "x11", 1);

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr,
                     "bspline-refine: needs an X11 display (an X server or XWayland), but DISPLAY "
                     "is not set\n");
        return 1;
    }
    return wxEntry(argc, argv);
}

bool tamvikFrmApp::OnInit() {
    tamvikFrm* frame =
        new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int tamvikFrmApp::OnExit() { return 0; }
