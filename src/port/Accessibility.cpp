// What a screen reader learns of the window over AT-SPI, through the ATK objects GTK 3 gives its
// widgets: the toolkit's own accessibility classes exist on Windows only (wxUSE_ACCESSIBILITY is
// off in Debian's GTK build), so names, descriptions, roles and relations are set here on GTK's.
//
// Seen with wxGTK 3.2.2 / GTK 3.24.38 and wxGTK 3.2.8 / GTK 3.24.49 alike: a button's name is its
// label and it has no description, a spin button has no name and no relation to the label beside
// it, and the canvas is a nameless panel. GTK's own labelled-by relations come only from a
// label's mnemonic widget (gtk/a11y/gtklabelaccessible.c, gtkwidgetaccessible.c), which the
// toolkit sets by sibling order, not by what the label names (src/gtk/window.cpp,
// RealizeTabOrder). No upstream report was found. Can go once the toolkit's wxAccessible reaches
// GTK (its documentation, https://docs.wxwidgets.org/3.2/classwx_accessible.html, names Windows
// only).

#include <atk/atk.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include "port/Port.h"

namespace {

AtkObject* accessibleOf(wxWindow* window) {
    GtkWidget* widget = window == nullptr ? nullptr : window->GetHandle();
    return widget == nullptr ? nullptr : gtk_widget_get_accessible(widget);
}

}  // namespace

namespace port {

void describeForScreenReader(wxWindow* control, const char* name, const char* description) {
    AtkObject* accessible = accessibleOf(control);
    if (accessible == nullptr) return;
    if (name != nullptr) atk_object_set_name(accessible, name);
    if (description != nullptr) atk_object_set_description(accessible, description);
}

void labelForScreenReader(wxWindow* control, wxWindow* label) {
    AtkObject* accessible = accessibleOf(control);
    AtkObject* caption = accessibleOf(label);
    if (accessible == nullptr || caption == nullptr) return;
    atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, caption);
    atk_object_add_relationship(caption, ATK_RELATION_LABEL_FOR, accessible);
}

void presentAsCanvas(wxWindow* canvas, const char* name) {
    AtkObject* accessible = accessibleOf(canvas);
    if (accessible == nullptr) return;
    atk_object_set_role(accessible, ATK_ROLE_CANVAS);
    atk_object_set_name(accessible, name);
}

}  // namespace port
