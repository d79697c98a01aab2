/*
 * Turns the ratios of measured rounds into a median with quartiles, and decides from these when
 * measuring may stop and whether a goal is met. The summaries are plain functions of their input;
 * only the stopping rule keeps state, a round count and whether the previous round was narrow, so
 * one rule object serves one measurement and is asked once after each round. A NaN ratio makes the
 * whole spread NaN, which can neither settle nor meet a goal.
 */
#include "PairedRounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The value a fraction `p` of the way through sorted values, linear between neighbours.
double quantile(const std::vector<double>& sorted, double p) {
    // Needs at least one value, as size() - 1 would wrap around. For four values and p = 0.25 this
    // is 0.75: three quarters of the way from the first to the second.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(at));
    // Clamped for a single value or p = 1, where there is no upper neighbour.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = at - static_cast<double>(below);
    return sorted[below] + t * (sorted[above] - sorted[below]);
}

}  // namespace

Spread spreadOf(std::vector<double> values) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int rounds = static_cast<int>(values.size());
    // Checked before sorting, because NaN breaks the ordering std::sort relies on.
    const bool unknown = values.empty() || std::any_of(values.begin(), values.end(),
                                                       [](double v) { return std::isnan(v); });
    if (unknown) return {nan, nan, nan, rounds};
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75), rounds};
}

bool within(const Spread& s, double tolerance) {
    // Written so that NaN reads as not within.
    return s.high - s.median <= tolerance * s.median && s.median - s.low <= tolerance * s.median;
}

double worseEnd(const Spread& s, const Goal& g) { return g.atMost ? s.high : s.low; }

// With at most 1.10, a spread of 1.05 [1.03-1.12] fails: the median meets the limit but 1.12 does
// not.
bool goalMet(const Spread& s, const Goal& g) {
    const auto meets = [&](double v) { return g.atMost ? v <= g.limit : v >= g.limit; };
    return meets(s.median) && meets(worseEnd(s, g));
}

RoundRule::RoundRule(int minRounds, int maxRounds, double maxSeconds, double tolerance)
    : minRounds_(minRounds),
      maxRounds_(maxRounds),
      maxSeconds_(maxSeconds),
      tolerance_(tolerance) {}

Stop RoundRule::after(const std::vector<Spread>& figures, double elapsedSeconds) {
    ++rounds_;
    const bool narrow = std::all_of(figures.begin(), figures.end(),
                                    [&](const Spread& s) { return within(s, tolerance_); });
    const bool narrowTwice = narrow && narrowBefore_;
    // Updated in early rounds too, so narrow rounds 7 and 8 are enough when the minimum is 8.
    narrowBefore_ = narrow;
    // Tested before the caps, so a last permitted round that settles is reported as settled.
    if (rounds_ >= minRounds_ && narrowTwice) return Stop::Settled;
    if (rounds_ >= maxRounds_) return Stop::RoundCap;
    if (elapsedSeconds >= maxSeconds_) return Stop::TimeCap;
    return Stop::No;
}

std::string formatSpread(const Spread& s, const char* format) {
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, format, s.median);
    std::snprintf(b, sizeof b, format, s.low);
    std::snprintf(c, sizeof c, format, s.high);
    return std::string(a) + " [" + b + "-" + c + "]";
}

std::string formatRounds(int rounds, Stop stop) {
    const char* why = stop == Stop::Settled    ? "settled"
                      : stop == Stop::RoundCap ? "cap"
                      : stop == Stop::TimeCap  ? "time cap"
                                               : "running";
    return std::to_string(rounds) + " " + why;
}
