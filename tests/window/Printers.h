#pragma once

// Readable failure messages for the toolkit's geometry types.

#include <wx/gdicmn.h>

#include <ostream>

inline void PrintTo(const wxSize& size, std::ostream* out) { *out << size.x << " x " << size.y; }
inline void PrintTo(const wxPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}
