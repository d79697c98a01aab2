// The editor's window as the program opens it, reporting where everything lies once a window
// manager has framed it: when asked to close, it writes to the file named by LAYOUT_REPORT the
// client window's size, the box of every shown control and of the canvas, and the extents of the
// text each label and button draws, from GTK's own layouts, all in client-window pixels.
//
//   window W H
//   box NAME X Y W H
//   text NAME LEFT TOP RIGHT BOTTOM        (a label's or a button's drawn text)
//   line NAME HEIGHT                       (a text box's line of text)
//
// The readout shows its widest text, that of a point near the canvas's lower left corner.

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <cstdio>
#include <cstdlib>

#include "BSplineCurve.h"
#include "MyGLCanvas.h"
#include "tamvikFrm.h"

namespace {

GtkWidget* widgetOf(wxWindow* window) { return static_cast<GtkWidget*>(window->GetHandle()); }

// Where a point of widget lies in the toplevel's client window.
bool toClient(GtkWidget* widget, int x, int y, int* cx, int* cy) {
    return gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), x, y, cx, cy);
}

void writeBox(FILE* out, const char* name, GtkWidget* widget) {
    int x = 0, y = 0;
    if (!toClient(widget, 0, 0, &x, &y)) return;
    std::fprintf(out, "box %s %d %d %d %d\n", name, x, y, gtk_widget_get_allocated_width(widget),
                 gtk_widget_get_allocated_height(widget));
}

// The logical extents of a label's text as GTK lays it out and draws it.
void writeText(FILE* out, const char* name, GtkLabel* label) {
    PangoLayout* layout = gtk_label_get_layout(label);
    int offsetX = 0, offsetY = 0;  // in the label's window: the widget's own, or its parent's
    gtk_label_get_layout_offsets(label, &offsetX, &offsetY);
    GtkWidget* widget = GTK_WIDGET(label);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (!gtk_widget_get_has_window(widget)) {
        offsetX -= allocation.x;
        offsetY -= allocation.y;
    }
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    int left = 0, top = 0, right = 0, bottom = 0;
    toClient(widget, offsetX + logical.x, offsetY + logical.y, &left, &top);
    toClient(widget, offsetX + logical.x + logical.width, offsetY + logical.y + logical.height,
             &right, &bottom);
    std::fprintf(out, "text %s %d %d %d %d\n", name, left, top, right, bottom);
}

GtkLabel* buttonLabel(wxWindow* button) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widgetOf(button)));
    return GTK_IS_LABEL(child) ? GTK_LABEL(child) : nullptr;
}

void writeLine(FILE* out, const char* name, GtkEntry* entry) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(gtk_entry_get_layout(entry), nullptr, &logical);
    std::fprintf(out, "line %s %d\n", name, logical.height);
}

void writeReport(tamvikFrm* frame, const char* path) {
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) return;
    GtkWidget* toplevel = widgetOf(frame);
    GdkWindow* client = gtk_widget_get_window(toplevel);
    std::fprintf(out, "window %d %d\n", gdk_window_get_width(client),
                 gdk_window_get_height(client));
    writeBox(out, "MenuBar", widgetOf(frame->WxMenuBar));
    writeBox(out, "GLCanvas", widgetOf(frame->glCanvas));
    for (wxWindow* child : frame->WxPanelControls->GetChildren()) {
        if (!child->IsShown()) continue;
        const wxString name =
            child == frame->WxPanelCanvas ? wxString("WxPanelCanvas") : child->GetName();
        const wxScopedCharBuffer n = name.utf8_str();
        writeBox(out, n, widgetOf(child));
        GtkWidget* widget = widgetOf(child);
        if (GTK_IS_LABEL(widget)) writeText(out, n, GTK_LABEL(widget));
        if (GTK_IS_BUTTON(widget) && buttonLabel(child) != nullptr) {
            writeText(out, n, buttonLabel(child));
        }
        if (GTK_IS_ENTRY(widget)) writeLine(out, n, GTK_ENTRY(widget));
    }
    std::fclose(out);
}

class LayoutReportApp : public wxApp {
public:
    bool OnInit() override {
        tamvikFrm* frame =
            new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
        char widest[64];
        formatCoordinates(widest, sizeof widest, -0.996534, -0.996534);
        frame->testLabel->SetLabel(widest);
        const char* path = std::getenv("LAYOUT_REPORT");
        frame->Bind(wxEVT_CLOSE_WINDOW, [frame, path](wxCloseEvent& event) {
            if (path != nullptr) writeReport(frame, path);
            event.Skip();
        });
        SetTopWindow(frame);
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(LayoutReportApp);
