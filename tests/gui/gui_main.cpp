// Starts the toolkit once for all the tests of a binary. A toolkit assert fails the test
// that raised it instead of opening a dialog that would hang a run without a user.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <cstdlib>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override {
        SetExitOnFrameDelete(false);
        return true;
    }
};

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assert in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A death test's child starts afresh with its own connection to the display; it must not
    // share the parent's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Typed keys reach the text boxes while the key events are handled, whatever input method
    // the user's desktop would otherwise bring in.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit: no display?\n");
        return 2;
    }
    // No two presses of a test are ever one double click, however quickly they follow each
    // other: the tests need not space their clicks in time.
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 0, nullptr);
    wxTheApp->CallOnInit();
    wxSetAssertHandler(failOnAssert);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
