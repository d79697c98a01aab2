#include "ProcessMemory.h"

#include <cmath>
#include <cstdio>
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
