// The keyboard under GTK 3 and X11.
//
// Seen with wxGTK 3.2.2 and GTK 3.24.38, and checked against 3.2.8 and 3.24.49.

#include <X11/extensions/XKB.h>
#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/window.h>

#include "port/Port.h"

namespace {

char latinLetter(guint keyval) {
    const guint lower = gdk_keyval_to_lower(keyval);
    return lower >= GDK_KEY_a && lower <= GDK_KEY_z ? static_cast<char>('a' + (lower - GDK_KEY_a))
                                                    : 0;
}

}  // namespace

// The toolkit's key events carry the keysym of the active layout group: with a Cyrillic or Greek
// group active, Ctrl and the Z key arrive as Ctrl+Cyrillic ze or Ctrl+Greek zeta, and a shortcut
// matched by its letter never fires. GTK's own accelerators match a binding's keysym in the other
// groups of the pressed hardware key as well (gtk/gtkkeyhash.c, through
// gdk_keymap_translate_keyboard_state), and so do the desktop's programs; the toolkit passes the
// hardware key code on as the event's raw flags (src/gtk/window.cpp, wxFillOtherKeyEventFields).
// The same in wxGTK 3.2.8; can go once the toolkit matches accelerators by the hardware key too.
char port::latinLetterOf(const wxKeyEvent& event) {
    if (const char letter = latinLetter(event.GetRawKeyCode())) return letter;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        guint keyval = 0;
        if (gdk_keymap_translate_keyboard_state(keymap, event.GetRawKeyFlags(),
                                                static_cast<GdkModifierType>(0), group, &keyval,
                                                nullptr, nullptr, nullptr)) {
            if (const char letter = latinLetter(keyval)) return letter;
        }
    }
    return 0;
}

// An input method's composition under way in a text box (GTK's own Ctrl+Shift+U and hex digits,
// or a system input method) is a preedit, not yet the box's text. Undo put the box's old text back
// with the composition still open, and GTK's input method then committed it into that text (the
// Ctrl+Shift+U 3 7 of "12" gave "7"), as new typing that dropped the redo. Reset before, the
// composition is dropped as Escape would drop it (gtk/gtkimcontextsimple.c, reset), and the box
// holds what was typed. Seen in 3.24.38; no upstream report was found.
void port::dropComposition(wxWindow* focus) {
    GtkWidget* widget = focus != nullptr ? focus->GetHandle() : nullptr;
    if (widget != nullptr && GTK_IS_ENTRY(widget)) gtk_entry_reset_im_context(GTK_ENTRY(widget));
}
