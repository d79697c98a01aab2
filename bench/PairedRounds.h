#pragma once

// How sure a benchmark's ratio is. The program and its reference are measured in alternating
// rounds; each pair of rounds gives one ratio. A figure is the median of those ratios with their
// interquartile range, rounds are taken until that range settles close to the median (or a cap
// ends them), and a goal counts as met only when the median and the range's worse end both meet
// it. Plain C++, so that the rules are tested without a display.

#include <string>
#include <vector>

// The median of the pairs' ratios and their quartiles. The interquartile range rather than
// min-max: on a shared machine one round now and then is hit by other work, and min-max follows
// it, growing with every round taken, so it could never settle by taking more rounds.
struct Spread {
    double median;
    double low;   // lower quartile
    double high;  // upper quartile
    int rounds;
};

// Median and quartiles (linear between the sorted values). NaN throughout for no values or when
// any value is NaN: a round not measured leaves the figure unknown rather than better.
Spread spreadOf(std::vector<double> values);

// Whether both quartiles lie within `tolerance` (a fraction) of the median.
bool within(const Spread& s, double tolerance);

// A goal on a ratio: at most `limit` (a time) or at least `limit` (a rate).
struct Goal {
    double limit;
    bool atMost;
};

// The quartile on the goal's losing side.
double worseEnd(const Spread& s, const Goal& g);

// Met only when the median and the worse end both meet the goal; never for NaN.
bool goalMet(const Spread& s, const Goal& g);

// Why the rounds ended.
enum class Stop { No = 0, Settled = 1, RoundCap = 2, TimeCap = 3 };

// When to stop taking rounds: once at least `minRounds` are in and every figure's spread has been
// within `tolerance` after this round and the one before (one narrow look can be chance), or
// at `maxRounds`, or once `maxSeconds` have passed, whichever comes first.
class RoundRule {
public:
    RoundRule(int minRounds, int maxRounds, double maxSeconds, double tolerance);

    // After each round, with the spreads of every figure that must settle.
    Stop after(const std::vector<Spread>& figures, double elapsedSeconds);

    int minRounds() const { return minRounds_; }
    int maxRounds() const { return maxRounds_; }
    double maxSeconds() const { return maxSeconds_; }
    double tolerance() const { return tolerance_; }

private:
    int minRounds_;
    int maxRounds_;
    double maxSeconds_;
    double tolerance_;
    int rounds_ = 0;
    bool narrowBefore_ = false;
};

// "1.05 [1.03-1.08]" with the given printf format for each number.
std::string formatSpread(const Spread& s, const char* format);

// "12 settled", "40 cap", "17 time cap": how many rounds and why they ended.
std::string formatRounds(int rounds, Stop stop);
