// The real program read as a screen reader reads it: over AT-SPI, on an accessibility bus of the
// test's own (the test runs under dbus-run-session and starts the bus), with real keys and a real
// drag from XTest. Every focusable control has a name or a description, no two the same; the
// captions label their controls; the canvas is a named canvas whose description follows the
// workflow, and a long drag reports it a few times a second, not once per motion.

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"

// Last: X11's macros would clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string owned(gchar* text) {
    std::string s = text == nullptr ? "" : text;
    g_free(text);
    return s;
}

std::string nameOf(AtspiAccessible* a) { return owned(atspi_accessible_get_name(a, nullptr)); }
// Read afresh from the program. Only the cache is cleared: with caching turned off for the whole
// application (ATSPI_CACHE_NONE), libatspi 2.46 asks the program for states from inside its own
// event dispatch while a call of the test's waits in it, and the nested dispatch never returns.
std::string descriptionOf(AtspiAccessible* a) {
    atspi_accessible_clear_cache(a);
    return owned(atspi_accessible_get_description(a, nullptr));
}
AtspiRole roleOf(AtspiAccessible* a) { return atspi_accessible_get_role(a, nullptr); }

bool hasState(AtspiAccessible* a, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(a);
    const bool has = states != nullptr && atspi_state_set_contains(states, state);
    if (states != nullptr) g_object_unref(states);
    return has;
}

// Every accessible below `from`, depth first.
void collect(AtspiAccessible* from, std::vector<AtspiAccessible*>& out, int depth = 0) {
    if (depth > 40) return;
    const int count = atspi_accessible_get_child_count(from, nullptr);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(from, i, nullptr);
        if (child == nullptr) continue;
        out.push_back(child);
        collect(child, out, depth + 1);
    }
}

// The names of the targets of one kind of relation.
std::vector<std::string> relatedNames(AtspiAccessible* a, AtspiRelationType type) {
    std::vector<std::string> names;
    GArray* relations = atspi_accessible_get_relation_set(a, nullptr);
    if (relations == nullptr) return names;
    for (guint i = 0; i < relations->len; ++i) {
        AtspiRelation* r = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(r) == type) {
            for (gint t = 0; t < atspi_relation_get_n_targets(r); ++t) {
                AtspiAccessible* target = atspi_relation_get_target(r, t);
                names.push_back(nameOf(target));
                g_object_unref(target);
            }
        }
        g_object_unref(r);
    }
    g_array_free(relations, TRUE);
    return names;
}

void pump(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int descriptionEvents = 0;

void onDescription(AtspiEvent* event, void*) {
    if (event->source != nullptr && roleOf(event->source) == ATSPI_ROLE_CANVAS) ++descriptionEvents;
    g_boxed_free(atspi_event_get_type(), event);
}

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("NO_AT_BRIDGE") != nullptr) {
            GTEST_SKIP() << "the toolkit's accessibility bridge is off (NO_AT_BRIDGE)";
        }
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
        // One X server and one accessibility bus for all the cases: the AT-SPI library stays
        // on the bus it first found.
        if (!server) {
            server = std::make_unique<XServer>("1280x1024x24");
            bus = std::make_unique<Child>(
                std::vector<std::string>{ATSPI_BUS_LAUNCHER, "--launch-immediately"},
                std::vector<std::string>{"DISPLAY=" + server->name()});
        }
        ASSERT_TRUE(server->ok());
        ASSERT_LE(atspi_init(), 1) << "no accessibility bus";
        program = std::make_unique<Child>(std::vector<std::string>{EDITOR},
                                          environmentFor(*server, {"NO_AT_BRIDGE"}));
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (app == nullptr && Clock::now() < end) {
            AtspiAccessible* desktop = atspi_get_desktop(0);
            const int count = atspi_accessible_get_child_count(desktop, nullptr);
            for (int i = 0; i < count && app == nullptr; ++i) {
                AtspiAccessible* child = atspi_accessible_get_child_at_index(desktop, i, nullptr);
                // This test's program: the last test's may not have left the bus yet.
                if (child != nullptr && nameOf(child) == "bspline-refine" &&
                    static_cast<pid_t>(atspi_accessible_get_process_id(child, nullptr)) ==
                        program->pid()) {
                    app = child;
                } else if (child != nullptr) {
                    g_object_unref(child);
                }
            }
            g_object_unref(desktop);
            if (app == nullptr) pump(100);
        }
        ASSERT_NE(app, nullptr) << "the program never reached the accessibility bus:\n"
                                << (program->poll(), program->errors());
        // The window and its canvas, with their first paint.
        ASSERT_TRUE(waitFor([this] { return (canvas = find(ATSPI_ROLE_CANVAS, "")) != nullptr; }))
            << "no canvas in the tree";
        display = XOpenDisplay(server->name().c_str());
        ASSERT_NE(display, nullptr);
        // Keys sent before the window is on the screen would be lost.
        ASSERT_TRUE(waitFor(
            [this] { return hasState(canvas, ATSPI_STATE_SHOWING) && boxOf(canvas).width > 0; },
            20000))
            << "the canvas never came on screen";
        pump(300);
        // Without a window manager the keys go to the window under the pointer.
        const Box c = boxOf(canvas);
        movePointer(c.x - 100, c.y + 500);
        pump(100);
        // Typing goes to the count box once the window has given it the focus; a key sent
        // before that, on a loaded machine, would be lost.
        AtspiAccessible* countBox = find(ATSPI_ROLE_TEXT, "Broj tocaka");
        ASSERT_NE(countBox, nullptr) << "no count box in the tree";
        const bool focused =
            waitFor([&] { return hasState(countBox, ATSPI_STATE_FOCUSED); }, 20000);
        g_object_unref(countBox);
        ASSERT_TRUE(focused) << "the count box never got the focus";
    }

    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
        if (app != nullptr) g_object_unref(app);
        if (canvas != nullptr) g_object_unref(canvas);
        program.reset();
    }

    static void TearDownTestSuite() {
        bus.reset();
        server.reset();
    }

    bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > end) return false;
            pump(20);
        }
        return true;
    }

    // The first accessible of the role whose name starts with `name`.
    AtspiAccessible* find(AtspiRole role, const std::string& name) {
        std::vector<AtspiAccessible*> all;
        collect(app, all);
        AtspiAccessible* found = nullptr;
        for (AtspiAccessible* a : all) {
            if (found == nullptr && roleOf(a) == role && nameOf(a).rfind(name, 0) == 0) {
                found = a;
            } else {
                g_object_unref(a);
            }
        }
        return found;
    }

    struct Box {
        int x, y, width, height;
    };
    Box boxOf(AtspiAccessible* a) {
        AtspiComponent* component = atspi_accessible_get_component_iface(a);
        AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        const Box box{r->x, r->y, r->width, r->height};
        g_free(r);
        g_object_unref(component);
        return box;
    }

    void movePointer(int x, int y) {
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XSync(display, False);
    }
    void button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        XSync(display, False);
    }
    void key(KeySym sym, bool shift = false, int handlingMs = 30) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        XSync(display, False);
        pump(handlingMs);
    }

    // Waits until the canvas's description is the sentence; true when it came.
    bool describedAs(const std::string& sentence) {
        return waitFor([&] { return descriptionOf(canvas) == sentence; }, 10000);
    }

    testing::AssertionResult reached(const std::string& sentence) {
        if (describedAs(sentence)) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "waited for \"" << sentence << "\", the canvas says \"" << descriptionOf(canvas)
               << "\"";
    }

    // From the keyboard alone: three points, each `steps` Shift+arrows (10 px) after the last
    // (the arrow of point i given by arrowOf), then the points and the degree confirmed. Each
    // stage is waited for before the keys of the next: a key that reaches a control the stage
    // before disables is another key.
    // Between the count confirmed and the first point, onceCounted runs if given.
    testing::AssertionResult curveOfThreePoints(int steps, KeySym (*arrowOf)(int),
                                                const std::function<void()>& onceCounted = {}) {
        key(XK_3);
        key(XK_Return);
        if (auto r = reached("Postavljeno je 0 od 3 tocke."); !r) return r;
        if (onceCounted) onceCounted();
        key(XK_Tab);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < steps; ++j) key(arrowOf(i), true);
            key(XK_space);
        }
        if (auto r = reached("Postavljeno je 3 od 3 tocke. Krivulja jos nije nacrtana. Kursor "
                             "je na tocki 3.");
            !r) {
            return r;
        }
        key(XK_Tab);
        key(XK_space);
        key(XK_Tab);
        key(XK_space);
        return reached("Krivulja stupnja 2 je nacrtana iz 3 tocke. Nije profinjena.");
    }

    static std::unique_ptr<XServer> server;
    static std::unique_ptr<Child> bus;
    std::unique_ptr<Child> program;
    Display* display = nullptr;
    AtspiAccessible* app = nullptr;
    AtspiAccessible* canvas = nullptr;
};

std::unique_ptr<XServer> ScreenReaderTest::server;
std::unique_ptr<Child> ScreenReaderTest::bus;

TEST_F(ScreenReaderTest, EveryFocusableControlSaysWhatItDoesAndTheCaptionsLabelTheirControls) {
    std::vector<AtspiAccessible*> all;
    collect(app, all);
    std::set<std::string> said;
    int focusable = 0;
    for (AtspiAccessible* a : all) {
        if (hasState(a, ATSPI_STATE_FOCUSABLE) && hasState(a, ATSPI_STATE_SHOWING) &&
            roleOf(a) != ATSPI_ROLE_FRAME && roleOf(a) != ATSPI_ROLE_MENU_ITEM &&
            roleOf(a) != ATSPI_ROLE_MENU) {
            ++focusable;
            const std::string what = nameOf(a) + " / " + descriptionOf(a);
            const std::string role = owned(atspi_accessible_get_role_name(a, nullptr));
            EXPECT_NE(what, " / ") << "a " << role << " says nothing";
            EXPECT_TRUE(said.insert(what).second) << "two controls say \"" << what << "\"";
        }
        g_object_unref(a);
    }
    EXPECT_GE(focusable, 8) << "the count box, its OK, the canvas, the points' OK, the spin, "
                               "Degree OK, Unif. Ref. and Obrisi";

    // Each way: a screen reader on the control finds its caption, and on the caption its control.
    const struct {
        AtspiRole role;
        const char* name;
        const char* labelledBy;
    } labelled[] = {
        {ATSPI_ROLE_TEXT, "Broj tocaka", "Broj tocaka( <102):"},
        {ATSPI_ROLE_SPIN_BUTTON, "Stupanj krivulje", "Stupanj krivulje:"},
        {ATSPI_ROLE_LABEL, "0", "Koordinate:"},
        {ATSPI_ROLE_TEXT, "Cvorovi odvojeni zarezom", "Upisi cvorove odvojene zarezom:"},
    };
    for (const auto& l : labelled) {
        AtspiAccessible* control = find(l.role, l.name);
        ASSERT_NE(control, nullptr) << l.labelledBy;
        const std::vector<std::string> labels = relatedNames(control, ATSPI_RELATION_LABELLED_BY);
        EXPECT_NE(std::find(labels.begin(), labels.end(), l.labelledBy), labels.end())
            << "not labelled by \"" << l.labelledBy << "\"";
        g_object_unref(control);
        AtspiAccessible* caption = find(ATSPI_ROLE_LABEL, l.labelledBy);
        ASSERT_NE(caption, nullptr) << "no caption \"" << l.labelledBy << "\"";
        const std::vector<std::string> controls = relatedNames(caption, ATSPI_RELATION_LABEL_FOR);
        EXPECT_NE(std::find(controls.begin(), controls.end(), l.name), controls.end())
            << "\"" << l.labelledBy << "\" is no label for \"" << l.name << "\"";
        g_object_unref(caption);
    }
    EXPECT_EQ(nameOf(canvas), "Crtez krivulje");
    EXPECT_EQ(descriptionOf(canvas), "Nema tocaka. Upisite broj tocaka i potvrdite ga.");
}

TEST_F(ScreenReaderTest, TheCanvasDescriptionFollowsTheWorkflowFromTheKeyboard) {
    ASSERT_TRUE(curveOfThreePoints(6, [](int i) -> KeySym { return i == 1 ? XK_Up : XK_Right; }));
    key(XK_space);
    EXPECT_TRUE(describedAs("Krivulja stupnja 2 je nacrtana iz 4 tocke. Profinjena je 1 put."))
        << descriptionOf(canvas);
    // Back on the canvas, onto the last of the refined points (15 px left of the last placed
    // one), and that point picked: the sentence says which.
    key(XK_Tab, true);
    key(XK_Left, true);
    for (int i = 0; i < 5; ++i) key(XK_Left);
    EXPECT_TRUE(
        describedAs("Krivulja stupnja 2 je nacrtana iz 4 tocke. Profinjena je 1 put. "
                    "Kursor je na tocki 4."))
        << descriptionOf(canvas);
    key(XK_space);
    EXPECT_TRUE(
        describedAs("Krivulja stupnja 2 je nacrtana iz 4 tocke. Profinjena je 1 put. "
                    "Odabrana je tocka 4; strelice je pomicu."))
        << descriptionOf(canvas);
    key(XK_Escape);
    // Zoomed in ten notches from the keyboard, the sentence says by how much; the whole square
    // again, and it no longer does.
    for (int i = 0; i < 10; ++i) key(XK_equal);
    const auto says = [&](const std::string& part) {
        return waitFor([&] { return descriptionOf(canvas).find(part) != std::string::npos; },
                       10000);
    };
    EXPECT_TRUE(says("Profinjena je 1 put. Prikaz je uvecan 10 puta.")) << descriptionOf(canvas);
    key(XK_0);
    EXPECT_TRUE(says("Profinjena je 1 put.")) << descriptionOf(canvas);
    EXPECT_TRUE(
        waitFor([&] { return descriptionOf(canvas).find("Prikaz") == std::string::npos; }, 10000))
        << descriptionOf(canvas);
    // On to Unif. Ref., then Obrisi.
    key(XK_Tab);
    key(XK_Tab);
    key(XK_space);
    EXPECT_TRUE(describedAs("Nema tocaka. Upisite broj tocaka i potvrdite ga."))
        << descriptionOf(canvas);
}

// A screen reader's writes go where a user's typing could not: into the count box once the count
// is confirmed, into the degree's spin that stays disabled. They change nothing, and the curve is
// the one of the count and the degree the workflow confirmed.
TEST_F(ScreenReaderTest, WritesToTheDisabledCountBoxAndSpinChangeNothing) {
    const auto textOf = [](AtspiAccessible* a) {
        AtspiText* text = atspi_accessible_get_text_iface(a);
        atspi_accessible_clear_cache(a);
        const std::string s = owned(atspi_text_get_text(text, 0, -1, nullptr));
        g_object_unref(text);
        return s;
    };
    const auto valueOf = [](AtspiAccessible* a) {
        AtspiValue* value = atspi_accessible_get_value_iface(a);
        const double v = atspi_value_get_current_value(value, nullptr);
        g_object_unref(value);
        return v;
    };
    const auto writeAll = [this, &textOf, &valueOf] {
        AtspiAccessible* box = find(ATSPI_ROLE_TEXT, "Broj tocaka");
        AtspiAccessible* spin = find(ATSPI_ROLE_SPIN_BUTTON, "Stupanj krivulje");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(spin, nullptr);
        EXPECT_FALSE(hasState(box, ATSPI_STATE_SENSITIVE)) << "the count box is disabled";
        EXPECT_FALSE(hasState(spin, ATSPI_STATE_SENSITIVE)) << "the spin is disabled";
        for (AtspiAccessible* a : {box, spin}) {
            AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(a);
            ASSERT_NE(editable, nullptr);
            atspi_editable_text_set_text_contents(editable, "52", nullptr);
            atspi_editable_text_insert_text(editable, 0, "4", 1, nullptr);
            atspi_editable_text_delete_text(editable, 0, 1, nullptr);
            g_object_unref(editable);
        }
        AtspiValue* value = atspi_accessible_get_value_iface(spin);
        ASSERT_NE(value, nullptr);
        atspi_value_set_current_value(value, 100, nullptr);
        g_object_unref(value);
        pump(200);
        EXPECT_EQ(textOf(box), "3");
        EXPECT_EQ(textOf(spin), "2");
        EXPECT_EQ(valueOf(spin), 2.0);
        g_object_unref(box);
        g_object_unref(spin);
    };
    ASSERT_TRUE(curveOfThreePoints(
        6, [](int i) -> KeySym { return i == 1 ? XK_Up : XK_Right; }, writeAll));
    writeAll();
}

TEST_F(ScreenReaderTest, ALongSweepIsReportedAFewTimesASecondNotOncePerMove) {
    // Three points across the middle, refined four times: 18 points close together.
    ASSERT_TRUE(
        curveOfThreePoints(10, [](int i) -> KeySym { return i == 0 ? XK_Left : XK_Right; }));
    for (int i = 0; i < 4; ++i) key(XK_space);
    ASSERT_TRUE(describedAs("Krivulja stupnja 2 je nacrtana iz 18 tocaka. Profinjena je 4 puta."))
        << descriptionOf(canvas);
    key(XK_Tab, true);
    for (int j = 0; j < 12; ++j) key(XK_Left, true);

    AtspiEventListener* listener = atspi_event_listener_new(onDescription, nullptr, nullptr);
    ASSERT_TRUE(atspi_event_listener_register(
        listener, "object:property-change:accessible-description", nullptr));
    pump(300);
    descriptionEvents = 0;
    // The cursor swept right across the points, a pixel a key, some 150 keys a second: the
    // sentence changes every few keys, as the cursor comes onto a point and leaves it.
    const auto start = Clock::now();
    for (int i = 0; i < 240; ++i) key(XK_Right, false, 5);
    pump(500);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    atspi_event_listener_deregister(listener, "object:property-change:accessible-description",
                                    nullptr);
    g_object_unref(listener);
    std::printf("%d description changes reported in %.1f s of moving the cursor\n",
                descriptionEvents, seconds);
    EXPECT_GE(descriptionEvents, 2) << "the changes must be told";
    EXPECT_LE(descriptionEvents, static_cast<int>(seconds * 4) + 2);
}

}  // namespace
