// The whole window is usable on the desktops users have: each window manager's frame, larger
// text, another face, a small screen. The real window reports what GTK laid out and drew (see
// layout_report.cpp); the X server tells where the window manager put it.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameLayout.h"
#include "ProgramRun.h"

// Last: X11's macros would clash with the test framework's names.
#include <X11/Xlib.h>

namespace {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

struct Text {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Report {
    int width = 0, height = 0;
    std::map<std::string, Box> boxes;
    std::map<std::string, Text> texts;
    std::map<std::string, int> lines;
};

Report readReport(const std::string& path) {
    Report report;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        fields >> kind;
        if (kind == "window") {
            fields >> report.width >> report.height;
            continue;
        }
        fields >> name;
        if (kind == "box") {
            Box& b = report.boxes[name];
            fields >> b.x >> b.y >> b.width >> b.height;
        } else if (kind == "text") {
            Text& t = report.texts[name];
            fields >> t.left >> t.top >> t.right >> t.bottom;
        } else if (kind == "line") {
            fields >> report.lines[name];
        }
    }
    return report;
}

// The layout's scale shows in where the canvas now is against where it was drawn, and the margins
// right of and below the canvas grow with it.
double scaleOf(const Report& r) {
    return r.boxes.at("GLCanvas").x / static_cast<double>(layout::drawn(layout::Part::CANVAS).x);
}
int scaledMargin(int margin, double scale) { return static_cast<int>(std::lround(margin * scale)); }

// The bottom of the lowest of the canvas and the controls.
int lowestBottom(const Report& r) {
    int lowest = 0;
    for (const auto& [name, b] : r.boxes) lowest = std::max(lowest, b.bottom());
    return lowest;
}

// What of the window lies outside its client area or runs into something else; empty if nothing.
std::string layoutFaults(const Report& r) {
    std::ostringstream faults;
    for (const auto& [name, b] : r.boxes) {
        if (b.x < 0 || b.y < 0 || b.right() > r.width || b.bottom() > r.height) {
            faults << name << " " << b.width << "x" << b.height << "+" << b.x << "+" << b.y
                   << " is not wholly inside the " << r.width << "x" << r.height
                   << " client area; ";
        }
    }
    const Box& canvas = r.boxes.at("GLCanvas");
    const double scale = scaleOf(r);
    if (canvas.width != layout::CANVAS_SIDE || canvas.height != layout::CANVAS_SIDE) {
        faults << "the canvas is " << canvas.width << "x" << canvas.height << "; ";
    }
    if (r.width - canvas.right() < scaledMargin(layout::MARGIN_RIGHT, scale) - 1 ||
        r.height - canvas.bottom() < scaledMargin(layout::MARGIN_BOTTOM, scale) - 1) {
        faults << "the margin right of and below the canvas is " << r.width - canvas.right()
               << " x " << r.height - canvas.bottom() << "; ";
    }
    // Each label's drawn text ends before what stands right of it and the canvas, and above
    // what stands below it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> rightOf = {
        {"WxStaticText2", {"WxButtonTocke"}},
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> above = {
        {"WxStaticText1", {"WxEdit_br_tocaka", "WxButton_br_tocaka"}},
        {"WxStaticText2", {"WxStaticText3"}},
        {"WxStaticText3", {"wxSpinCtrl", "WxButtonDegree"}},
        {"WxStaticText4", {"testLabel"}},
    };
    for (const char* label :
         {"WxStaticText1", "WxStaticText2", "WxStaticText3", "WxStaticText4", "testLabel"}) {
        if (r.texts.count(label) == 0) {
            faults << label << " drew no text; ";
            continue;
        }
        const Text& t = r.texts.at(label);
        if (t.right >= canvas.x) faults << label << "'s text runs into the canvas; ";
    }
    for (const auto& [label, neighbours] : rightOf) {
        for (const std::string& n : neighbours) {
            if (r.texts.at(label).right >= r.boxes.at(n).x) {
                faults << label << "'s text ends at " << r.texts.at(label).right << ", under " << n
                       << " from " << r.boxes.at(n).x << "; ";
            }
        }
    }
    for (const auto& [label, neighbours] : above) {
        for (const std::string& n : neighbours) {
            if (r.texts.at(label).bottom > r.boxes.at(n).y) {
                faults << label << "'s text reaches down to " << r.texts.at(label).bottom
                       << ", under " << n << " from " << r.boxes.at(n).y << "; ";
            }
        }
    }
    // A button's text keeps 2 px from its sides and stays inside it top to bottom.
    for (const char* button : {"WxButton_br_tocaka", "WxButtonTocke", "WxButtonDegree",
                               "WxButtonUnifRef", "WxButtonClear"}) {
        const Box& b = r.boxes.at(button);
        const Text& t = r.texts.at(button);
        if (t.left < b.x + 2 || t.right > b.right() - 2 || t.top < b.y || t.bottom > b.bottom()) {
            faults << button << "'s text " << t.right - t.left << "x" << t.bottom - t.top
                   << " does not fit its " << b.width << "x" << b.height << " button; ";
        }
    }
    // A text box is as tall as its line of text.
    for (const auto& [box, line] : r.lines) {
        if (r.boxes.at(box).height < line) {
            faults << box << " is " << r.boxes.at(box).height << " px high for a line of " << line
                   << "; ";
        }
    }
    return faults.str();
}

const char* const DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu";

// A fontconfig set-up with only the DejaVu faces, as an install without recommended packages
// has: the system's own configuration, whose aliases make "Sans" DejaVu Sans there, with every
// font folder it names (the user's too) dropped for DejaVu's. Without those aliases "Sans" would
// be whichever DejaVu file comes first, with fonts-dejavu-extra a serif maths face. The cache
// folder comes first, so that what fontconfig writes goes there and not to the system's.
std::string onlyDejaVu(const std::string& dir) {
    const std::string path = dir + "/fonts.conf";
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n"
                           "  <cachedir>"
                        << dir
                        << "/cache</cachedir>\n"
                           "  <include>/etc/fonts/fonts.conf</include>\n"
                           "  <reset-dirs/>\n"
                           "  <dir>"
                        << DEJAVU_FOLDER
                        << "</dir>\n"
                           "</fontconfig>\n";
    return path;
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> windowManager;  // empty: none
    std::vector<std::string> env;
    bool dejaVuOnly;
    const char* screen;
    // How far off the centre the frame may be: where the window manager does not put the frame
    // where it is asked, as far as it puts it (the comment after the table).
    int centreTolerance = 3;
    // The screen's pixels to one of the toolkit's (GDK_SCALE).
    int deviceScale = 1;
};

const char* const SCREEN = "1920x1080x24";

// A window taller than its screen: its client area is as tall as the screen leaves it, and the
// layout cannot all show; the whole frame, title bar first, must still be on the screen, where it
// can be taken hold of. The window manager's own placement races the window's, so each case
// starts the window several times.
struct TallCase {
    const char* name;
    std::vector<std::string> windowManager;
    const char* textScale;
};

void PrintTo(const TallCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const LayoutCase CASES[] = {
    // Each window manager's own frame, at the default text.
    {"NoWindowManager", {},                                                      {}, false, SCREEN},
    {"metacity",        metacity(),                                              {}, false, SCREEN},
    {"mutter",          {"dbus-run-session", "--", "mutter", "--x11", "--replace"}, {}, false, SCREEN},
    {"xfwm4",           {"dbus-run-session", "--", "xfwm4", "--compositor=off"}, {}, false, SCREEN},
    {"openbox",         {"openbox"},                                             {}, false, SCREEN},
    {"icewm",           {"icewm"},                                               {}, false, SCREEN, 14},
    {"fluxbox",         {"fluxbox"},                                             {}, false, SCREEN, 12},
    {"kwin_x11",        {"dbus-run-session", "--", "kwin_x11", "--replace"},    {}, false, SCREEN},
    // Text set-ups under metacity.
    {"TextScale1_25",   metacity(), {"GDK_DPI_SCALE=1.25"}, false, SCREEN},
    {"TextScale1_5",    metacity(), {"GDK_DPI_SCALE=1.5"},  false, SCREEN},
    {"TextScale2",      metacity(), {"GDK_DPI_SCALE=2"},    false, SCREEN},
    {"OnlyDejaVu",      metacity(), {},                     true,  SCREEN},
    // The commonest laptop screen, with text a step larger.
    {"Laptop1366x768TextScale1_25", metacity(), {"GDK_DPI_SCALE=1.25"}, false, "1366x768x24"},
    // Twice the screen's pixels to the toolkit's: the frame the window manager announces in the
    // screen's pixels must count half.
    {"Scale2metacity", metacity(),  {"GDK_SCALE=2"}, false, "2560x1600x24", 3, 2},
    {"Scale2openbox",  {"openbox"}, {"GDK_SCALE=2"}, false, "2560x1600x24", 3, 2},
    {"Scale2kwin_x11", {"dbus-run-session", "--", "kwin_x11", "--replace"}, {"GDK_SCALE=2"}, false,
     "2560x1600x24", 3, 2},
};
// clang-format on
// icewm's and fluxbox's work areas leave out their bars along the bottom of the screen, and the
// window is centred in the work area: icewm's 13 px above the screen's centre, fluxbox's 10 px
// (Debian 12's 1.3.5) or 12 px (Debian 13's 1.3.7) above.

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/layout-test.XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST_P(LayoutTest, WholeWindowIsInsideItsFrameCentredAndNothingOverlaps) {
    const LayoutCase& c = GetParam();
    XServer server(c.screen);
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    if (!c.windowManager.empty()) {
        ASSERT_TRUE(server.startWindowManager(c.windowManager)) << c.name << " did not start";
    }
    TempDir dir;
    std::vector<std::string> extra = {"LAYOUT_REPORT=" + dir.path + "/report"};
    if (c.dejaVuOnly) extra.push_back("FONTCONFIG_FILE=" + onlyDejaVu(dir.path));
    extra.insert(extra.end(), c.env.begin(), c.env.end());
    const std::vector<std::string> env = environmentFor(server, extra);

    const RunResult run = runAndClose(LAYOUT_REPORT_TOOL, server.name(), env);
    ASSERT_TRUE(run.windowAppeared);
    EXPECT_TRUE(run.endedAfterClose);
    EXPECT_EQ(toolkitComplaints(run.errors), "");
    const Report report = readReport(dir.path + "/report");
    ASSERT_GT(report.width, 0) << "no report was written";
    EXPECT_EQ(report.width * c.deviceScale, run.clientWidth);
    EXPECT_EQ(report.height * c.deviceScale, run.clientHeight);
    EXPECT_EQ(layoutFaults(report), "");

    EXPECT_EQ(offCentre(run, c.centreTolerance), "");
    // The outer size is the window's own where that holds the layout, and grows just enough
    // where it does not (in the toolkit's pixels: a frame of one screen pixel counts none).
    const long* e = run.frameExtents;
    const long outerWidth = (run.clientWidth + e[0] + e[1]) / c.deviceScale;
    const long outerHeight = (run.clientHeight + e[2] + e[3]) / c.deviceScale;
    const Box& canvas = report.boxes.at("GLCanvas");
    const double scale = scaleOf(report);
    EXPECT_GE(outerWidth, layout::WINDOW_WIDTH);
    EXPECT_GE(outerHeight, layout::WINDOW_HEIGHT);
    if (outerWidth > layout::WINDOW_WIDTH + 1) {
        EXPECT_LE(report.width - canvas.right(), scaledMargin(layout::MARGIN_RIGHT, scale) + 1);
    }
    if (outerHeight > layout::WINDOW_HEIGHT + 1) {
        EXPECT_LE(report.height - std::max(canvas.bottom(), lowestBottom(report)),
                  scaledMargin(layout::MARGIN_BOTTOM, scale) + 1);
    }
    // The frame, title bar included, lies on the screen.
    EXPECT_GE(run.clientX - e[0], 0);
    EXPECT_GE(run.clientY - e[2], 0);
    EXPECT_LE(run.clientX + run.clientWidth + e[1], run.screenWidth);
    EXPECT_LE(run.clientY + run.clientHeight + e[3], run.screenHeight);
}

INSTANTIATE_TEST_SUITE_P(Desktops, LayoutTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<LayoutCase>& test) {
                             return std::string(test.param.name);
                         });

// clang-format off
const TallCase TALL_CASES[] = {
    {"metacity1_75", metacity(),                                           "1.75"},
    {"metacity2",    metacity(),                                           "2"},
    {"openbox1_75",  {"openbox"},                                          "1.75"},
    {"openbox2",     {"openbox"},                                          "2"},
    {"kwin_x11_1_75", {"dbus-run-session", "--", "kwin_x11", "--replace"}, "1.75"},
    {"kwin_x11_2",   {"dbus-run-session", "--", "kwin_x11", "--replace"},  "2"},
    {"icewm1_75",    {"icewm"},                                            "1.75"},
    {"icewm2",       {"icewm"},                                            "2"},
};
// clang-format on

class TallWindowTest : public testing::TestWithParam<TallCase> {};

TEST_P(TallWindowTest, OnALaptopScreenTheWholeFrameIsOnTheScreenEveryStart) {
    const TallCase& c = GetParam();
    constexpr int STARTS = 4;
    for (int start = 0; start < STARTS; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start + 1);
        XServer server("1366x768x24");
        ASSERT_TRUE(server.ok()) << "Xvfb did not start";
        ASSERT_TRUE(server.startWindowManager(c.windowManager)) << c.name << " did not start";
        const RunResult run =
            runAndClose(LAYOUT_REPORT_TOOL, server.name(),
                        environmentFor(server, {std::string("GDK_DPI_SCALE=") + c.textScale}));
        ASSERT_TRUE(run.windowAppeared);
        ASSERT_TRUE(run.hasFrameExtents);
        EXPECT_TRUE(run.endedAfterClose);
        EXPECT_EQ(toolkitComplaints(run.errors), "");
        const long* e = run.frameExtents;
        const long frameTop = run.clientY - e[2];
        const long frameBottom = run.clientY + run.clientHeight + e[3];
        EXPECT_GT(run.clientHeight, layout::WINDOW_HEIGHT)
            << "the window did not grow for its text";
        EXPECT_GE(frameTop, 0) << "the title bar is above the screen";
        EXPECT_LE(frameBottom, run.screenHeight) << "the frame runs below the screen";
        // Across it fits, and is centred.
        const long frameLeft = run.clientX - e[0];
        const long frameWidth = run.clientWidth + e[0] + e[1];
        EXPECT_LE(std::labs(frameLeft + frameWidth / 2 - run.screenWidth / 2), 3)
            << "the frame " << frameWidth << " wide at x = " << frameLeft;
    }
}

INSTANTIATE_TEST_SUITE_P(Laptop1366x768, TallWindowTest, testing::ValuesIn(TALL_CASES),
                         [](const testing::TestParamInfo<TallCase>& test) {
                             return std::string(test.param.name);
                         });

// A window manager that opens a frame taller than the screen centred on it, its title bar above
// the top, and takes only the size of the window's first requests for a place (as icewm does with
// the request that shrinks the window to fit): the window asks for its place again, twice at
// most, until the title bar is on the screen. Once the window has been seen inside, it stays
// wherever it is moved, even partly above the screen. The window manager's log tells that it
// opened the frame above the screen and left the requests it was to leave.
namespace {

struct IgnoringCase {
    const char* name;
    int ignored;  // the window's requests for a place left but for their size
};

void PrintTo(const IgnoringCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const IgnoringCase IGNORING_CASES[] = {
    {"TakesEveryPlace",        0},
    {"LeavesTheFirstPlace",    1},
    {"LeavesTheFirstReAskToo", 2},
};
// clang-format on

struct ManagerLog {
    int firstFrameY = 0;
    int placed = 0;
    int ignored = 0;
};

ManagerLog readManagerLog(const std::string& path) {
    ManagerLog log;
    std::ifstream in(path);
    std::string what;
    int x = 0, y = 0;
    while (in >> what >> x >> y) {
        if (what == "placed" && log.placed++ == 0) log.firstFrameY = y;
        if (what == "ignored") ++log.ignored;
    }
    return log;
}

class IgnoredPlaceTest : public testing::TestWithParam<IgnoringCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << "Xvfb did not start";
        ASSERT_TRUE(server.startWindowManager(
            {SCRIPTED_WM, std::to_string(GetParam().ignored), dir.path + "/manager.log"}))
            << "the scripted window manager did not start";
    }

    // What the window manager did: the frame opened above the screen, the requests it was to
    // leave left.
    void expectScriptPlayed() {
        const ManagerLog log = readManagerLog(dir.path + "/manager.log");
        EXPECT_EQ(log.placed, 1);
        EXPECT_LT(log.firstFrameY, 0) << "the frame did not open above the screen";
        EXPECT_EQ(log.ignored, GetParam().ignored);
    }

    XServer server{"1366x768x24"};
    TempDir dir;
    // The window's text twice the size: the window opens taller than the screen.
    const std::vector<std::string> env = environmentFor(server, {"GDK_DPI_SCALE=2"});
};

}  // namespace

TEST_P(IgnoredPlaceTest, TheTitleBarEndsOnTheScreen) {
    const RunResult run = runAndClose(LAYOUT_REPORT_TOOL, server.name(), env);
    ASSERT_TRUE(run.windowAppeared);
    ASSERT_TRUE(run.hasFrameExtents);
    EXPECT_TRUE(run.endedAfterClose);
    EXPECT_EQ(toolkitComplaints(run.errors), "");
    expectScriptPlayed();
    const long* e = run.frameExtents;
    EXPECT_GE(run.clientY - e[2], 0) << "the title bar is above the screen";
    EXPECT_LE(run.clientY + run.clientHeight + e[3], run.screenHeight);
}

TEST_P(IgnoredPlaceTest, AWindowMovedPartlyAboveTheScreenStaysThere) {
    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    Child program({LAYOUT_REPORT_TOOL}, env);
    const Window window = waitForWindow(display, program, 50);
    ASSERT_NE(window, 0u);
    RunResult seen;
    readSettledPlace(display, window, seen);
    ASSERT_TRUE(seen.hasFrameExtents);
    const long* e = seen.frameExtents;
    const long frameX = seen.clientX - e[0];
    ASSERT_GE(seen.clientY - e[2], 0) << "the window never came inside the screen";

    // Another client moves it, its title bar partly above the screen, as a pager or a script
    // may; the window manager carries that out.
    constexpr int MOVED_TO = -12;
    XMoveWindow(display, window, static_cast<int>(frameX), MOVED_TO);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    RunResult moved;
    readSettledPlace(display, window, moved);
    EXPECT_EQ(moved.clientY - moved.frameExtents[2], MOVED_TO) << "the window was moved back";
    EXPECT_EQ(moved.clientX - moved.frameExtents[0], frameX);

    sendCloseRequest(display, window);
    EXPECT_TRUE(program.waitExit(15000));
    EXPECT_EQ(toolkitComplaints(program.errors()), "");
    XCloseDisplay(display);
    expectScriptPlayed();
}

INSTANTIATE_TEST_SUITE_P(ScriptedWindowManager, IgnoredPlaceTest, testing::ValuesIn(IGNORING_CASES),
                         [](const testing::TestParamInfo<IgnoringCase>& test) {
                             return std::string(test.param.name);
                         });

// The DejaVu-only set-up itself: the names the toolkit asks for give DejaVu's own faces, as on a
// system with only DejaVu, and no face from another folder is offered.
namespace {

struct FaceCase {
    const char* pattern;
    const char* family;
    const char* style;
};

// clang-format off
const FaceCase FACES[] = {
    {"Sans",       "DejaVu Sans",      "Book"},  // the toolkit's default
    {"Sans:bold",  "DejaVu Sans",      "Bold"},
    {"sans-serif", "DejaVu Sans",      "Book"},
    {"Serif",      "DejaVu Serif",     "Book"},
    {"Monospace",  "DejaVu Sans Mono", "Book"},
};
// clang-format on

std::string firstString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return "";
    return reinterpret_cast<const char*>(value);
}

}  // namespace

TEST(OnlyDejaVuFonts, GenericNamesGiveDejaVuFacesAndNothingElseIsOffered) {
    TempDir dir;
    const std::string path = onlyDejaVu(dir.path);
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));

    for (const FaceCase& face : FACES) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.pattern));
        ASSERT_NE(pattern, nullptr) << face.pattern;
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        ASSERT_NE(match, nullptr) << face.pattern;
        EXPECT_EQ(firstString(match, FC_FAMILY) + " " + firstString(match, FC_STYLE),
                  std::string(face.family) + " " + face.style)
            << face.pattern << " gives " << firstString(match, FC_FILE);
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }

    FcPattern* any = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(config, any, objects);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0) << "no DejaVu face is offered";
    const std::string folder = std::string(DEJAVU_FOLDER) + "/";
    std::vector<std::string> others;
    for (int i = 0; i < fonts->nfont; ++i) {
        const std::string file = firstString(fonts->fonts[i], FC_FILE);
        if (file.compare(0, folder.size(), folder) != 0) others.push_back(file);
    }
    EXPECT_TRUE(others.empty()) << others.size() << " faces from other folders are offered, "
                                << others.front() << " among them";
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(any);
    FcConfigDestroy(config);
}

// On a screen smaller than the window, the window opens framed, with its title bar on the
// screen and reachable, so that it can be moved to see the rest; it is not taken for a
// full-screen window (which has no title bar and cannot be moved).
TEST(SmallScreen, WindowOpensFramedWithItsTitleBarOnTheScreen) {
    XServer server("800x600x24");
    ASSERT_TRUE(server.ok()) << "Xvfb did not start";
    ASSERT_TRUE(server.startWindowManager(metacity())) << "metacity did not start";
    const RunResult run =
        runAndClose(LAYOUT_REPORT_TOOL, server.name(),
                    {"GDK_BACKEND", "GDK_SCALE", "GDK_DPI_SCALE", "DISPLAY=" + server.name()});
    ASSERT_TRUE(run.windowAppeared);
    ASSERT_TRUE(run.hasFrameExtents);
    const long* e = run.frameExtents;
    EXPECT_GT(e[2], 0) << "no title bar";
    EXPECT_GE(run.clientY - e[2], 0) << "the title bar is above the screen";
    const long frameLeft = run.clientX - e[0];
    const long frameRight = run.clientX + run.clientWidth + e[1];
    EXPECT_GT(std::min<long>(frameRight, run.screenWidth) - std::max<long>(frameLeft, 0),
              run.screenWidth / 2)
        << "too little of the title bar is on the screen to take hold of";
    EXPECT_EQ(toolkitComplaints(run.errors), "");
}
