/*
 * Takes memory figures from the text the kernel offers for each process under /proc. Each call
 * opens and parses its file afresh, so two readings can be subtracted to see a change. A file that
 * cannot be opened gives NaN, or an empty list from residentByMapping, rather than zero.
 */
#include "ProcessMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double residentMiBIn(const char* statusPath) {
    std::FILE* f = std::fopen(statusPath, "r");
    if (f == nullptr) return NAN;
    char line[256];
    // Stays NaN when no VmRSS line matches, and the division keeps it NaN; 20480 kB gives 20.0.
    double kib = NAN;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::sscanf(line, "VmRSS: %lf kB", &kib) == 1) break;
    }
    std::fclose(f);
    return kib / 1024.0;
}

}  // namespace

double residentMiB() { return residentMiBIn("/proc/self/status"); }

double residentMiB(pid_t pid) {
    return residentMiBIn(("/proc/" + std::to_string(pid) + "/status").c_str());
}

double minorFaults(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr) return NAN;
    char text[1024] = {};
    const std::size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = '\0';
    // The fields after the command's name, which may hold spaces and parentheses itself: the
    // state, then ppid, pgrp, session, tty, tpgid, flags and minflt.
    const char* after = std::strrchr(text, ')');
    unsigned long long faults = 0;
    // Skipped fields do not count in sscanf's result, so 1 means that minflt itself was read.
    if (after == nullptr ||
        std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %llu", &faults) != 1) {
        return NAN;
    }
    return static_cast<double>(faults);
}

std::vector<MappedResident> residentByMapping(pid_t pid) {
    std::vector<MappedResident> sums;
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps").c_str(), "r");
    if (f == nullptr) return sums;
    char line[4096];
    // The name from the latest header line. The Rss line that follows is added under it, so a
    // library mapped in several pieces ends up as one sum.
    std::string what;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        double kib = 0;
        if (std::sscanf(line, "Rss: %lf kB", &kib) == 1) {
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&](const MappedResident& m) { return m.what == what; });
            if (it == sums.end()) it = sums.insert(sums.end(), {what, 0});
            it->mib += kib / 1024.0;
            continue;
        }
        // A mapping's header: its range, then perms, offset, device, inode and an optional name.
        unsigned long from = 0, to = 0;
        int nameAt = 0;
        // %n is not counted, so nameAt tells whether the fields before the name were all passed. A
        // line such as Size: fails at the first number and is skipped.
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &from, &to, &nameAt) < 2 ||
            nameAt == 0) {
            continue;
        }
        std::string name = line + nameAt;
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        if (name.empty()) name = "[anon]";
        const std::size_t slash = name.rfind('/');
        what = slash == std::string::npos ? name : name.substr(slash + 1);
    }
    std::fclose(f);
    return sums;
}
