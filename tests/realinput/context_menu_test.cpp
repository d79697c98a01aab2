// The count box's context-menu key with real input, and closing the window whatever grab the
// toolkit holds. GTK's own menu for that key froze the window for good when another client (a
// window manager handling a click) held the pointer at that moment; the shortest way there is
// the count box focused with its text selected, a foreign pointer grab, and the key.

#include <memory>
#include <string>

#include "ErrorOutput.h"
#include "GuiFixture.h"
#include "InputMarker.h"
#include "RealInput.h"

// Last: X11's macros would clash with the test framework's names.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

struct MenuKey {
    const char* name;
    const char* key;
    bool shift;
};

void PrintTo(const MenuKey& k, std::ostream* out) { *out << k.name; }

wxPoint centreOf(wxWindow* w) {
    const wxRect r = w->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The menu the count box has open, if any.
GtkWidget* openMenuOf(wxWindow* box) {
    GList* menus = gtk_menu_get_for_attach_widget(GTK_WIDGET(box->GetHandle()));
    GtkWidget* open = nullptr;
    for (GList* m = menus; m != nullptr; m = m->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(m->data))) open = GTK_WIDGET(m->data);
    }
    return open;
}

class ContextMenuKey : public GuiTest, public ::testing::WithParamInterface<MenuKey> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(input.ok()) << "no XTest on this display";
        marker = std::make_unique<InputMarker>(input, frame);
    }

    void TearDown() override {
        marker.reset();
        GuiTest::TearDown();
    }

    // Returns once the toolkit has handled all the input sent so far.
    void handled() {
        ASSERT_TRUE(marker->waitUntilHandled()) << "the toolkit never handled the input";
    }

    void click(wxWindow* w) {
        const wxPoint c = centreOf(w);
        input.click(c.x, c.y);
        handled();
    }

    // The count box focused by a click, holding "5", all of it selected.
    void selectTheCount() {
        click(frame->WxEdit_br_tocaka);
        input.type("5");
        input.key("a", {"Control_L"});
        handled();
        ASSERT_EQ(frame->WxEdit_br_tocaka->GetValue(), "5");
        ASSERT_EQ(frame->WxEdit_br_tocaka->GetStringSelection(), "5");
    }

    void pressMenuKey() {
        if (GetParam().shift) {
            input.key(GetParam().key, {"Shift_L"});
        } else {
            input.key(GetParam().key);
        }
        handled();
    }

    // Real clicks still reach the window: count OK takes the count, Clear gives the box back.
    void expectTheWindowAnswers() {
        click(frame->WxButton_br_tocaka);
        EXPECT_FALSE(frame->WxEdit_br_tocaka->IsEnabled()) << "count OK did not answer";
        EXPECT_EQ(canvas->curve.pointCount, 5);
        click(frame->WxButtonClear);
        EXPECT_TRUE(frame->WxEdit_br_tocaka->IsEnabled()) << "Obrisi did not answer";
        EXPECT_EQ(canvas->curve.pointCount, 0);
    }

    ErrorOutput errors;
    RealInput input;
    std::unique_ptr<InputMarker> marker;
};

TEST_P(ContextMenuKey, WithAForeignPointerGrabTheWindowKeepsAnswering) {
    selectTheCount();
    ASSERT_TRUE(input.grabPointer()) << "the other client could not grab the pointer";
    pressMenuKey();
    input.ungrabPointer();
    handled();
    EXPECT_EQ(gtk_grab_get_current(), nullptr) << "a toolkit grab was left behind";
    EXPECT_EQ(openMenuOf(frame->WxEdit_br_tocaka), nullptr);
    expectTheWindowAnswers();
    EXPECT_EQ(toolkitComplaints(errors.fresh()), "");
}

TEST_P(ContextMenuKey, OpensTheBoxsCommandsWithTheFirstSelected) {
    selectTheCount();
    pressMenuKey();
    GtkWidget* menu = openMenuOf(frame->WxEdit_br_tocaka);
    ASSERT_NE(menu, nullptr) << "no menu opened";
    GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu));
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(gtk_menu_item_get_label(GTK_MENU_ITEM(selected)), "Cu_t");

    // Cut, Copy, Paste, Delete: Delete empties the box, and count OK goes off with its text.
    for (int i = 0; i < 3; ++i) input.key("Down");
    input.key("Return");
    handled();
    EXPECT_EQ(openMenuOf(frame->WxEdit_br_tocaka), nullptr);
    EXPECT_EQ(gtk_grab_get_current(), nullptr);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "");
    EXPECT_FALSE(frame->WxButton_br_tocaka->IsEnabled());

    // Escape closes the menu without a command.
    input.type("5");
    pressMenuKey();
    ASSERT_NE(openMenuOf(frame->WxEdit_br_tocaka), nullptr);
    input.key("Escape");
    handled();
    EXPECT_EQ(openMenuOf(frame->WxEdit_br_tocaka), nullptr);
    EXPECT_EQ(frame->WxEdit_br_tocaka->GetValue(), "5");
    expectTheWindowAnswers();
    EXPECT_EQ(toolkitComplaints(errors.fresh()), "");
}

INSTANTIATE_TEST_SUITE_P(RealInput, ContextMenuKey,
                         ::testing::Values(MenuKey{"ShiftF10", "F10", true},
                                           MenuKey{"MenuKey", "Menu", false}),
                         [](const ::testing::TestParamInfo<MenuKey>& menuKey) {
                             return std::string(menuKey.param.name);
                         });

using StuckGrab = GuiTest;

// A toolkit grab stuck on a menu that was never shown, as GTK's own menu for the context-menu key
// left one: the window still takes real input, and the window manager's close request ends it.
TEST_F(StuckGrab, NeitherFreezesTheWindowNorSwallowsTheCloseRequest) {
    ErrorOutput errors;
    RealInput input;
    ASSERT_TRUE(input.ok());
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    gtk_widget_realize(gtk_widget_get_toplevel(menu));
    gtk_grab_add(menu);
    ASSERT_EQ(gtk_grab_get_current(), menu);
    ASSERT_FALSE(gtk_widget_get_mapped(menu));

    const wxPoint box = centreOf(frame->WxEdit_br_tocaka);
    input.click(box.x, box.y);
    input.type("7");
    input.sync();
    EXPECT_TRUE(waitFor([&] { return frame->WxEdit_br_tocaka->GetValue() == "7"; }))
        << "the count box took no typing";
    const wxPoint ok = centreOf(frame->WxButton_br_tocaka);
    input.click(ok.x, ok.y);
    input.sync();
    EXPECT_TRUE(waitFor([&] { return canvas->curve.pointCount == 7; })) << "count OK took no click";

    const Window window = gdk_x11_window_get_xid(gtk_widget_get_window(frame->GetHandle()));
    input.requestClose(window);
    const bool closed = waitFor([] { return wxTopLevelWindows.empty(); }, 3000);
    if (closed) {
        frame = nullptr;
        canvas = nullptr;
    }
    EXPECT_TRUE(closed) << "the close request was dropped";
    gtk_grab_remove(menu);
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    EXPECT_EQ(toolkitComplaints(errors.fresh()), "");
}

}  // namespace
