// The sentence a screen reader speaks for the canvas, at each stage of the workflow, and the
// form each count of points and of refinements takes in it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CanvasDescription.h"

namespace {

// Checks the exact text that describeCanvas returns for hand-built CanvasFacts, so no window or
// canvas is needed. Rows in tables go through three parameterized tests: whole sentences per
// workflow stage, word forms per count, and the zoom phrase per level. They all build their input
// with facts(), and the zoom tests then set zoomLevel on the result. Expected strings are compared
// in full, so a changed word, space or full stop fails a row.
struct Described {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* stage;
    CanvasFacts facts;
    const char* sentence;
};

class EachStage : public ::testing::TestWithParam<Described> {};

TEST_P(EachStage, SaysWhatTheCanvasShows) {
    EXPECT_EQ(describeCanvas(GetParam().facts), GetParam().sentence);
}

// The defaults stand for an unrefined curve, no point under the cursor (-1) and nothing picked.
// cursorOn counts from 0 while the sentence counts from 1, so 3 is spoken as "tocki 4". zoomLevel
// isn't set here and keeps the default of CanvasFacts.
CanvasFacts facts(int count, int placed, bool drawn, int refinements = 0, int cursorOn = -1,
                  bool picked = false) {
    CanvasFacts f;
    f.pointCount = count;
    f.placedCount = placed;
    f.curveDrawn = drawn;
    f.refinements = refinements;
    f.cursorOn = cursorOn;
    f.picked = picked;
    return f;
}

// Some rows fix which fact wins. A count of 0 or below gives the opening sentence even when drawn
// is true, as in OnePointRefinedAway. In Picked, the cursor is on point 0 as well, yet only the
// picked sentence is spoken.
INSTANTIATE_TEST_SUITE_P(
    Workflow, EachStage,
    ::testing::Values(
        Described{"Start", facts(0, 0, false), "Nema tocaka. Upisite broj tocaka i potvrdite ga."},
        Described{"NegativeCount", facts(-3, 0, false),
                  "Nema tocaka. Upisite broj tocaka i potvrdite ga."},
        Described{"Placing", facts(5, 2, false), "Postavljeno je 2 od 5 tocaka."},
        Described{"Placed", facts(5, 5, false),
                  "Postavljeno je 5 od 5 tocaka. Krivulja jos nije nacrtana."},
        Described{
            "PlacedCursorOnAPoint", facts(5, 5, false, 0, 3),
            "Postavljeno je 5 od 5 tocaka. Krivulja jos nije nacrtana. Kursor je na tocki 4."},
        Described{"Drawn", facts(5, 5, true),
                  "Krivulja stupnja 2 je nacrtana iz 5 tocaka. Nije profinjena."},
        Described{"Refined", facts(26, 26, true, 3),
                  "Krivulja stupnja 2 je nacrtana iz 26 tocaka. Profinjena je 3 puta."},
        Described{"Picked", facts(8, 8, true, 1, 0, true),
                  "Krivulja stupnja 2 je nacrtana iz 8 tocaka. Profinjena je 1 put. Odabrana je "
                  "tocka 1; strelice je pomicu."},
        Described{"ThreePointsTwiceRefined", facts(3, 3, true, 2),
                  "Krivulja stupnja 2 je nacrtana iz 3 tocke. Profinjena je 2 puta."},
        Described{"TwentyOneOfTwentyOne", facts(21, 21, true, 11),
                  "Krivulja stupnja 2 je nacrtana iz 21 tocke. Profinjena je 11 puta."},
        Described{"TwelveToPlace", facts(12, 1, false), "Postavljeno je 1 od 12 tocaka."},
        Described{"OnePointRefinedAway", facts(0, 0, true, 1),
                  "Nema tocaka. Upisite broj tocaka i potvrdite ga."}),
    [](const ::testing::TestParamInfo<Described>& row) { return std::string(row.param.stage); });

// The genitive a count of points asks for ("tocke" after a last digit of 1 to 4, but not after
// 11 to 14), and "put" or "puta" after a count of refinements, round the teens of each hundred;
// both sentences that count points are checked with each row.
struct CountWords {
    int count;
    const char* points;
    const char* times;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// CountWords. Without it a failing row would be shown as raw bytes.
void PrintTo(const CountWords& row, std::ostream* out) { *out << row.count; }

class EachCount : public ::testing::TestWithParam<CountWords> {};

TEST_P(EachCount, TakesItsOwnForm) {
    const CountWords& row = GetParam();
    const std::string n = std::to_string(row.count);
    // None are placed, so the total alone decides the noun: 21 gives "0 od 21 tocke".
    EXPECT_EQ(describeCanvas(facts(row.count, 0, false)),
              "Postavljeno je 0 od " + n + " " + row.points + ".");
    // The same number serves as points and as refinements, so one row checks both words: 21 gives
    // "iz 21 tocke" and "21 put".
    EXPECT_EQ(describeCanvas(facts(row.count, row.count, true, row.count)),
              "Krivulja stupnja 2 je nacrtana iz " + n + " " + row.points + ". Profinjena je " + n +
                  " " + row.times + ".");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Counts, EachCount,
    ::testing::Values(
        CountWords{1,   "tocke",  "put"},  CountWords{2,   "tocke",  "puta"},
        CountWords{4,   "tocke",  "puta"}, CountWords{5,   "tocaka", "puta"},
        CountWords{10,  "tocaka", "puta"}, CountWords{11,  "tocaka", "puta"},
        CountWords{12,  "tocaka", "puta"}, CountWords{13,  "tocaka", "puta"},
        CountWords{14,  "tocaka", "puta"}, CountWords{15,  "tocaka", "puta"},
        CountWords{21,  "tocke",  "put"},  CountWords{24,  "tocke",  "puta"},
        CountWords{101, "tocke",  "put"},  CountWords{104, "tocke",  "puta"},
        CountWords{111, "tocaka", "puta"}, CountWords{113, "tocaka", "puta"},
        CountWords{114, "tocaka", "puta"}, CountWords{115, "tocaka", "puta"},
        CountWords{122, "tocke",  "puta"}, CountWords{214, "tocaka", "puta"},
        CountWords{1011, "tocaka", "puta"}, CountWords{4994, "tocke", "puta"}),
    [](const ::testing::TestParamInfo<CountWords>& row) {
        // The count is the test's name, so a count listed twice would clash.
        return std::to_string(row.param.count);
    });
// clang-format on

// Zoomed in, the sentence says by how much, after what the canvas shows and before the cursor: one
// decimal below 10, whole numbers from there on, "put" after a whole number as after a count.
struct Zoomed {
    // The expected scales fit 10^(level/10), rounded after scaling: level 1 is 1.259, spoken
    // "1,3", and level 11 is 12.59, spoken "13". Level 3 is 1.995, which rounds to 2.0 and loses
    // its decimal.
    int level;
    const char* scale;
};

void PrintTo(const Zoomed& row, std::ostream* out) { *out << "level " << row.level; }

class EachZoom : public ::testing::TestWithParam<Zoomed> {};

TEST_P(EachZoom, SaysTheScale) {
    const Zoomed& row = GetParam();
    CanvasFacts f = facts(5, 5, true, 0, 3);
    f.zoomLevel = row.level;
    EXPECT_EQ(describeCanvas(f), std::string("Krivulja stupnja 2 je nacrtana iz 5 tocaka. Nije "
                                             "profinjena. Prikaz je uvecan ") +
                                     row.scale + ". Kursor je na tocki 4.");
    // The fresh facts drop the zoom level too, so it is set again below. An empty canvas must also
    // report its zoom.
    f = facts(0, 0, false);
    f.zoomLevel = row.level;
    EXPECT_EQ(describeCanvas(f), std::string("Nema tocaka. Upisite broj tocaka i potvrdite ga. "
                                             "Prikaz je uvecan ") +
                                     row.scale + ".");
}

INSTANTIATE_TEST_SUITE_P(Scales, EachZoom,
                         ::testing::Values(Zoomed{1, "1,3 puta"}, Zoomed{3, "2 puta"},
                                           Zoomed{9, "7,9 puta"}, Zoomed{10, "10 puta"},
                                           Zoomed{11, "13 puta"}, Zoomed{13, "20 puta"},
                                           Zoomed{24, "251 put"}, Zoomed{30, "1000 puta"}),
                         [](const ::testing::TestParamInfo<Zoomed>& row) {
                             // The bare number is used because the "level 10" that PrintTo writes
                             // has a space, which a test name can't hold.
                             return std::to_string(row.param.level);
                         });

TEST(WholeView, AddsNothing) {
    CanvasFacts f = facts(5, 5, true, 0, 3);
    const std::string whole = describeCanvas(f);
    EXPECT_EQ(whole,
              "Krivulja stupnja 2 je nacrtana iz 5 tocaka. Nije profinjena. Kursor je na "
              "tocki 4.");
    f.zoomLevel = 1;
    // Only zoomLevel differs between the two, so this fails if the comparison of CanvasFacts
    // leaves that field out.
    EXPECT_NE(f, facts(5, 5, true, 0, 3)) << "a zoom is news for the reader";
}

}  // namespace
