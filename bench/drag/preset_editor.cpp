// The editor as the program starts it, but with a curve of N points already in place, as if the
// user had placed, confirmed and refined them: for curves that would take thousands of clicks.
// Built for the drag benchmark only; the drag on it is real input.
//
// Usage: preset_editor N

#include <cstdlib>

#include "../BenchSupport.h"
#include "port/Port.h"

class PresetEditorApp : public wxApp {
public:
    bool OnInit() override {
        if (argc != 2) return false;
        // As the program's own start does.
        port::keepFreedMemory();
        const int count = std::atoi(argv[1].utf8_str());
        tamvikFrm* frame =
            new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
        if (!showCurve(*frame->glCanvas, count)) return false;
        // The controls as Degree OK and the refinements leave them.
        frame->WxEdit_br_tocaka->Enable(false);
        frame->WxPanelCanvas->Enable(true);
        frame->WxButtonUnifRef->Enable(!refinementExhausted(frame->glCanvas->curve));
        SetTopWindow(frame);
        frame->Show();
        return true;
    }
    int OnExit() override { return 0; }
};

wxIMPLEMENT_APP(PresetEditorApp);
