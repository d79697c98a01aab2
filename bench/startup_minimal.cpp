// The least a program can do to show a GL canvas of the editor's size: one frame, one canvas with
// its own context, one clear.

#include <wx/glcanvas.h>

#include "FirstPaint.h"

namespace {

constexpr int CANVAS_SIDE = 577;

class MinimalCanvas : public wxGLCanvas {
public:
    explicit MinimalCanvas(wxWindow* parent)
        : wxGLCanvas(parent, wxID_ANY, nullptr, wxDefaultPosition,
                     wxSize(CANVAS_SIDE, CANVAS_SIDE)),
          context(this) {
        Bind(wxEVT_PAINT, &MinimalCanvas::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        SetCurrent(context);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers();
    }

    wxGLContext context;
};

class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        FirstPaintWatch::mark("init");
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "minimal");
        MinimalCanvas* canvas = new MinimalCanvas(frame);
        frame->SetClientSize(CANVAS_SIDE, CANVAS_SIDE);
        FirstPaintWatch::mark("built");
        FirstPaintWatch::watch(canvas, frame);
        frame->Show();
        FirstPaintWatch::mark("shown");
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(MinimalApp);
