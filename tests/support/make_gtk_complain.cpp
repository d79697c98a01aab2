// Makes the toolkit complain for real, without a display: GTK's and GDK's criticals and warnings
// and GLib's, as their own checks write them to the error output, among lines that are no
// complaint. The test of the harness's complaint filter reads what this writes.
//
// Run it with DISPLAY unset, GDK_NATIVE_WINDOWS=1 and GTK_MODULES naming a module that does not
// exist; with a name as its argument it sets that as the program's name first.

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>

namespace {

// GLib's check of an argument in code that names no log domain, as some libraries do.
void needsText(const char* text) { g_return_if_fail(text != nullptr); }

}  // namespace

int main(int argc, char** argv) {
    // GLib writes debug and info lines to the standard output: they join the rest here, as on a
    // terminal, so that the filter meets them too.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (argc > 1) g_set_prgname(argv[1]);
    // Gtk-CRITICAL and Gdk-CRITICAL: the checks on the arguments.
    gtk_widget_set_size_request(nullptr, 1, 1);
    gdk_window_get_width(nullptr);
    // Gtk-WARNING: a style sheet with a syntax error, with nobody listening for its errors.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "canvas {", -1, nullptr);
    g_object_unref(css);
    // GLib-GObject-WARNING (a critical in newer GLib): a property no class has.
    GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_set(object, "no-such-property", 1, nullptr);
    g_object_unref(object);
    // A CRITICAL without a domain.
    needsText(nullptr);
    // A debug line of GIO's, shown only with G_MESSAGES_DEBUG: the choice of its file system.
    g_vfs_get_default();
    // A line of the program's own.
    std::fprintf(stderr, "make_gtk_complain: starting the toolkit\n");
    std::fflush(stderr);
    // Gdk-WARNING over two lines for GDK_NATIVE_WINDOWS, and a Gtk-Message for the missing module;
    // without a display the start then fails quietly.
    const bool started = gtk_init_check(&argc, &argv);
    return started ? 1 : 0;
}
