#pragma once

// What the kernel says of a process's memory, read from its status under /proc: one reader for
// the benchmarks, which measure the editor from inside and from outside, and the tests that hold
// its memory to account.

#include <sys/types.h>

#include <string>
#include <vector>

// Resident memory in MiB, or NaN where the kernel's account cannot be read.
double residentMiB();
double residentMiB(pid_t pid);

// The same, mapping by mapping from the kernel's smaps, summed by what each maps: a file by its
// name, "[heap]", "[anon]" for memory mapped without a name, and the kernel's other names.
struct MappedResident {
    std::string what;
    double mib = 0;
};
std::vector<MappedResident> residentByMapping(pid_t pid);

// Minor page faults of the whole process so far, from its stat under /proc; NaN where it cannot be
// read.
double minorFaults(pid_t pid);
