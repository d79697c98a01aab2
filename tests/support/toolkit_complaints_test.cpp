// The harness's filter of the toolkit's complaints, fed with what GTK, GDK and GLib really write:
// a helper program makes them complain without a display, under the settings that change how
// GLib writes its lines. Every critical and warning is found, and no other line.

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ToolkitComplaints.h"

namespace {

// What the helper makes the toolkit write, told by its message; level is how GLib starts it, or
// empty for a line GLib did not start.
struct Line {
    const char* message;
    const char* level;
};

const Line COMPLAINTS[] = {
    {"gtk_widget_set_size_request: assertion 'GTK_IS_WIDGET (widget)' failed", "Gtk-CRITICAL **"},
    {"gdk_window_get_width: assertion 'GDK_IS_WINDOW (window)' failed", "Gdk-CRITICAL **"},
    {"Theme parsing error: ", "Gtk-WARNING **"},
    // A warning in GLib 2.74 (Debian 12), a critical in 2.84 (Debian 13).
    {"has no property named 'no-such-property'", "GLib-GObject-"},
    {"The GDK_NATIVE_WINDOWS environment variable is not supported", "Gdk-WARNING **"},
    {"needsText(const char*): assertion 'text != nullptr' failed", "CRITICAL **"},
};

// Lines that are no complaint: a message, the second line of GDK's warning, the program's own.
const Line OTHERS[] = {
    {"Failed to load module \"no-such-module\"", "Gtk-Message"},
    {"See the documentation for gdk_window_ensure_native()", ""},
    {"make_gtk_complain: starting the toolkit", ""},
};

struct Setting {
    const char* name;
    std::vector<std::string> env;  // "NAME=value" sets, "NAME" removes
    const char* program;           // the name the helper gives itself, or nullptr
    const char* other;             // a further line that is no complaint, or nullptr
};

void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

const Setting SETTINGS[] = {
    // "(process:pid): Gtk-CRITICAL **: 12:00:00.000: ..."
    {"Plain", {}, nullptr, nullptr},
    // "(bspline-refine:pid): ...", as in the editor's own output.
    {"ProgramName", {}, "bspline-refine", nullptr},
    // "Gtk-CRITICAL **: 12:00:00.000: ..." without the program and its pid.
    {"NoPrefix", {"G_MESSAGES_PREFIXED="}, nullptr, nullptr},
    // Debug lines among them: "(process:pid): GLib-GIO-DEBUG: 12:00:00.000: ...".
    {"DebugOutput", {"G_MESSAGES_DEBUG=all"}, nullptr, "GLib-GIO-DEBUG: "},
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

class ToolkitComplaintsTest : public testing::TestWithParam<Setting> {
protected:
    // What the helper wrote to its error output.
    std::string complain() {
        // Without a display, in English, with no settings of the caller's that would change the
        // lines or make a warning fatal.
        std::vector<std::string> env = {
            "DISPLAY",  "WAYLAND_DISPLAY",      "GDK_BACKEND",
            "G_DEBUG",  "G_MESSAGES_DEBUG",     "G_MESSAGES_PREFIXED",
            "LC_ALL=C", "GDK_NATIVE_WINDOWS=1", "GTK_MODULES=no-such-module"};
        env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
        std::vector<std::string> argv = {COMPLAINER};
        if (GetParam().program != nullptr) argv.push_back(GetParam().program);
        Child child(argv, env);
        EXPECT_TRUE(child.waitExit(30000)) << "the helper did not end";
        return child.errors();
    }
};

}  // namespace

TEST_P(ToolkitComplaintsTest, FindsEachCriticalAndWarningAndNoOtherLine) {
    const std::string text = complain();
    SCOPED_TRACE("the toolkit wrote:\n" + text);
    const std::vector<std::string> lines = linesOf(text);

    // The complaints in the order written, each picked out by its message.
    std::string expected;
    for (const std::string& line : lines) {
        for (const Line& c : COMPLAINTS) {
            if (line.find(c.message) != std::string::npos) expected += line + "\n";
        }
    }
    // Each line is there once, as the level the test expects of it.
    const auto once = [&](const Line& c) {
        int found = 0;
        for (const std::string& line : lines) {
            if (line.find(c.message) == std::string::npos) continue;
            ++found;
            EXPECT_NE(line.find(c.level), std::string::npos) << "not written as " << c.level;
        }
        EXPECT_EQ(found, 1) << "the toolkit wrote \"" << c.message << "\" " << found << " times";
    };
    for (const Line& c : COMPLAINTS) once(c);
    for (const Line& o : OTHERS) once(o);
    if (GetParam().other != nullptr) {
        EXPECT_NE(text.find(GetParam().other), std::string::npos)
            << "no line \"" << GetParam().other << "\"";
    }

    EXPECT_EQ(toolkitComplaints(text), expected);
}

INSTANTIATE_TEST_SUITE_P(GLibsWays, ToolkitComplaintsTest, testing::ValuesIn(SETTINGS),
                         [](const testing::TestParamInfo<Setting>& test) {
                             return std::string(test.param.name);
                         });
