// Starts the editor, waits for its window, closes it the way a window manager does (a
// WM_DELETE_WINDOW message) and expects the program to end by itself with status 0 and without
// a GTK critical on its error output.
//
// Usage: run_and_close PROGRAM

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char* const TITLE = "Uniform B-spline refinement";

using Clock = std::chrono::steady_clock;

// Depth-first search below root for a viewable window carrying the title.
Window findTitled(Display* display, Window root) {
    Window rootOut = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, TITLE) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) found = findTitled(display, children[i]);
    }
    if (children != nullptr) XFree(children);
    return found;
}

void sendDelete(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Collects what the child writes to its error output, without blocking.
void drain(int fd, std::string& out) {
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    int errors[2];
    if (pipe(errors) != 0) return 2;
    const pid_t child = fork();
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    close(errors[1]);
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    std::string stderrText;

    int status = 0;
    bool exited = false;
    const auto waitExit = [&](std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!exited && Clock::now() < end) {
            drain(errors[0], stderrText);
            if (waitpid(child, &status, WNOHANG) == child) exited = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        drain(errors[0], stderrText);
    };

    Window window = 0;
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (window == 0 && Clock::now() < end) {
        drain(errors[0], stderrText);
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        window = findTitled(display, DefaultRootWindow(display));
        if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    int result = 0;
    if (window == 0) {
        if (exited) {
            std::fprintf(stderr, "the program ended before showing its window\n");
        } else {
            std::fprintf(stderr, "no window titled \"%s\" appeared\n", TITLE);
        }
        result = 1;
    } else {
        // Let the program reach its event loop before the close request arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sendDelete(display, window);
        waitExit(std::chrono::seconds(15));
        if (!exited) {
            std::fprintf(stderr, "the program did not end after its window was closed\n");
            result = 1;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the program ended with %s %d\n",
                         WIFEXITED(status) ? "status" : "signal",
                         WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            result = 1;
        }
    }
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (stderrText.find("Gtk-CRITICAL") != std::string::npos) {
        std::fprintf(stderr, "GTK reported a critical error:\n");
        result = 1;
    }
    std::fputs(stderrText.c_str(), stderr);
    XCloseDisplay(display);
    return result;
}
