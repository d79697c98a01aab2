// The arithmetic behind the workflow and the mouse: reading the points count, mapping a pixel to
// canvas coordinates, the pick square and the coordinate readout. Each table also runs under a
// locale with a decimal comma, where the results must not change.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "CommaLocale.h"
#include "View.h"

namespace {

// Checks number helpers against tables of literal inputs and expected results: text to a count, a
// pixel to a canvas coordinate, a pointer position to a hit point, and a coordinate pair to text.
// Each table is walked by one shared function, which a plain test and a test under the comma
// locale both call, so the two runs make the same assertions. Rows are traced by their text, pixel
// or description, so a failure names its row.
struct CountCase {
    const char* text;
    int expected;
    bool fitsInt;  // atoi is defined for it, so it must agree
};

// The rows fix the grammar: leading whitespace is skipped, then at most one sign, then digits up
// to the first other character. So "12.5" gives 12, "1,5" gives 1, and "- 3" gives 0 because a
// space after the sign ends the number. Values beyond int stop at INT_MAX or INT_MIN.
const CountCase COUNT_CASES[] = {
    {"12abc", 12, true},
    {" 7", 7, true},
    {"abc", 0, true},
    {" ", 0, true},
    {"", 0, true},
    {"0", 0, true},
    {"-3", -3, true},
    {"+5", 5, true},
    {"\t\n 42", 42, true},
    {"\v\f\r9", 9, true},
    {"- 3", 0, true},
    {"+-3", 0, true},
    {"3 4", 3, true},
    {"12.5", 12, true},
    {"1,5", 1, true},
    {"1e3", 1, true},
    {"0000000000000000000000000012", 12, true},
    {"4997", 4997, true},
    {"4998", 4998, true},
    {"2147483647", INT_MAX, true},
    {"-2147483648", INT_MIN, true},
    {"2147483648", INT_MAX, false},
    {"-2147483649", INT_MIN, false},
    {"99999999999999999999", INT_MAX, false},
    {"-99999999999999999999", INT_MIN, false},
    {"123456789012345678901234567890123456789012345678901234567890", INT_MAX, false},
};

void expectCountTable() {
    for (const CountCase& c : COUNT_CASES) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(readCount(c.text), c.expected);
        // The C standard leaves atoi undefined for a value that int cannot hold, so the saturating
        // rows are compared with their literals alone.
        if (c.fitsInt) {
            EXPECT_EQ(readCount(c.text), std::atoi(c.text));
        }
    }
    // The limit as count OK applies it: overflow must land above it, never wrap below.
    EXPECT_LE(readCount("4997"), MAX_COUNT);
    // With the line for 4997, this pins MAX_COUNT to exactly 4997; changing the constant means
    // changing both lines.
    EXPECT_GT(readCount("4998"), MAX_COUNT);
    EXPECT_GT(readCount("99999999999999999999"), MAX_COUNT);
    EXPECT_LE(readCount("-99999999999999999999"), 0);
}

struct MapCase {
    bool vertical;
    int pixel;
    int size;
    double expected;
};

// A column maps to (pixel - size/2) / (size/2), and a row has the opposite sign, so row 0 is 1.
// Column 288 of 577 gives (288 - 288.5) / 288.5; halving the size as an integer would give 0.
// Column 309 of 600 gives 9 / 300 = 0.03. The last pixel stays one pixel short of the far edge:
// 576 of 577 gives 287.5 / 288.5, which is 1 - 2/577.
const MapCase MAP_CASES[] = {
    {false, 288, 577, -0.5 / 288.5},
    {false, 288, 576, 0.0},
    {false, 0, 577, -1.0},
    {false, 0, 576, -1.0},
    {false, 576, 577, 1.0 - 2.0 / 577},
    {false, 575, 576, 1.0 - 2.0 / 576},
    {false, 1, 577, (1 - 288.5) / 288.5},
    {false, 309, 600, 0.03},
    {true, 0, 577, 1.0},
    {true, 0, 576, 1.0},
    {true, 288, 577, 0.5 / 288.5},
    {true, 288, 576, 0.0},
    {true, 576, 577, -1.0 + 2.0 / 577},
    {true, 575, 576, -1.0 + 2.0 / 576},
    {true, 291, 600, 0.03},
};

void expectMappingTable() {
    for (const MapCase& c : MAP_CASES) {
        SCOPED_TRACE((c.vertical ? "row " : "column ") + std::to_string(c.pixel) + " of " +
                     std::to_string(c.size));
        const double got = c.vertical ? normalisedY(c.pixel, c.size) : normalisedX(c.pixel, c.size);
        // Allows a few units in the last place, since some expected values are written in another
        // form than the quotient. It also takes -0.0 as equal to 0.0, hence the separate sign
        // checks after the loop.
        EXPECT_DOUBLE_EQ(got, c.expected);
    }
    // The centre of an even size is exactly zero, and not a negative zero the readout would show.
    EXPECT_FALSE(std::signbit(normalisedX(288, 576)));
    // Negating the column's result to get the row's would turn 0.0 into -0.0 here.
    EXPECT_FALSE(std::signbit(normalisedY(288, 576)));
}

struct PickCase {
    std::string what;
    double x;
    double y;
    CtrlPoint point;
    bool hit;
};

// The neighbouring double towards the far limit, the smallest step that can tell an open edge from
// a closed one.
double below(double v) { return std::nextafter(v, -1e9); }
double above(double v) { return std::nextafter(v, 1e9); }

std::vector<PickCase> pickCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    const CtrlPoint origin{0.0f, 0.0f, 0.0f};
    // Coordinates a float cannot hold exactly, so bounds formed in float would land elsewhere.
    // The square's half side is three hundredths, as the edges above have it.
    const CtrlPoint odd{0.1f, -0.37f, 5.0f};
    const double halfSide = 0.03;
    // Widened to double before the subtraction, so the edge keeps the float's real value: 0.1f is
    // about 0.1000000015, which puts this edge near 0.0700000015.
    const double left = double(odd.x) - halfSide;
    const double right = double(odd.x) + halfSide;
    const double bottom = double(odd.y) - halfSide;
    const double top = double(odd.y) + halfSide;
    // The square is open, so edges and corners miss while the next double inwards hits. A NaN in x
    // or y must miss, which holds when a hit requires comparisons to be true; a test for being
    // outside, negated, would let NaN through.
    return {
        {"on the point", 0, 0, origin, true},
        {"right edge", 0.03, 0, origin, false},
        {"left edge", -0.03, 0, origin, false},
        {"top edge", 0, 0.03, origin, false},
        {"bottom edge", 0, -0.03, origin, false},
        {"just inside right", below(0.03), 0, origin, true},
        {"just inside left", above(-0.03), 0, origin, true},
        {"just inside top", 0, below(0.03), origin, true},
        {"just inside bottom", 0, above(-0.03), origin, true},
        {"just inside a corner", below(0.03), above(-0.03), origin, true},
        {"on a corner", 0.03, 0.03, origin, false},
        {"inside in x only", 0.01, 0.2, origin, false},
        {"odd point, right edge", right, double(odd.y), odd, false},
        {"odd point, inside right", below(right), double(odd.y), odd, true},
        {"odd point, left edge", left, double(odd.y), odd, false},
        {"odd point, inside left", above(left), double(odd.y), odd, true},
        {"odd point, top edge", double(odd.x), top, odd, false},
        {"odd point, inside top", double(odd.x), below(top), odd, true},
        {"odd point, bottom edge", double(odd.x), bottom, odd, false},
        {"odd point, inside bottom", double(odd.x), above(bottom), odd, true},
        {"NaN pointer x", nan, 0, origin, false},
        {"NaN pointer y", 0, nan, origin, false},
        {"NaN point x", 0, 0, {nanf, 0.0f, 0.0f}, false},
        {"NaN point y", 0, 0, {0.0f, nanf, 0.0f}, false},
        {"z is ignored", 0, 0, {0.0f, 0.0f, nanf}, true},
    };
}

void expectPickTable() {
    for (const PickCase& c : pickCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hitsPoint(c.x, c.y, c.point), c.hit);
    }

    const float nanf = std::numeric_limits<float>::quiet_NaN();
    // The squares of points 0 and 1 overlap, so order decides between them; the NaN point at the
    // end must not match anything.
    const CtrlPoint points[] = {
        {0.0f, 0.0f, 0.0f}, {0.01f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {nanf, nanf, 0.0f}};
    // Point 1 is nearer, yet the scan stops at point 0.
    EXPECT_EQ(pickPoint(0.009, 0.0, points, 4), 0);
    // 0.035 from point 0 is outside its 0.03, but only 0.025 from point 1.
    EXPECT_EQ(pickPoint(0.035, 0.0, points, 4), 1);
    EXPECT_EQ(pickPoint(0.5, 0.5, points, 4), 2);
    EXPECT_EQ(pickPoint(0.9, 0.9, points, 4), -1);
    EXPECT_EQ(pickPoint(0.5, 0.5, points, 2), -1) << "points beyond the count are not scanned";
    EXPECT_EQ(pickPoint(0.0, 0.0, points, 0), -1);
    const CtrlPoint nanFirst[] = {{nanf, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // A NaN point is passed over and does not end the scan.
    EXPECT_EQ(pickPoint(0.0, 0.0, nanFirst, 2), 1);
}

struct FormatCase {
    double x;
    double y;
    const char* text;
};

// Rounding goes by the stored binary value, not the decimal as written: 0.0000005 is held just
// below the halfway mark and prints 0.000000, while 0.0000025 is held just above and prints
// 0.000003. The sign survives even when all digits round to zero.
const FormatCase FORMAT_CASES[] = {
    {-1.0, 1.0, "X = -1.000000 : Y = 1.000000"},
    {-0.5 / 288.5, 0.5 / 288.5, "X = -0.001733 : Y = 0.001733"},
    {0.0, 0.0, "X = 0.000000 : Y = 0.000000"},
    {-0.0, 0.0, "X = -0.000000 : Y = 0.000000"},
    {1.0 - 2.0 / 577, -1.0 + 2.0 / 577, "X = 0.996534 : Y = -0.996534"},
    {0.0000005, -0.0000005, "X = 0.000000 : Y = -0.000000"},
    {0.0000015, -0.0000025, "X = 0.000002 : Y = -0.000003"},
    {0.9999995, -0.9999995, "X = 1.000000 : Y = -1.000000"},
    {123456.789, -1e9, "X = 123456.789000 : Y = -1000000000.000000"},
};

void expectFormatTable() {
    for (const FormatCase& c : FORMAT_CASES) {
        SCOPED_TRACE(c.text);
        char out[64];
        const std::size_t n = formatCoordinates(out, sizeof out, c.x, c.y);
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(n, std::string(c.text).size());
    }
    // A short buffer keeps what fits and stays terminated.
    char small[10];
    // The result counts the characters written without the terminator, unlike snprintf, which
    // would report the full 28.
    EXPECT_EQ(formatCoordinates(small, sizeof small, -1.0, 1.0), 9u);
    EXPECT_STREQ(small, "X = -1.00");
    char untouched[1] = {'z'};
    // With size 0 there is no room even for a terminator, so the buffer must not be touched.
    EXPECT_EQ(formatCoordinates(untouched, 0, -1.0, 1.0), 0u);
    EXPECT_EQ(untouched[0], 'z');
}

}  // namespace

TEST(CountReading, FollowsAtoiRulesAndSaturatesInsteadOfOverflowing) { expectCountTable(); }

TEST(PixelMapping, HalvesTheSizeInFloatingPoint) { expectMappingTable(); }

TEST(PickSquare, IsOpenAndNaNNeverHits) { expectPickTable(); }

TEST(CoordinateReadout, PrintsSixDecimalsWithAPoint) {
    expectFormatTable();
    // The table agrees with printf itself in the C locale.
    for (const FormatCase& c : FORMAT_CASES) {
        char printed[64];
        // %f follows the current locale, so this comparison stays out of the shared table
        // function, which also runs where printf writes a comma.
        std::snprintf(printed, sizeof printed, "X = %f : Y = %f", c.x, c.y);
        EXPECT_STREQ(printed, c.text);
    }
}

class UnderCommaLocale : public CommaLocaleTest {
protected:
    void SetUp() override {
        CommaLocaleTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        // Proof that the locale bites: printf itself now writes a comma.
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        // Fatal on purpose: googletest then skips the test body, so no table can pass under a
        // locale that still writes a point.
        ASSERT_STREQ(printed, "1,5");
    }
};

TEST_F(UnderCommaLocale, CountReadingIsUnchanged) { expectCountTable(); }

TEST_F(UnderCommaLocale, PixelMappingIsUnchanged) { expectMappingTable(); }

TEST_F(UnderCommaLocale, PickSquareIsUnchanged) { expectPickTable(); }

TEST_F(UnderCommaLocale, CoordinateReadoutKeepsThePoint) { expectFormatTable(); }
