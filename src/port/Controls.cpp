// The main window's controls under GTK 3.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38 (Adwaita), and checked against 3.2.8 and 3.24.49: each
// under its heading below, with where the toolkit's or GTK's source shows it and when it can go.

#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "port/Port.h"

namespace {

// The context-menu key (Shift+F10, Menu) on a text box. GTK's own menu pops up and then selects
// its first item (gtk/gtkentry.c, popup_targets_received). When the popup cannot grab pointer and
// keyboard, because another client holds a grab at that moment, the menu stays unmapped, but
// selecting its item still adds a toolkit grab for it (gtk/gtkmenushell.c): from then on every
// event goes to a menu nobody sees, the window no longer answers and a close request is dropped.
// The box's key opens the same commands here instead, and an item is selected only once the menu
// is on screen. A right click keeps GTK's menu, which selects nothing. The same in GTK 3.24.38
// and 3.24.49; no upstream report was found. Can go once GTK selects only in a menu that got its
// grab, or with GTK 4, whose text boxes show a popover instead.
struct EntryCommand {
    const char* label;  // GTK's own label, translated by GTK's catalogue
    void (*run)(GtkEntry*);
    bool (*offered)(GtkEntry*);
};

bool hasSelection(GtkEntry* e) {
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(e), nullptr, nullptr);
}
bool editable(GtkEntry* e) { return gtk_editable_get_editable(GTK_EDITABLE(e)); }

const EntryCommand ENTRY_COMMANDS[] = {
    {"Cu_t", [](GtkEntry* e) { g_signal_emit_by_name(e, "cut-clipboard"); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {"_Copy", [](GtkEntry* e) { g_signal_emit_by_name(e, "copy-clipboard"); }, hasSelection},
    {"_Paste", [](GtkEntry* e) { g_signal_emit_by_name(e, "paste-clipboard"); }, editable},
    {"_Delete", [](GtkEntry* e) { gtk_editable_delete_selection(GTK_EDITABLE(e)); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {nullptr, nullptr, nullptr},
    {"Select _All", [](GtkEntry* e) { gtk_editable_select_region(GTK_EDITABLE(e), 0, -1); },
     [](GtkEntry* e) { return gtk_entry_get_text_length(e) > 0; }},
};

const char* const ENTRY_MENU_KEY = "bspline-entry-menu";

void forgetEntryMenu(GtkWidget* entry, GtkMenu*) {
    g_object_set_data(G_OBJECT(entry), ENTRY_MENU_KEY, nullptr);
}

gboolean popUpEntryMenu(GtkWidget* widget, gpointer) {
    if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_sensitive(widget)) return TRUE;
    GtkEntry* entry = GTK_ENTRY(widget);
    // The last menu stays alive until the next one, as GTK keeps its own: an item is activated
    // after its menu has been deactivated.
    if (auto* old = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), ENTRY_MENU_KEY))) {
        gtk_widget_destroy(old);
    }
    GtkWidget* menu = gtk_menu_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(menu), GTK_STYLE_CLASS_CONTEXT_MENU);
    for (const EntryCommand& command : ENTRY_COMMANDS) {
        GtkWidget* item = command.label == nullptr
                              ? gtk_separator_menu_item_new()
                              : gtk_menu_item_new_with_mnemonic(g_dgettext("gtk30", command.label));
        if (command.label != nullptr) {
            gtk_widget_set_sensitive(item, command.offered(entry));
            g_signal_connect_swapped(item, "activate", G_CALLBACK(command.run), entry);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_menu_attach_to_widget(GTK_MENU(menu), widget, forgetEntryMenu);
    g_object_set_data(G_OBJECT(widget), ENTRY_MENU_KEY, menu);
    gtk_menu_popup_at_widget(GTK_MENU(menu), widget, GDK_GRAVITY_SOUTH_EAST, GDK_GRAVITY_NORTH_WEST,
                             nullptr);
    // A popup that got no grab shows nothing; the user may press the key again.
    if (gtk_widget_get_visible(menu)) gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), FALSE);
    return TRUE;
}

// The spin control. GTK 3's theme pads a spin button to about 116 x 34, more than the column has
// room for beside the degree OK button, and GTK 3.24.38 fails an assertion laying one out below
// its minimum (gtk/gtkboxgadget.c, gtk_box_gadget_distribute; as in
// https://github.com/wxWidgets/wxWidgets/issues/23499); 3.24.49 no longer asserts but clips the
// buttons. Slimmer padding brings the minimum under the requested size; the look stays the
// theme's. Can go with a layout that gives the control its theme's size.
class CompactSpinCtrl : public wxSpinCtrl {
public:
    CompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style, int min, int max, int initial,
                    const wxString& name)
        : wxSpinCtrl(parent, id, value, pos, size, style, min, max, initial, name) {
        GTKApplyCssStyle(
            "* { min-height: 0; } button { padding: 0 2px; } entry { padding: 0 4px; }");
        InvalidateBestSize();
    }

    // With larger text (a higher dpi or GDK_DPI_SCALE) even the slim control needs more than the
    // requested size for its font: it then takes what it needs, at the same position, instead of
    // being laid out below its minimum.
    bool SetFont(const wxFont& font) override {
        const bool changed = wxSpinCtrl::SetFont(font);
        InvalidateBestSize();
        wxSize size = GetSize();
        size.IncTo(GetBestSize());
        SetSize(size);
        return changed;
    }
};

// The coordinate readout. The toolkit's labels wrap: their measurement (src/gtk/stattext.cpp,
// wxStaticText::DoGetBestSize) turns wrapping off for it and on again after, whatever it was, and
// each switch throws the laid-out text away; the readout would be laid out three times per
// motion, and GTK would measure it again, wrapping, at its next frame. This label never wraps and
// is measured as it stands, so one layout of each text serves the measurement, GTK's own size
// request and the drawing alike. The same in 3.2.8 (its own measurement, from
// https://github.com/wxWidgets/wxWidgets/pull/24781, serves only hidden labels); no report of the
// cost was found. Can go once the toolkit leaves a label's wrapping as it was.
class OneLineLabel : public wxStaticText {
public:
    OneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxString& name)
        : wxStaticText(parent, id, label, pos, wxDefaultSize, 0, name) {
        gtk_label_set_line_wrap(GTK_LABEL(GetHandle()), FALSE);
    }

protected:
    wxSize DoGetBestSize() const override {
        wxSize size = wxControl::DoGetBestSize();
        // The toolkit's own allowance against GTK wrapping a text that just fits.
        size.IncBy(1, 0);
        CacheBestSize(size);
        return size;
    }
};

// A disabled text box or spin control keeps what it holds, whoever writes. GTK inserts a paste when
// the clipboard's owner answers, which may be after the box was disabled (gtk/gtkentry.c,
// paste_received, for Ctrl+V and the middle button alike), and AT-SPI's EditableText and Value
// write a widget whatever its sensitivity (gtk/a11y/gtkentryaccessible.c, set_text_contents and
// insert_text; gtk/a11y/gtkspinbuttonaccessible.c, set_current_value). Every such write passes the
// entry's insert-text and delete-text signals, stopped here while the widget is insensitive; a
// spin's value set through its adjustment is taken back to the last one it had while sensitive.
// The same in 3.24.38 and 3.24.49; no upstream report was found. Can go once GTK refuses writes to
// an insensitive entry.
void refuseInsertWhileDisabled(GtkEditable* editable, gchar*, gint, gpointer, gpointer) {
    if (!gtk_widget_is_sensitive(GTK_WIDGET(editable))) {
        g_signal_stop_emission_by_name(editable, "insert-text");
    }
}

void refuseDeleteWhileDisabled(GtkEditable* editable, gint, gint, gpointer) {
    if (!gtk_widget_is_sensitive(GTK_WIDGET(editable))) {
        g_signal_stop_emission_by_name(editable, "delete-text");
    }
}

const char* const ALLOWED_VALUE_KEY = "bspline-allowed-value";

void keepValueWhileDisabled(GtkSpinButton* spin, gpointer) {
    auto* allowed = static_cast<double*>(g_object_get_data(G_OBJECT(spin), ALLOWED_VALUE_KEY));
    const double value = gtk_spin_button_get_value(spin);
    if (gtk_widget_is_sensitive(GTK_WIDGET(spin))) {
        *allowed = value;
    } else if (value != *allowed) {
        // Emits value-changed once more, with the value it had, which this leaves alone.
        gtk_spin_button_set_value(spin, *allowed);
    }
}

}  // namespace

void port::refuseWritesWhileDisabled(wxWindow* control) {
    GtkWidget* widget = control->GetHandle();
    g_signal_connect(widget, "insert-text", G_CALLBACK(refuseInsertWhileDisabled), nullptr);
    g_signal_connect(widget, "delete-text", G_CALLBACK(refuseDeleteWhileDisabled), nullptr);
    if (GTK_IS_SPIN_BUTTON(widget)) {
        auto* allowed = g_new(double, 1);
        *allowed = gtk_spin_button_get_value(GTK_SPIN_BUTTON(widget));
        g_object_set_data_full(G_OBJECT(widget), ALLOWED_VALUE_KEY, allowed, g_free);
        g_signal_connect(widget, "value-changed", G_CALLBACK(keepValueWhileDisabled), nullptr);
    }
}

void port::guardContextMenuKey(wxWindow* box) {
    g_signal_connect(box->GetHandle(), "popup-menu", G_CALLBACK(popUpEntryMenu), nullptr);
}

// A toolkit grab blocks input and close requests for every window of its window group, and all
// windows share one group unless given their own (gtk/gtkwindowgroup.c). The frame's dialogs and
// the menus it shows join its group as windows transient for it and keep their modality, while a
// grab stuck on a window that was never shown for the frame (a popup that failed, say) can no
// longer freeze it or swallow the request to close it (gtk/gtkmain.c, gtk_main_do_event, the same
// in 3.24.38 and 3.24.49; no upstream report was found). Can go with the context-menu key's menu
// above, if no other popup can fail to show.
void port::giveOwnWindowGroup(wxWindow* frame) {
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(frame->GetHandle()));
    g_object_unref(group);
}

// Every control has a fixed place in the panel, so a change of a control's size (the readout's,
// with every pointer motion) is the panel's business alone. GTK would otherwise lay the whole
// window out again for it (gtk/gtkcontainer.c, the toplevel's idle resize), up to 60 times a
// second during a drag, asking the X server where the window and its monitor are each time. The
// resize mode is deprecated but still honoured in GTK 3.24.38 and 3.24.49 alike; no upstream
// report was found; can go with it, in GTK 4.
void port::keepResizesInPanel(wxWindow* panel) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_resize_mode(GTK_CONTAINER(panel->GetHandle()), GTK_RESIZE_QUEUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

wxStaticText* port::newOneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label,
                                    const wxPoint& pos, const wxString& name) {
    return new OneLineLabel(parent, id, label, pos, name);
}

wxSpinCtrl* port::newCompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                     const wxPoint& pos, const wxSize& size, long style, int min,
                                     int max, int initial, const wxString& name) {
    return new CompactSpinCtrl(parent, id, value, pos, size, style, min, max, initial, name);
}
