#pragma once

// The toolkit's complaints in a program's error output: the lines with which GLib's log writer
// starts a critical or a warning, from GTK, GDK, GLib or any other domain. Other lines (messages,
// debug and info output, the program's own lines, the further lines of a message) are no
// complaint.

#include <string>

// The complaints in text, each line as it was with its newline; empty when there are none.
std::string toolkitComplaints(const std::string& text);
