// One draw for input that comes faster than the canvas draws, without a display: the canvas's
// draw, its question whether more input waits, and its queue for work after that input are
// stand-ins the test drives.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoalescedDraw.h"

namespace {

struct Harness {
    int draws = 0;
    bool waiting = false;
    std::vector<std::function<void()>> queued;
    CoalescedDraw coalesced{[this] { ++draws; }, [this] { return waiting; },
                            [this](std::function<void()> work) { queued.push_back(work); }};

    // The input that waited is handled: what was queued behind it runs.
    void runQueued() {
        std::vector<std::function<void()>> now;
        now.swap(queued);
        for (auto& work : now) work();
    }
};

// One step of a case: a request with or without more input waiting, a draw by other means, or
// the queued work run; then the draws so far and the work queued.
enum class Act { REQUEST_ALONE, REQUEST_WITH_MORE, DRAWN_ELSEWHERE, RUN_QUEUED };
struct Step {
    Act act;
    int draws;
    std::size_t queued;
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CoalescedDrawTest : public ::testing::TestWithParam<Case> {};

TEST_P(CoalescedDrawTest, DrawsOnceForTheInputQueuedTogether) {
    Harness h;
    int i = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++i));
        switch (step.act) {
            case Act::REQUEST_ALONE:
                h.waiting = false;
                h.coalesced.request();
                break;
            case Act::REQUEST_WITH_MORE:
                h.waiting = true;
                h.coalesced.request();
                break;
            case Act::DRAWN_ELSEWHERE:
                h.coalesced.drawn();
                break;
            case Act::RUN_QUEUED:
                h.runQueued();
                break;
        }
        EXPECT_EQ(h.draws, step.draws);
        EXPECT_EQ(h.queued.size(), step.queued);
    }
    EXPECT_FALSE(h.coalesced.pending());
}

INSTANTIATE_TEST_SUITE_P(
    Input, CoalescedDrawTest,
    ::testing::Values(Case{"AloneDrawsAtOnce",
                           {{Act::REQUEST_ALONE, 1, 0}, {Act::REQUEST_ALONE, 2, 0}}},
                      Case{"ABurstDrawsOnceAfterIt",
                           {{Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::RUN_QUEUED, 1, 0}}},
                      Case{"TheLastOfABurstDrawsForAll",
                           {{Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::REQUEST_ALONE, 1, 1},
                            {Act::RUN_QUEUED, 1, 0}}},
                      Case{"ADrawElsewhereSettlesWhatWasOwed",
                           {{Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::DRAWN_ELSEWHERE, 0, 1},
                            {Act::RUN_QUEUED, 0, 0}}},
                      Case{"ANewBurstAfterTheDrawQueuesAgain",
                           {{Act::REQUEST_WITH_MORE, 0, 1},
                            {Act::RUN_QUEUED, 1, 0},
                            {Act::REQUEST_WITH_MORE, 1, 1},
                            {Act::RUN_QUEUED, 2, 0}}}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
