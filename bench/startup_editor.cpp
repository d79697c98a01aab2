// The editor as the program starts it, with the first paint of its canvas reported.

#include "FirstPaint.h"
#include "MyGLCanvas.h"
#include "tamvikFrm.h"

class StartupEditorApp : public wxApp {
public:
    bool OnInit() override {
        FirstPaintWatch::mark("init");
        tamvikFrm* frame =
            new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
        FirstPaintWatch::mark("built");
        FirstPaintWatch::watch(frame->glCanvas, frame);
        SetTopWindow(frame);
        frame->Show();
        FirstPaintWatch::mark("shown");
        return true;
    }
    int OnExit() override { return 0; }
};

wxIMPLEMENT_APP(StartupEditorApp);
