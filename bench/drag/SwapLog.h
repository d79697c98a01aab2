#pragma once

// The record the swap timer writes into a shared file and the drag benchmark reads: how many
// buffer swaps the process made, and the monotonic clock before and after each of the latest ones.

#include <atomic>
#include <cstdint>
#include <ctime>

constexpr std::uint64_t SWAP_LOG_CAPACITY = 1 << 16;

struct SwapLog {
    std::atomic<std::uint64_t> count;
    std::uint64_t before[SWAP_LOG_CAPACITY];
    std::uint64_t after[SWAP_LOG_CAPACITY];
};

// The variable naming the shared file; set by the benchmark for the programs it starts.
constexpr const char* SWAP_LOG_VARIABLE = "BSPLINE_BENCH_SWAP_LOG";

inline std::uint64_t monotonicNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(t.tv_nsec);
}
