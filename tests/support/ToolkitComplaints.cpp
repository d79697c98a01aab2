#include "ToolkitComplaints.h"

#include <regex>
#include <sstream>

namespace {

// GLib's writer starts a critical or a warning with: "** " when it has no domain; "(program:pid): "
// unless G_MESSAGES_PREFIXED leaves that out; the domain and a dash ("Gtk-", "GLib-GObject-"); the
// level and " **: ". A time stamp follows since GLib 2.50, and then the message.
bool isComplaint(const std::string& line) {
    static const std::regex start(
        R"(^(\*\* )?(\(.*:[0-9]+\): )?([A-Za-z0-9_]+-)*(CRITICAL|WARNING) \*\*: )");
    return std::regex_search(line, start);
}

}  // namespace

std::string toolkitComplaints(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        if (isComplaint(line)) found += line + "\n";
    }
    return found;
}
