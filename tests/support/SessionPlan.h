#pragma once

// What a random session plays: its test's seeds and number of actions, or, to replay one session,
// the seed and the count that the environment gives (PREFIX_SEED, PREFIX_ACTIONS).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct SessionPlan {
    std::string prefix;
    std::vector<std::uint64_t> seeds;
    int actions;

    std::vector<std::uint64_t> seedsToPlay() const {
        if (const char* seed = std::getenv((prefix + "_SEED").c_str())) {
            return {std::strtoull(seed, nullptr, 10)};
        }
        return seeds;
    }
    int actionsToPlay() const {
        if (const char* count = std::getenv((prefix + "_ACTIONS").c_str())) {
            return std::atoi(count);
        }
        return actions;
    }
};
