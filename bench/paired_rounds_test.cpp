// The rules that decide how a benchmark's ratio is reported and judged: median and quartiles of
// the pairs' ratios, when to stop taking rounds, and when a goal counts as met.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PairedRounds.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Spread, MedianAndQuartilesOfAnOddCount) {
    // Sorted 1 2 3 4 5: the quartiles fall on the second and fourth values.
    const Spread s = spreadOf({5, 1, 4, 2, 3});
    EXPECT_DOUBLE_EQ(s.median, 3.0);
    EXPECT_DOUBLE_EQ(s.low, 2.0);
    EXPECT_DOUBLE_EQ(s.high, 4.0);
    EXPECT_EQ(s.rounds, 5);
}

TEST(Spread, EvenCountInterpolatesBetweenNeighbours) {
    // Sorted 10 20 30 40 (positions 0 to 3): the median at position 1.5, the quartiles at 0.75
    // and 2.25.
    const Spread s = spreadOf({40, 10, 30, 20});
    EXPECT_DOUBLE_EQ(s.median, 25.0);
    EXPECT_DOUBLE_EQ(s.low, 17.5);
    EXPECT_DOUBLE_EQ(s.high, 32.5);
}

TEST(Spread, OneOutlyingRoundDoesNotMoveTheQuartilesFar) {
    // Nine rounds near 1.00 and one hit by other work: the range stays narrow.
    const Spread s = spreadOf({1.00, 1.01, 0.99, 1.00, 1.02, 0.98, 1.00, 1.01, 0.99, 1.60});
    EXPECT_LT(s.high, 1.02);
    EXPECT_GT(s.low, 0.98);
}

TEST(Spread, NothingMeasuredOrAnUnmeasuredRoundIsNaN) {
    EXPECT_TRUE(std::isnan(spreadOf({}).median));
    const Spread s = spreadOf({1.0, NaN, 1.1});
    EXPECT_TRUE(std::isnan(s.median));
    EXPECT_TRUE(std::isnan(s.low));
    EXPECT_TRUE(std::isnan(s.high));
}

TEST(Within, BothQuartilesMustLieWithinTheTolerance) {
    EXPECT_TRUE(within({1.0, 0.98, 1.02, 9}, 0.03));
    EXPECT_FALSE(within({1.0, 0.98, 1.04, 9}, 0.03));  // upper end too far
    EXPECT_FALSE(within({1.0, 0.96, 1.02, 9}, 0.03));  // lower end too far
    EXPECT_FALSE(within({NaN, NaN, NaN, 0}, 0.03));
}

TEST(Goal, AtMostNeedsTheUpperQuartileWithinTheLimitToo) {
    const Goal g{1.10, true};
    EXPECT_TRUE(goalMet({1.05, 1.02, 1.09, 9}, g));
    // The median alone meets the goal; its spread reaches past it.
    EXPECT_FALSE(goalMet({1.05, 1.02, 1.12, 9}, g));
    EXPECT_FALSE(goalMet({1.12, 1.08, 1.15, 9}, g));
    // The better end below the limit does not rescue a median above it.
    EXPECT_FALSE(goalMet({1.11, 1.05, 1.11, 9}, g));
}

TEST(Goal, AtLeastNeedsTheLowerQuartileWithinTheLimitToo) {
    const Goal g{0.9, false};
    EXPECT_TRUE(goalMet({0.95, 0.92, 0.99, 9}, g));
    EXPECT_FALSE(goalMet({0.95, 0.88, 0.99, 9}, g));
    // A high upper quartile is the better end for a rate, not the worse one.
    EXPECT_FALSE(goalMet({0.89, 0.85, 0.95, 9}, g));
    EXPECT_DOUBLE_EQ(worseEnd({0.95, 0.88, 0.99, 9}, g), 0.88);
}

TEST(Goal, NeverMetWithoutAFigure) {
    EXPECT_FALSE(goalMet(spreadOf({}), Goal{1.10, true}));
    EXPECT_FALSE(goalMet(spreadOf({}), Goal{0.9, false}));
}

TEST(RoundRule, TakesAtLeastTheMinimumEvenWhenNarrow) {
    RoundRule rule(5, 40, 100.0, 0.03);
    const std::vector<Spread> narrow = {{1.0, 1.0, 1.0, 1}};
    for (int round = 1; round < 5; ++round) EXPECT_EQ(rule.after(narrow, 0.0), Stop::No) << round;
    EXPECT_EQ(rule.after(narrow, 0.0), Stop::Settled);
}

TEST(RoundRule, SettlesOnlyAfterTwoNarrowLooksInARow) {
    RoundRule rule(2, 40, 100.0, 0.03);
    const std::vector<Spread> narrow = {{1.0, 0.99, 1.01, 3}};
    const std::vector<Spread> wide = {{1.0, 0.90, 1.10, 3}};
    EXPECT_EQ(rule.after(wide, 0.0), Stop::No);
    EXPECT_EQ(rule.after(narrow, 0.0), Stop::No);
    EXPECT_EQ(rule.after(wide, 0.0), Stop::No);
    EXPECT_EQ(rule.after(narrow, 0.0), Stop::No);
    EXPECT_EQ(rule.after(narrow, 0.0), Stop::Settled);
}

TEST(RoundRule, EveryFigureMustSettle) {
    RoundRule rule(1, 40, 100.0, 0.03);
    const std::vector<Spread> oneWide = {{1.0, 0.99, 1.01, 3}, {2.0, 1.5, 2.5, 3}};
    for (int round = 0; round < 10; ++round) EXPECT_EQ(rule.after(oneWide, 0.0), Stop::No);
}

TEST(RoundRule, EndsAtTheRoundCapWhenTheSpreadStaysWide) {
    RoundRule rule(3, 6, 100.0, 0.03);
    const std::vector<Spread> wide = {{1.0, 0.8, 1.2, 3}};
    for (int round = 1; round < 6; ++round) EXPECT_EQ(rule.after(wide, 0.0), Stop::No) << round;
    EXPECT_EQ(rule.after(wide, 0.0), Stop::RoundCap);
}

TEST(RoundRule, EndsAtTheTimeCap) {
    RoundRule rule(3, 40, 10.0, 0.03);
    const std::vector<Spread> wide = {{1.0, 0.8, 1.2, 3}};
    EXPECT_EQ(rule.after(wide, 4.0), Stop::No);
    EXPECT_EQ(rule.after(wide, 9.9), Stop::No);
    EXPECT_EQ(rule.after(wide, 10.0), Stop::TimeCap);
}

TEST(RoundRule, AnUnmeasuredFigureNeverSettles) {
    RoundRule rule(1, 4, 100.0, 0.03);
    const std::vector<Spread> unknown = {spreadOf({1.0, NaN})};
    for (int round = 1; round < 4; ++round) EXPECT_EQ(rule.after(unknown, 0.0), Stop::No);
    EXPECT_EQ(rule.after(unknown, 0.0), Stop::RoundCap);
}

TEST(Format, SpreadAndRounds) {
    EXPECT_EQ(formatSpread({1.05, 1.03, 1.08, 9}, "%.2f"), "1.05 [1.03-1.08]");
    EXPECT_EQ(formatRounds(12, Stop::Settled), "12 settled");
    EXPECT_EQ(formatRounds(40, Stop::RoundCap), "40 cap");
    EXPECT_EQ(formatRounds(17, Stop::TimeCap), "17 time cap");
}

}  // namespace
