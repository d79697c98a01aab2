// Loaded with LD_PRELOAD into a program the drag benchmark starts: times every glXSwapBuffers
// and records it in the shared file the benchmark names. The program itself is not changed.

#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "SwapLog.h"

namespace {

using SwapFunction = void (*)(Display*, GLXDrawable);

SwapLog* openLog() {
    const char* path = std::getenv(SWAP_LOG_VARIABLE);
    if (path == nullptr) return nullptr;
    const int fd = open(path, O_RDWR);
    if (fd < 0) return nullptr;
    void* map = mmap(nullptr, sizeof(SwapLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return map == MAP_FAILED ? nullptr : static_cast<SwapLog*>(map);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display,
                                                                      GLXDrawable drawable) {
    static const SwapFunction real =
        reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static SwapLog* const log = openLog();
    const std::uint64_t before = monotonicNs();
    real(display, drawable);
    const std::uint64_t after = monotonicNs();
    if (log == nullptr) return;
    // One writer: the program draws on one thread.
    const std::uint64_t index = log->count.load(std::memory_order_relaxed);
    log->before[index % SWAP_LOG_CAPACITY] = before;
    log->after[index % SWAP_LOG_CAPACITY] = after;
    log->count.store(index + 1, std::memory_order_release);
}
