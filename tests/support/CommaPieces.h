#pragma once

// A knot list's pieces as the readers are meant to find them, for the tests and the fuzz targets
// to check the real reader against: while the text contains a comma, the part before the first one
// is a piece and the rest goes on; what is left at the end is the last piece, also when empty.

#include <string>
#include <vector>

inline std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t p = text.find(','); p != std::string::npos; p = text.find(',', start)) {
        pieces.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}
