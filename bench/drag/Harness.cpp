/*
 * Spawns a private Xvfb and the measured programs, drives them with synthetic XTest input, and
 * reads their progress back from shared memory and /proc. Server::start has to come first, since
 * it yields the display name that openWithXTest and Program::start take. Program::start then
 * creates the swap file and passes its path to the child through the environment, together with
 * the preloaded timer. From there the child publishes its swaps in that mapping, and waitBeyond
 * polls the count. Destructors end the processes and remove the mapping and its file, so an object
 * must outlive the use of its child or log.
 */
#include "Harness.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ProcessMemory.h"

extern char** environ;

// Both stamps become doubles before the subtraction, so a `to` earlier than `from` gives a
// negative time instead of wrapping: 5000000 to 3000000 ns is -2 ms.
double msSince(std::uint64_t from, std::uint64_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) / 1e6;
}

// Fractions survive down to a microsecond (0.5 ms sleeps 500 us), and zero or negative times
// return at once.
void sleepMs(double ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1e3)));
}

std::string exeDir() {
    char path[4096];
    // readlink writes no terminator, so one byte of the buffer is kept back for it.
    const ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) return ".";
    path[len] = '\0';
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr) return "?";
    char text[32] = {};
    const bool ok = std::fscanf(f, "%31s", text) == 1;
    std::fclose(f);
    return ok ? text : "?";
}

// Xvfb picks a free display number itself and writes it to the pipe; start blocks until that line
// arrives, which also means the server is ready for clients.
bool Server::start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "2560x1600x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before reading: while it stayed open, a server
    // that died early would never bring end of file and read would block forever.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char buf[32] = {};
    std::size_t got = 0;
    // The number may come in pieces, so reading goes on to the newline. The last byte of buf stays
    // zero, which keeps the text terminated for atoi: "99\n" becomes ":99".
    while (got < sizeof buf - 1) {
        const ssize_t r = read(fds[0], buf + got, sizeof buf - 1 - got);
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
        if (std::memchr(buf, '\n', got) != nullptr) break;
    }
    close(fds[0]);
    if (got == 0) return false;
    display = ":" + std::to_string(std::atoi(buf));
    return true;
}

Server::~Server() {
    // The guard matters because kill with pid -1 would signal every process the user may signal.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

Display* openWithXTest(const std::string& display) {
    Display* dpy = XOpenDisplay(display.c_str());
    int ev, er, major, minor;
    if (dpy != nullptr && !XTestQueryExtension(dpy, &ev, &er, &major, &minor)) {
        XCloseDisplay(dpy);
        dpy = nullptr;
    }
    return dpy;
}

bool SwapFile::create() {
    char name[] = "/dev/shm/bspline-swaps-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    // Recorded before the steps that can still fail, so that the destructor unlinks the file in
    // those cases too.
    path = name;
    // Growing the empty file fills it with zeros, so the swap count starts at 0.
    if (ftruncate(fd, sizeof(SwapLog)) != 0) {
        close(fd);
        return false;
    }
    void* map = mmap(nullptr, sizeof(SwapLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (map == MAP_FAILED) return false;
    log = static_cast<SwapLog*>(map);
    return true;
}

// The count is tested before the clock, so a swap already made succeeds even with a timeout of
// zero. Polling every 20 us bounds how finely the wait can end; the swap's own time comes from the
// log.
bool SwapFile::waitBeyond(std::uint64_t seen, double timeoutMs) const {
    const std::uint64_t end = monotonicNs() + static_cast<std::uint64_t>(timeoutMs * 1e6);
    while (count() <= seen) {
        if (monotonicNs() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return true;
}

SwapFile::~SwapFile() {
    if (log != nullptr) munmap(log, sizeof(SwapLog));
    if (!path.empty()) unlink(path.c_str());
}

bool Program::start(const std::vector<std::string>& args, const std::string& display,
                    const std::string& preload) {
    if (!swaps.create()) return false;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The inherited values are dropped because a second entry of the same name would leave it
        // to the child's lookup which one counts.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("LD_PRELOAD=" + preload);
    env.push_back(std::string(SWAP_LOG_VARIABLE) + "=" + swaps.path);
    std::vector<char*> envp, argv;
    // Pointers are taken only once env is complete: a later push_back could move the strings and
    // leave them dangling.
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// Waiting reaps the child, and resetting pid makes a second call do nothing, which the destructor
// relies on after an explicit stop.
void Program::stop() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// Adds up the first field of each thread's schedstat, its nanoseconds on a CPU. The sum covers
// threads alive at the moment of reading; one that ends during the walk is skipped.
double Program::cpuMs() const {
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return 0;
    double total = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (f == nullptr) continue;
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1) total += static_cast<double>(ns) / 1e6;
        std::fclose(f);
    }
    closedir(d);
    return total;
}

// The leading :: reaches the free function; without it the name would find this member.
double Program::minorFaults() const { return ::minorFaults(pid); }

// Flushing sends the motion without waiting for the server, so the caller is not held up by a
// round trip.
void Input::move(int x, int y) {
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XFlush(dpy);
}

void Input::button(bool down) {
    XTestFakeButtonEvent(dpy, 1, down ? True : False, CurrentTime);
    XFlush(dpy);
}

void Input::click(int x, int y) {
    move(x, y);
    button(true);
    button(false);
    // Returns once the server has processed the click, which does not mean that the program has
    // handled it.
    XSync(dpy, False);
}

void Input::key(unsigned long keysym, bool control) {
    const KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    // Ctrl goes down before the key and up after it, so that both key events carry the modifier.
    if (control) XTestFakeKeyEvent(dpy, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (control) XTestFakeKeyEvent(dpy, ctrl, False, CurrentTime);
    XFlush(dpy);
}

void Input::wheelUp() {
    XTestFakeButtonEvent(dpy, 4, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 4, False, CurrentTime);
    XSync(dpy, False);
}

void Input::type(const std::string& text) {
    for (char c : text) {
        // The digit keysyms are consecutive: '7' - '0' is 7, giving XK_7. No Shift is ever sent.
        const KeyCode code = XKeysymToKeycode(dpy, XK_0 + (c - '0'));
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    }
    XSync(dpy, False);
}
