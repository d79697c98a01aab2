#include "ProcessMemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

double residentMiBIn(const char* statusPath) {
    std::FILE* f = std::fopen(statusPath, "r");
    if (f == nullptr) return NAN;
    char line[256];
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
    if (after == nullptr ||
        std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %llu", &faults) != 1) {
        return NAN;
    }
    return static_cast<double>(faults);
}
