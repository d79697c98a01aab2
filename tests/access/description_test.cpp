// The sentence a screen reader speaks for the canvas, at each stage of the workflow.

#include <gtest/gtest.h>

#include <string>

#include "CanvasDescription.h"

namespace {

// Each row pairs one set of canvas facts with the exact sentence expected for it. The facts helper
// builds the input, the suite at the end lists the rows, and the single parameterised test
// compares them, so a new case needs only a new row.
struct Described {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* stage;
    CanvasFacts facts;
    const char* sentence;
};

class EachStage : public ::testing::TestWithParam<Described> {};

TEST_P(EachStage, SaysWhatTheCanvasShows) {
    EXPECT_EQ(describeCanvas(GetParam().facts), GetParam().sentence);
}

// cursorOn counts from 0 while the sentence counts from 1: 3 is spoken as "tocki 4", and -1 means
// the cursor is on no point.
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

// The counts cover the word forms: 3 and 21 take "tocke", 5, 12 and 26 "tocaka"; 1 takes "put", 11
// "puta". A count of zero or less gives the empty-canvas sentence even when drawn and refinements
// are set, as in OnePointRefinedAway.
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

}  // namespace
