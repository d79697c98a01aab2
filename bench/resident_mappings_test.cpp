// The long session's report says which mappings grew; that rests on reading the kernel's smaps
// right: every mapping's pages counted, under the name of what it maps.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ProcessMemory.h"

namespace {

// One name can cover several mappings, so the sizes of all entries whose name matches exactly are
// added; an absent name gives 0.
double mibOf(const std::vector<MappedResident>& mappings, const std::string& what) {
    double sum = 0;
    for (const MappedResident& m : mappings) {
        if (m.what == what) sum += m.mib;
    }
    return sum;
}

double totalOf(const std::vector<MappedResident>& mappings) {
    double sum = 0;
    for (const MappedResident& m : mappings) sum += m.mib;
    return sum;
}

// 48u << 20 is 50331648 bytes, or 48 MiB; BLOCK_MIB holds the same size in the unit of the
// reports, so the two must change together.
constexpr std::size_t BLOCK = 48u << 20;
constexpr double BLOCK_MIB = 48.0;

TEST(ResidentByMapping, TouchedAnonymousMemoryCountsAsAnonAndGoesWithItsMapping) {
    const double before = mibOf(residentByMapping(getpid()), "[anon]");
    void* block = mmap(nullptr, BLOCK, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    // Private anonymous pages become resident only once written; without this the growth would
    // stay near 0 instead of 48.
    std::memset(block, 1, BLOCK);
    const double touched = mibOf(residentByMapping(getpid()), "[anon]");
    munmap(block, BLOCK);
    const double after = mibOf(residentByMapping(getpid()), "[anon]");
    EXPECT_NEAR(touched - before, BLOCK_MIB, 1.0);
    EXPECT_NEAR(after, before, 1.0);
}

TEST(ResidentByMapping, AFileCountsUnderItsNameWithoutTheFolder) {
    char path[] = "/tmp/resident-mappings-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::vector<char> bytes(BLOCK / 8, 'x');
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    void* mapped = mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    volatile char sum = 0;
    // One read per 4096 bytes brings the file's pages into the mapping, 1536 reads for its 6 MiB;
    // volatile keeps the compiler from dropping the loop.
    for (std::size_t i = 0; i < bytes.size(); i += 4096) sum += static_cast<const char*>(mapped)[i];
    // Taken before munmap, since smaps lists only current mappings.
    const std::vector<MappedResident> mappings = residentByMapping(getpid());
    munmap(mapped, bytes.size());
    close(fd);
    unlink(path);
    const std::string name = std::strrchr(path, '/') + 1;
    EXPECT_NEAR(mibOf(mappings, name), BLOCK_MIB / 8, 0.5);
    // Exactly 0 works here because no entry carries the full path, so mibOf returns its starting
    // sum.
    EXPECT_EQ(mibOf(mappings, path), 0.0);
}

TEST(ResidentByMapping, TheMappingsTogetherAreTheProcessResidentMemory) {
    // The kernel's totals in status are kept per CPU and may lag by a few pages each.
    const std::vector<MappedResident> mappings = residentByMapping(getpid());
    // The two figures are read one after the other, so memory may also change between them.
    EXPECT_NEAR(totalOf(mappings), residentMiB(getpid()), 4.0);
    EXPECT_GT(mibOf(mappings, "[stack]"), 0.0);
    EXPECT_GT(mibOf(mappings, "libc.so.6"), 0.0);
}

}  // namespace
