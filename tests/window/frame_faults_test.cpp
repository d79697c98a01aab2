// A frame of the canvas takes no page faults once the first frames of a curve are drawn: the
// memory that the drawing's libraries allocate and free each frame stays in the program for the
// next frame instead of going back to the kernel and being faulted in afresh. Counted by the
// kernel, not timed.

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "ProcessMemory.h"
#include "Sanitizer.h"
#include "port/Port.h"

namespace {

// Frames drawn first, while the libraries grow their buffers for the curve.
constexpr int WARM_FRAMES = 40;
constexpr int COUNTED_FRAMES = 40;
// A frame that gets its memory from the kernel afresh faults hundreds to thousands of pages (800 at
// 98 points, 5600 at 3074); one that reuses what the last one freed faults none to a few dozen.
constexpr long MOST_FAULTS_PER_FRAME = 50;
// Memory freed just before the canvas's last frame, in blocks that the allocator keeps in its heap
// (under its mmap threshold), and the least of it that must go back at rest.
constexpr int FREED_BLOCKS = 40;
constexpr std::size_t BLOCK_BYTES = 1u << 20;
constexpr double RETURNED_AT_REST_MIB = 20;

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

class FrameFaultsTest : public GuiTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite() { port::keepFreedMemory(); }
    void SetUp() override {
        // What is counted here is glibc's allocator keeping what the frames freed; the plain build
        // runs these.
        if (UNDER_ADDRESS_SANITIZER)
            GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
        GuiTest::SetUp();
    }
    // A curve of n points from five, refined as the user refines it, shown.
    void showRefined(int n);
};

void FrameFaultsTest::showRefined(int n) {
    BSplineCurve& c = canvas->curve;
    c = BSplineCurve();
    c.pointCount = c.placedCount = 5;
    for (int i = 0; i < 5; ++i) {
        c.ctrlPoints[i] = {-0.8f + 0.4f * static_cast<float>(i), i % 2 == 0 ? -0.5f : 0.6f, 0};
    }
    c.degree = WORKFLOW_DEGREE;
    c.knotCount = static_cast<int>(knotsNeeded(c.pointCount, c.degree));
    fillUniformKnots(c.knots, c.knotCount);
    while (c.pointCount < n) ASSERT_TRUE(refineUniform(c));
    ASSERT_EQ(c.pointCount, n);
    canvas->drawCurve = true;
}

TEST_P(FrameFaultsTest, AFrameTakesNoPageFaults) {
    showRefined(GetParam());
    BSplineCurve& c = canvas->curve;

    // Each frame drags a point, as a drag's frames do.
    std::vector<long> faults;
    for (int i = 0; i < WARM_FRAMES + COUNTED_FRAMES; ++i) {
        c.ctrlPoints[c.pointCount / 2].y = 0.01f * static_cast<float>(i % 20);
        const long before = minorFaults();
        canvas->Draw();
        if (i >= WARM_FRAMES) faults.push_back(minorFaults() - before);
    }
    // The median frame: now and then the heap grows for good, once.
    std::sort(faults.begin(), faults.end());
    EXPECT_LE(faults[faults.size() / 2], MOST_FAULTS_PER_FRAME) << "minor page faults per frame";
}

// What the frames freed and the allocator kept goes back once the canvas rests: a long session
// holds no more than its frames need. The memory freed is the test's own, so that the figure does
// not hang on how much a release's GL driver frees in a frame.
TEST_F(FrameFaultsTest, AtRestTheFreedMemoryGoesBack) {
    showRefined(98);
    std::vector<char*> blocks;
    for (int i = 0; i < FREED_BLOCKS; ++i) {
        char* block = static_cast<char*>(std::malloc(BLOCK_BYTES));
        ASSERT_NE(block, nullptr);
        std::memset(block, i + 1, BLOCK_BYTES);
        blocks.push_back(block);
    }
    for (char* block : blocks) std::free(block);
    canvas->Draw();
    const double busy = residentMiB();
    // Longer than the canvas waits after its last frame.
    waitFor([] { return false; }, 2000);
    EXPECT_LT(residentMiB(), busy - RETURNED_AT_REST_MIB)
        << "resident MiB at rest, " << busy << " after the frames";
}

INSTANTIATE_TEST_SUITE_P(Canvas, FrameFaultsTest, ::testing::Values(98, 3074),
                         [](const ::testing::TestParamInfo<int>& n) {
                             return "Points" + std::to_string(n.param);
                         });

}  // namespace
