// Checks readKnotList against the comma rule and strtod in the C locale, and that nothing is
// written past the pieces it reports or past the capacity.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "CommaPieces.h"

namespace {

// Bit pattern no conversion produces (a signalling NaN), so any write over a guard shows.
constexpr std::uint32_t GUARD_BITS = 0x7fa5a5a5u;
constexpr int GUARD_COUNT = 16;

std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The first input byte chooses the capacity: mostly small ones, so that short inputs reach the
// cap, and sometimes the real knot capacity.
int capacityFrom(std::uint8_t selector) {
    if (selector >= 0xf0) return MAX_KNOTS;
    return selector % 24;
}

[[noreturn]] void fail(const std::string& text, int capacity, const char* what, long index) {
    std::fprintf(stderr, "readKnotList(\"%s\", capacity %d): %s at %ld\n", text.c_str(), capacity,
                 what, index);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int capacity = capacityFrom(data[0]);
    const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = raw.c_str();

    std::vector<float> knots(static_cast<std::size_t>(capacity) + GUARD_COUNT);
    for (float& k : knots) std::memcpy(&k, &GUARD_BITS, sizeof k);
    const int written = readKnotList(text.c_str(), knots.data(), capacity);

    const std::vector<std::string> pieces = splitAtCommas(text);
    const int expected = std::min(static_cast<int>(pieces.size()), capacity);
    if (written != expected) fail(text, capacity, "wrong number of knots", written);
    for (int i = 0; i < expected; ++i) {
        // The fuzzer never changes the locale, so strtod reads as in the C locale.
        const float want = static_cast<float>(std::strtod(pieces[i].c_str(), nullptr));
        if (bitsOf(knots[i]) != bitsOf(want)) fail(text, capacity, "wrong value", i);
    }
    for (std::size_t i = static_cast<std::size_t>(expected); i < knots.size(); ++i) {
        if (bitsOf(knots[i]) != GUARD_BITS) fail(text, capacity, "written past the pieces", i);
    }
    return 0;
}
