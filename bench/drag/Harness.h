#pragma once

// What the drag benchmark drives from outside: a private X server, the programs it starts there
// with the swap timer loaded, the shared record of their swaps, what the scheduler and the kernel
// say of each process, and real input through XTest.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "SwapLog.h"

// A point on the screen or in a window, in pixels.
struct Spot {
    int x, y;
};

double msSince(std::uint64_t from, std::uint64_t to);
void sleepMs(double ms);

// The folder of this executable: the programs it starts are built beside it.
std::string exeDir();

// The 1-minute load average: the machine may be shared.
std::string loadAverage();

// A private X server, so that the benchmark never moves the user's pointer.
struct Server {
    pid_t pid = -1;
    std::string display;

    Server() = default;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    bool start();
    ~Server();
};

// The display with the XTest extension, or null (with nothing left open) if either is missing.
Display* openWithXTest(const std::string& display);

// The shared swap record of one started program.
struct SwapFile {
    std::string path;
    SwapLog* log = nullptr;

    SwapFile() = default;
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;
    bool create();
    std::uint64_t count() const { return log->count.load(std::memory_order_acquire); }
    std::uint64_t after(std::uint64_t i) const { return log->after[i % SWAP_LOG_CAPACITY]; }
    // Waits until more than `seen` swaps were made; false on timeout.
    bool waitBeyond(std::uint64_t seen, double timeoutMs) const;
    ~SwapFile();
};

// A program started on the private display with the swap timer preloaded, its output discarded.
struct Program {
    pid_t pid = -1;
    SwapFile swaps;

    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool start(const std::vector<std::string>& args, const std::string& display,
               const std::string& preload);
    void stop();
    // CPU time of all the process's threads, from the scheduler's own account.
    double cpuMs() const;
    // Minor page faults of the whole process so far, from the kernel's account.
    double minorFaults() const;
    ~Program() { stop(); }
};

// Real input through the XTest extension.
struct Input {
    Display* dpy = nullptr;

    void move(int x, int y);
    void button(bool down);
    void click(int x, int y);
    // One notch of the wheel turned up, away from the user (X button 4).
    void wheelUp();
    // Digits only.
    void type(const std::string& text);
    // One press and release of the key with that keysym, with Ctrl held if asked.
    void key(unsigned long keysym, bool control = false);
};
