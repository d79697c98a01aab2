// Replaces the global operator new of the benchmark binary so that the allocations made while an
// event is handled can be counted, and traced back to the call out of the program's own code.

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "BenchSupport.h"

namespace {

constexpr int MAX_TRACES = 20000;
constexpr int MAX_FRAMES = 40;

// The name given to a frame of this executable that has no exported symbol.
constexpr char UNNAMED_HERE[] = "(unnamed here)";

struct Trace {
    void* frames[MAX_FRAMES];
    int depth;
    std::size_t size;
};

// Only the thread that counts touches these; the GL driver's own threads are not counted.
thread_local long allocationCount = 0;
thread_local bool tracing = false;
Trace traces[MAX_TRACES];
int traceCount = 0;

void* allocate(std::size_t size, std::size_t alignment) {
    ++allocationCount;
    if (tracing && traceCount < MAX_TRACES) {
        Trace& t = traces[traceCount++];
        t.depth = backtrace(t.frames, MAX_FRAMES);
        t.size = size;
    }
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* p = allocate(size, alignment);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

std::string lookUpSymbol(void* address) {
    Dl_info info;
    Dl_info self;
    const bool found = dladdr(address, &info) != 0;
    if (found && info.dli_sname == nullptr &&
        dladdr(reinterpret_cast<void*>(&lookUpSymbol), &self) != 0 &&
        self.dli_fbase == info.dli_fbase) {
        return UNNAMED_HERE;
    }
    if (!found || info.dli_sname == nullptr) {
        const char* object =
            info.dli_fname != nullptr ? std::strrchr(info.dli_fname, '/') : nullptr;
        return std::string("?? in ") + (object != nullptr ? object + 1 : "??");
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

std::string symbolOf(void* address) {
    static std::map<void*, std::string> known;
    const auto it = known.find(address);
    if (it != known.end()) return it->second;
    return known[address] = lookUpSymbol(address);
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The editor's own functions: the canvas, the main window and the curve arithmetic.
bool isProgramCode(const std::string& name) {
    static const char* const OWN[] = {
        "MyGLCanvas::",         "tamvikFrm::",   "BSplineCurve::", "formatCoordinates(",
        "normalisedX(",         "normalisedY(",  "pickPoint(",     "hitsPoint(",
        "refineUniform(",       "cornerCut(",    "allFinite(",     "fillUniformKnots(",
        "refinementExhausted(", "CanvasInput::", "View::",         "paintCanvas(",
        "setUpProjection(",
    };
    for (const char* own : OWN) {
        if (startsWith(name, own)) return true;
    }
    return false;
}

// Building a value of its own (a string) is the program's work, whoever's code allocates.
bool isValueBuilding(const std::string& callee) {
    return startsWith(callee, "operator new") || startsWith(callee, "wxString::") ||
           startsWith(callee, "std::");
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

long allocationsHere() { return allocationCount; }

void traceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder; do that before anything is traced.
        void* frames[2];
        backtrace(frames, 2);
        traceCount = 0;
    }
    tracing = on;
}

int reportTracedAllocations(const char* title) {
    struct Group {
        int count = 0;
        std::size_t bytes = 0;
        bool own = false;
    };
    std::map<std::string, Group> groups;
    int own = 0;
    for (int i = 0; i < traceCount; ++i) {
        const Trace& t = traces[i];
        // frames[0] is the allocator; a frame of the executable without an exported name is a
        // compiler-made part of the named function that called it.
        std::string names[MAX_FRAMES];
        for (int f = 0; f < t.depth; ++f) names[f] = symbolOf(t.frames[f]);
        int first = -1;
        for (int f = 1; f < t.depth && first < 0; ++f) {
            int named = f;
            while (named < t.depth && names[named] == UNNAMED_HERE) ++named;
            if (named < t.depth && isProgramCode(names[named])) {
                first = f;
                if (named != f) names[f] = names[named] + " (part)";
            }
        }
        std::string key;
        bool isOwn = false;
        if (first < 0) {
            key = "(no program frame) " + names[std::min(2, t.depth - 1)];
        } else {
            const std::string& callee = names[first - 1];
            isOwn = isValueBuilding(callee);
            key = names[first] + "  ->  " + callee;
        }
        // BENCH_STACKS=1 prints one whole call stack for each group.
        if (std::getenv("BENCH_STACKS") != nullptr && groups.find(key) == groups.end()) {
            for (int f = 0; f < t.depth; ++f) std::printf("    #%d %s\n", f, names[f].c_str());
        }
        Group& g = groups[key];
        ++g.count;
        g.bytes += t.size;
        g.own = isOwn;
        if (isOwn) ++own;
    }
    std::printf("%s: %d allocation(s), %d by the program's own code\n", title, traceCount, own);
    for (const auto& [key, g] : groups) {
        std::printf("  %3d x %6zu B  %-8s %s\n", g.count, g.bytes, g.own ? "OWN" : "toolkit",
                    key.c_str());
    }
    return own;
}
