// Checks readCount against strtol in the C locale, saturated to the int range.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BSplineCurve.h"

namespace {

int referenceCount(const std::string& text) {
    // The fuzzer never changes the locale, so strtol reads as in the C locale.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The count box hands over a terminated string; the text ends at the first NUL as it would.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string terminated = text.c_str();
    const int got = readCount(terminated.c_str());
    const int want = referenceCount(terminated);
    if (got != want) {
        std::fprintf(stderr, "readCount(\"%s\") = %d, strtol gives %d\n", terminated.c_str(), got,
                     want);
        std::abort();
    }
    return 0;
}
