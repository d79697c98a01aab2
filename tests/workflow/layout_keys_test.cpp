// The history's keys in other keyboard layouts and layout groups, set in the test's own X server:
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z go by the key's Latin letter, that of the active group where it
// has one, else that of the first group where it is Latin, as the desktop's shortcuts do.

#include <cstdlib>
#include <string>

#include "WorkflowFixture.h"

// Last: X11's macros would clash with the toolkit's and the test framework's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

struct Layout {
    const char* name;
    const char* layouts;  // as setxkbmap takes them
    int group;            // the active one
    // Ctrl and the key that is Z in the US layout stand for another Latin letter, no shortcut.
    bool usZIsAnotherLetter;
};

void PrintTo(const Layout& row, std::ostream* out) { *out << row.name; }

class LayoutKeysTest : public WorkflowTest, public ::testing::WithParamInterface<Layout> {
protected:
    void TearDown() override {
        setLayouts("us", 0);
        WorkflowTest::TearDown();
    }

    void setLayouts(const char* layouts, int group) {
        Display* display = wxGetX11Display();
        const std::string command =
            std::string("setxkbmap -display ") + DisplayString(display) + " -layout " + layouts;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
        XkbStateRec state;
        ASSERT_TRUE(waitFor([&] {
            sync();
            return XkbGetState(display, XkbUseCoreKbd, &state) == Success && state.group == group;
        }));
    }

    // The key a user presses for the letter: where the active group has it, else where the
    // first group that has it does.
    static KeyCode keyOf(KeySym letter, int active) {
        Display* display = wxGetX11Display();
        int first = 0, last = 0;
        XDisplayKeycodes(display, &first, &last);
        for (int group : {active, 0, 1, 2, 3}) {
            for (int code = first; code <= last; ++code) {
                if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, 0) == letter) {
                    return static_cast<KeyCode>(code);
                }
            }
        }
        return 0;
    }

    void ctrlOn(KeyCode code, bool shift = false) {
        Display* display = wxGetX11Display();
        const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
        const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
        if (shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
        sync();
    }

    wxString box() const { return frame->WxEdit_br_tocaka->GetValue(); }
};

TEST_P(LayoutKeysTest, UndoAndRedoGoByTheLatinLetter) {
    const Layout& row = GetParam();
    const KeyCode usZ = XKeysymToKeycode(wxGetX11Display(), XK_z);
    driveTo(Stage::CountEntry);
    const wxString typed = box();
    ASSERT_FALSE(typed.empty());
    setLayouts(row.layouts, row.group);
    const KeyCode z = keyOf(XK_z, row.group);
    const KeyCode y = keyOf(XK_y, row.group);
    ASSERT_NE(z, 0);
    ASSERT_NE(y, 0);

    ctrlOn(z);
    EXPECT_EQ(box(), "") << "Ctrl+Z";
    ctrlOn(y);
    EXPECT_EQ(box(), typed) << "Ctrl+Y";
    ctrlOn(z);
    EXPECT_EQ(box(), "") << "Ctrl+Z again";
    ctrlOn(z, true);
    EXPECT_EQ(box(), typed) << "Ctrl+Shift+Z";
    expectControls(Stage::CountEntry);
    if (row.usZIsAnotherLetter) {
        ctrlOn(usZ);
        EXPECT_EQ(box(), typed) << "the key of another letter undid";
        EXPECT_EQ(frame->editHistory().redoSteps(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutKeysTest,
    ::testing::Values(Layout{"Us", "us", 0, false}, Layout{"Croatian", "hr", 0, false},
                      Layout{"GermanQwertz", "de", 0, false}, Layout{"FrenchAzerty", "fr", 0, true},
                      Layout{"SerbianCyrillicBesideUs", "us,rs", 1, false},
                      Layout{"RussianBesideUs", "us,ru", 1, false},
                      Layout{"GreekBesideUs", "us,gr", 1, false},
                      Layout{"RussianFirstUsSecond", "ru,us", 0, false}),
    [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

}  // namespace
