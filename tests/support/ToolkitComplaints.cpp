#include "ToolkitComplaints.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace {

bool at(const std::string& line, std::size_t pos, const char* text) {
    return line.compare(pos, std::strlen(text), text) == 0;
}

// GLib's writer starts a critical or a warning with: "** " when it has no domain; "(program:pid): "
// unless G_MESSAGES_PREFIXED leaves that out; the domain and a dash ("Gtk-", "GLib-GObject-"); the
// level and " **: ". A time stamp follows since GLib 2.50, and then the message.
bool isComplaint(const std::string& line) {
    std::size_t pos = at(line, 0, "** ") ? 3 : 0;
    if (at(line, pos, "(")) {
        const std::size_t close = line.find("): ", pos);
        const std::size_t colon = line.rfind(':', close);
        if (close == std::string::npos || colon == std::string::npos || colon < pos ||
            colon + 1 == close) {
            return false;
        }
        for (std::size_t i = colon + 1; i < close; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        }
        pos = close + 3;
    }
    // The domain's parts, each followed by a dash; the level is the word after the last.
    for (;;) {
        std::size_t end = pos;
        while (end < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
            ++end;
        }
        if (end == pos || end == line.size() || line[end] != '-') break;
        pos = end + 1;
    }
    return at(line, pos, "CRITICAL **: ") || at(line, pos, "WARNING **: ");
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
