// The X servers the tests run on (the harness's own and with-display's) keep every connection
// while other clients come and go. Any client may reach a test's display number (one left over by
// a test whose server had that number before); if its leaving reset the server, the reset would
// drop the test's own connection while it was still being set up, and the test would fail with
// "cannot open the display to watch".

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "ProgramRun.h"

// Last: X11's macros would clash with the test framework's names.
#include <X11/Xlib.h>

namespace {

// A connection to the display's socket that has sent nothing yet: the server has taken it, and
// it is still to be set up.
int connectRaw(const std::string& display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the set-up request of a client without authorisation and reads the first byte of the
// answer: 1 for success; 0 for refused; -1 for a connection the server closed.
int finishSetUp(int fd) {
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) {
        return -1;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return -1;
    unsigned char answer = 0;
    return recv(fd, &answer, 1, 0) == 1 ? answer : -1;
}

// Where the display comes from, and what keeps it while the case runs.
struct ServerCase {
    const char* name;
    bool script;  // with-display's server, else the harness's own
};

const ServerCase SERVERS[] = {{"Harness", false}, {"WithDisplay", true}};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class TestXServer : public testing::TestWithParam<ServerCase> {};

// with-display's server, its display number told by the command it runs on it; its temporary
// files in tmpdir where given.
std::string withDisplay(std::unique_ptr<Child>& script, const std::string& tmpdir = "") {
    std::vector<std::string> env = {"TEST_DISPLAY"};
    if (!tmpdir.empty()) env.push_back("TMPDIR=" + tmpdir);
    script = std::make_unique<Child>(
        std::vector<std::string>{WITH_DISPLAY, "bash", "-c", "echo \"$DISPLAY\" >&2; sleep 60"},
        env);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (script->errors().find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        script->poll();
    }
    const std::string& text = script->errors();
    return text.rfind(':', 0) == 0 ? text.substr(0, text.find('\n')) : "";
}

}  // namespace

TEST_P(TestXServer, ConnectionBeingSetUpSurvivesTheLastOtherClientLeaving) {
    std::unique_ptr<XServer> own;
    std::unique_ptr<Child> script;
    std::string display;
    if (GetParam().script) {
        display = withDisplay(script);
    } else {
        own = std::make_unique<XServer>();
        display = own->name();
    }
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const int waiting = connectRaw(display);
    ASSERT_GE(waiting, 0) << "cannot reach " << display << "'s socket";
    // Another client comes after it and leaves: the server has no set-up client left.
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_EQ(finishSetUp(waiting), 1)
        << "the server dropped the connection being set up when the other client left (it reset)";
    close(waiting);
}

INSTANTIATE_TEST_SUITE_P(Servers, TestXServer, testing::ValuesIn(SERVERS),
                         [](const testing::TestParamInfo<ServerCase>& test) {
                             return std::string(test.param.name);
                         });

// A harness kills a test's with-display with SIGKILL when the test times out or its case ends
// (the child's group, as ProgramRun does), and no trap runs then: with-display leaves nothing in
// the temporary folder all the same, once its server has started.
TEST(WithDisplay, KilledLeavesNothingInTheTemporaryFolder) {
    char pattern[] = "/tmp/with-display-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path tmpdir = pattern;
    {
        std::unique_ptr<Child> script;
        ASSERT_FALSE(withDisplay(script, tmpdir.string()).empty()) << "Xvfb did not start";
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmpdir)) {
        left.push_back(entry.path().filename().string());
    }
    std::filesystem::remove_all(tmpdir);
    EXPECT_TRUE(left.empty()) << "left behind: " << testing::PrintToString(left);
}
