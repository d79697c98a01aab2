// The editor as the program starts it, telling on its error output what the X server showed of
// the canvas right after the canvas's first paint: "first-paint PIXELS", the pixels of the canvas
// in its clear colour then (0 when the canvas was not on screen). The program runs on until it is
// closed, so that what stays on screen can be read as well.

#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/glcanvas.h>

#include <cstdio>

#include "MyGLCanvas.h"
#include "ProgramRun.h"
#include "tamvikFrm.h"

namespace {

// Pushed in front of the canvas, it sees the first paint through the canvas's own handler and
// reads the screen once that handler has swapped.
class FirstPaintProbe : public wxEvtHandler {
public:
    explicit FirstPaintProbe(wxGLCanvas* canvas) : canvas_(canvas) {}

    bool ProcessEvent(wxEvent& event) override {
        const bool handled = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT && !told_) {
            told_ = true;
            Display* display = wxGetX11Display();
            // Every image the swap sent is on the server once it has answered.
            XSync(display, False);
            const long pixels = clearColourPixels(display, canvas_->GetXWindow());
            std::fprintf(stderr, "first-paint %ld\n", pixels);
            std::fflush(stderr);
            // Done: the canvas goes on without the probe.
            wxGLCanvas* canvas = canvas_;
            wxTheApp->CallAfter([canvas] { canvas->PopEventHandler(true); });
        }
        return handled;
    }

private:
    wxGLCanvas* canvas_;
    bool told_ = false;
};

class FirstPaintProbeApp : public wxApp {
public:
    bool OnInit() override {
        tamvikFrm* frame =
            new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
        frame->glCanvas->PushEventHandler(new FirstPaintProbe(frame->glCanvas));
        SetTopWindow(frame);
        frame->Show();
        return true;
    }
    int OnExit() override { return 0; }
};

}  // namespace

wxIMPLEMENT_APP(FirstPaintProbeApp);
