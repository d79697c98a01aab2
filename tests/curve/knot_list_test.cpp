// The knot-list reader: comma-separated pieces, each read as atof reads it in the C locale,
// whatever locale the process runs under.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BSplineCurve.h"
#include "CommaLocale.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct KnotCase {
    const char* text;
    std::vector<double> knots;  // the values of the pieces, in order
};

// The number of knots is the number of commas plus one, so an empty piece still yields a 0: "1,2,"
// has two commas and gives 1, 2, 0, and the empty text gives a single 0.
const KnotCase KNOT_CASES[] = {
    {"0,0,0,1", {0, 0, 0, 1}},
    {"0, 0.5 ,1", {0, 0.5, 1}},
    {"1,,2", {1, 0, 2}},
    {"1,2,", {1, 2, 0}},
    {",3", {0, 3}},
    {"", {0}},
    {"a,b", {0, 0}},
    {"1e1", {10}},
    {"0,5", {0, 5}},
    {"  -2.5e-1x", {-0.25}},
    {"+.5,5.,-0", {0.5, 5, -0.0}},
    {"1 2", {1}},
    {"1;2,3:4", {1, 3}},
    {"1.2.3", {1.2}},
    {"1e,1e+,e5", {1, 1, 0}},
    {"\t7,\n8", {7, 8}},
    {"1e400,1e-400", {INF, 0}},
    {"0x10,0x1p-2,0x", {16, 0.25, 0}},
    {"inf,-INF,infinity,nan,nan(7),-nan", {INF, -INF, INF, NaN, NaN, NaN}},
};

// Capacity of the working array in the table tests; it is prefilled with 0, 1, 2, ... so that
// untouched knots can be told from written ones.
constexpr int TABLE_CAPACITY = 16;

// NaN equals nothing, itself included, and has many bit patterns, so a NaN is matched by kind. Any
// other value is narrowed to float before its bits are compared, so 1.2 matches the float nearest
// to 1.2.
bool sameFloat(float got, double want) {
    if (std::isnan(want)) return std::isnan(got);
    const float w = static_cast<float>(want);
    return std::memcmp(&got, &w, sizeof got) == 0;  // tells -0 from 0
}

// Checks the returned count, the values, and that the reader left the rest of the array alone:
// after "1,,2" three knots are written and knots[3] to knots[15] must still hold 3 to 15.
void checkCase(const KnotCase& c) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    float knots[TABLE_CAPACITY];
    fillUniformKnots(knots, TABLE_CAPACITY);
    const int written = readKnotList(c.text, knots, TABLE_CAPACITY);
    // This has to stop the check on a mismatch, because the loop below indexes c.knots by the
    // returned count.
    ASSERT_EQ(written, static_cast<int>(c.knots.size()));
    for (int i = 0; i < written; ++i) {
        EXPECT_TRUE(sameFloat(knots[i], c.knots[i]))
            << "knot " << i << " is " << knots[i] << ", want " << c.knots[i];
    }
    for (int i = written; i < TABLE_CAPACITY; ++i) EXPECT_EQ(knots[i], i) << "knot " << i;
}

}  // namespace

TEST(KnotList, ReadsEachPieceAsAtofInTheCLocale) {
    for (const KnotCase& c : KNOT_CASES) checkCase(c);
}

TEST(KnotList, PiecesBeyondTheCapacityAreIgnored) {
    constexpr float GUARD = -777.0f;
    struct CapacityCase {
        const char* text;
        int capacity;
        std::vector<float> written;
    };
    // With capacity 2, the empty third piece of "1,2," is dropped like any other surplus piece,
    // and the count returned is 2, not 3.
    const CapacityCase cases[] = {
        {"1,2,3,4,5,6", 3, {1, 2, 3}},
        {"1,2,3", 3, {1, 2, 3}},
        {"1,2,", 2, {1, 2}},
        {"9", 1, {9}},
        {"1,2", 0, {}},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" capacity " + std::to_string(c.capacity));
        // The four extra guard elements catch a write past the end, and keep the vector non-empty
        // when the capacity is 0.
        std::vector<float> knots(static_cast<std::size_t>(c.capacity) + 4, GUARD);
        const int written = readKnotList(c.text, knots.data(), c.capacity);
        ASSERT_EQ(written, static_cast<int>(c.written.size()));
        for (int i = 0; i < written; ++i) EXPECT_EQ(knots[i], c.written[i]) << "knot " << i;
        for (std::size_t i = c.capacity; i < knots.size(); ++i) {
            EXPECT_EQ(knots[i], GUARD) << "written past the capacity at " << i;
        }
    }
}

TEST(KnotList, ListLongerThanTheKnotArray) {
    std::string text;
    const int pieces = MAX_KNOTS + 1000;
    // No comma follows the last number, since it would add one more, empty piece.
    for (int i = 0; i < pieces; ++i) text += std::to_string(i) + (i + 1 < pieces ? "," : "");
    constexpr float GUARD = -777.0f;
    std::vector<float> knots(MAX_KNOTS + 8, GUARD);
    EXPECT_EQ(readKnotList(text.c_str(), knots.data(), MAX_KNOTS), MAX_KNOTS);
    for (int i = 0; i < MAX_KNOTS; ++i) ASSERT_EQ(knots[i], i) << "knot " << i;
    for (std::size_t i = MAX_KNOTS; i < knots.size(); ++i) EXPECT_EQ(knots[i], GUARD);
}

// The same table under a locale whose decimal separator is a comma.
class KnotListDecimalComma : public CommaLocaleTest {};

TEST_F(KnotListDecimalComma, ReadsTheSameAsInTheCLocale) {
    // The locale is really in force: the C library's own reader now wants a comma.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);
    // To strtod "0,5" is now one number, while the table wants the two knots 0 and 5, so a reader
    // that followed the locale would fail here.
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);
    for (const KnotCase& c : KNOT_CASES) checkCase(c);
}

// A non-finite value at or beyond the count must not matter: {0, 1, inf} with count 2 passes
// because the infinity sits at index 2. A count of 0 is finite whatever the array holds.
TEST(FiniteKnots, OnlyTheCountedValuesAreChecked) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct FiniteCase {
        std::vector<float> values;
        int count;
        bool finite;
    };
    const FiniteCase cases[] = {
        {{0, 1, 2}, 3, true},         {{nan, 1, 2}, 3, false}, {{0, 1, -inf}, 3, false},
        {{0, 1, inf}, 2, true},       {{0, nan, 2}, 1, true},  {{nan}, 0, true},
        {{0, 1e38f, -0.0f}, 3, true},
    };
    for (const FiniteCase& c : cases) {
        // The message reads values[0], so every case needs at least one value, even the one whose
        // count is 0.
        EXPECT_EQ(allFinite(c.values.data(), c.count), c.finite)
            << "count " << c.count << " first " << c.values[0];
    }
}
