// The main window as it stands right after start-up: every control where the user expects it,
// with its label and its state, the menu, the About box, and the canvas wired to its siblings.

#include <wx/display.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "GuiFixture.h"
#include "Printers.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace {

using Getter = wxWindow* (*)(const tamvikFrm&);

// Text a window shows: a text box its value, a spin control its text, anything else its label.
wxString shownText(wxWindow* window) {
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(window)) return spin->GetTextValue();
    if (auto* text = dynamic_cast<wxTextCtrl*>(window)) return text->GetValue();
    return window->GetLabel();
}

struct WindowRow {
    const char* member;
    Getter get;
    const char* name;
    wxClassInfo* kind;
    int id;
    const char* text;  // nullptr: the window shows no text
    wxPoint position;
    wxSize size;  // wxDefaultSize: sized by the toolkit to its text
    bool shown;
    bool enabled;
};

#define MEMBER(m) #m, [](const tamvikFrm& f) -> wxWindow* { return f.m; }

const wxSize AUTO = wxDefaultSize;

// In creation order, which is also the child order the canvas's lookup walks.
// clang-format off
const WindowRow WINDOWS[] = {
    {MEMBER(WxPanelControls),    "panel",              wxCLASSINFO(wxPanel),      1001,
     nullptr,                           {0, 0},     {850, 648}, true,  true},
    {MEMBER(WxPanelCanvas),      "panel",              wxCLASSINFO(wxPanel),      1002,
     nullptr,                           {218, 39},  {577, 577}, true,  false},
    {MEMBER(WxStaticText1),      "WxStaticText1",      wxCLASSINFO(wxStaticText), 1003,
     "Broj tocaka( <102):",             {25, 67},   AUTO,       true,  true},
    {MEMBER(WxEdit_br_tocaka),   "WxEdit_br_tocaka",   wxCLASSINFO(wxTextCtrl),   1004,
     "",                                {25, 95},   {66, 19},   true,  true},
    {MEMBER(WxButton_br_tocaka), "WxButton_br_tocaka", wxCLASSINFO(wxButton),     1006,
     "OK",                              {112, 91},  {35, 26},   true,  false},
    {MEMBER(WxStaticText2),      "WxStaticText2",      wxCLASSINFO(wxStaticText), 1007,
     "Odredite tocke misem!",           {24, 138},  AUTO,       true,  false},
    {MEMBER(testLabel),          "testLabel",          wxCLASSINFO(wxStaticText), 1008,
     "0",                               {27, 573},  AUTO,       true,  true},
    {MEMBER(WxSpinCtrlDegree),   "wxSpinCtrl",         wxCLASSINFO(wxSpinCtrl),   1012,
     "2",                               {21, 201},  {83, 24},   true,  false},
    {MEMBER(WxStaticText3),      "WxStaticText3",      wxCLASSINFO(wxStaticText), 1013,
     "Stupanj krivulje:",               {25, 174},  AUTO,       true,  false},
    {MEMBER(WxButtonTocke),      "WxButtonTocke",      wxCLASSINFO(wxButton),     1014,
     "OK",                              {157, 135}, {36, 25},   true,  false},
    {MEMBER(WxStaticText4),      "WxStaticText4",      wxCLASSINFO(wxStaticText), 1015,
     "Koordinate:",                     {23, 540},  AUTO,       true,  true},
    {MEMBER(WxCheckBoxRotation), "WxCheckBoxRotation", wxCLASSINFO(wxCheckBox),   1017,
     "Rotacija",                        {22, 475},  {66, 18},   false, true},
    {MEMBER(WxButtonClear),      "WxButtonClear",      wxCLASSINFO(wxButton),     1018,
     "Obrisi",                          {21, 436},  {75, 24},   true,  true},
    {MEMBER(WxCheckBoxZoom),     "WxCheckBoxZoom",     wxCLASSINFO(wxCheckBox),   1019,
     "Zoom",                            {22, 507},  {65, 16},   false, true},
    {MEMBER(WxStaticTextKnots),  "WxStaticTextKnots",  wxCLASSINFO(wxStaticText), 1023,
     "Upisi cvorove odvojene zarezom:", {12, 253},  AUTO,       false, false},
    {MEMBER(WxButtonDegree),     "WxButtonDegree",     wxCLASSINFO(wxButton),     1024,
     "OK",                              {125, 200}, {39, 25},   true,  false},
    {MEMBER(WxButtonKnots),      "WxButtonKnots",      wxCLASSINFO(wxButton),     1025,
     "OK",                              {155, 333}, {34, 26},   false, false},
    {MEMBER(WxEditKnots),        "WxEditKnots",        wxCLASSINFO(wxTextCtrl),   1027,
     "",                                {9, 292},   {173, 22},  false, false},
    {MEMBER(tmpLabel),           "tmpLabel",           wxCLASSINFO(wxStaticText), 1028,
     "tmpLabel",                        {23, 609},  AUTO,       false, true},
    {MEMBER(WxButtonUnifRef),    "WxButtonUnifRef",    wxCLASSINFO(wxButton),     1029,
     "Unif. Ref.",                      {15, 326},  {75, 25},   true,  false},
};

// clang-format on

#undef MEMBER

}  // namespace

TEST_F(GuiTest, EveryWindowOfTheControlTableIsAsCreated) {
    for (const WindowRow& row : WINDOWS) {
        SCOPED_TRACE(row.member);
        wxWindow* w = row.get(*frame);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetName(), row.name);
        EXPECT_EQ(w->GetClassInfo(), row.kind) << w->GetClassInfo()->GetClassName();
        EXPECT_EQ(w->GetId(), row.id);
        if (row.text != nullptr) {
            EXPECT_EQ(shownText(w), wxString(row.text));
        }
        EXPECT_EQ(w->GetPosition(), row.position);
        EXPECT_EQ(w->IsShown(), row.shown);
        EXPECT_EQ(w->IsThisEnabled(), row.enabled);
        EXPECT_EQ(w->GetParent(), w == frame->WxPanelControls
                                      ? static_cast<wxWindow*>(frame)
                                      : static_cast<wxWindow*>(frame->WxPanelControls));

        const wxSize size = w->GetSize();
        if (w == frame->WxPanelControls) {
            // The frame's only child: stretched over its whole client area.
            EXPECT_EQ(size, frame->GetClientSize());
        } else if (row.size == AUTO) {
            // A label sizes itself to hold its text in the shared font.
            const wxSize text = w->GetBestSize();
            EXPECT_TRUE(size.x >= text.x && size.y >= text.y) << size.x << "x" << size.y;
        } else {
            // At the default dpi every control has the size it asked for, the spin control too,
            // which the theme alone would make 116 x 34, over the degree's OK to its right.
            EXPECT_EQ(size, row.size);
        }
    }
}

// The children's list is the Tab order, which follows the workflow (see the keyboard tests),
// not the order of creation.
TEST_F(GuiTest, ControlsAreTheControlPanelsChildren) {
    const wxWindowList& children = frame->WxPanelControls->GetChildren();
    ASSERT_EQ(children.size(), std::size(WINDOWS) - 1);
    for (const WindowRow* row = WINDOWS + 1; row != std::end(WINDOWS); ++row) {
        EXPECT_NE(children.Find(row->get(*frame)), nullptr) << row->member;
    }
}

TEST_F(GuiTest, ControlsWithValuesStartAtTheirInitialValue) {
    EXPECT_FALSE(frame->WxCheckBoxRotation->GetValue());
    EXPECT_FALSE(frame->WxCheckBoxZoom->GetValue());
    EXPECT_EQ(frame->WxSpinCtrlDegree->GetValue(), 2);
    EXPECT_EQ(frame->WxSpinCtrlDegree->GetMin(), 2);
    EXPECT_EQ(frame->WxSpinCtrlDegree->GetMax(), 100);
    EXPECT_TRUE(frame->WxSpinCtrlDegree->HasFlag(wxSP_ARROW_KEYS));
    EXPECT_TRUE(frame->WxCheckBoxRotation->HasFlag(wxALIGN_RIGHT));
    EXPECT_TRUE(frame->WxCheckBoxZoom->HasFlag(wxALIGN_RIGHT));
}

TEST_F(GuiTest, CanvasPanelCarriesItsColours) {
    EXPECT_EQ(frame->WxPanelCanvas->GetForegroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(frame->WxPanelCanvas->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
}

TEST_F(GuiTest, EveryWindowOfTheTableHasTheSharedFont) {
    for (const WindowRow& row : WINDOWS) {
        SCOPED_TRACE(row.member);
        const wxFont font = row.get(*frame)->GetFont();
        EXPECT_EQ(font.GetPointSize(), 9);
        EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_FALSE(font.GetUnderlined());
    }
}

namespace {

// Every shown label and the window that begins to its right.
struct LabelRow {
    const char* member;
    Getter label;
    bool readout;  // shows the coordinate readout: measured with the widest one
    Getter neighbour;
};

// The readout with two negative values: its digits are as wide as any others.
std::string widestReadout() {
    char text[64];
    formatCoordinates(text, sizeof text, -0.961872, -0.975737);
    return text;
}

#define LABEL(m) #m, [](const tamvikFrm& f) -> wxWindow* { return f.m; }
#define NEXT(m) [](const tamvikFrm& f) -> wxWindow* { return f.m; }

const LabelRow LABELS[] = {
    {LABEL(WxStaticText1), false, NEXT(WxPanelCanvas)},
    {LABEL(WxStaticText2), false, NEXT(WxButtonTocke)},
    {LABEL(WxStaticText3), false, NEXT(WxPanelCanvas)},
    {LABEL(WxStaticText4), false, NEXT(WxPanelCanvas)},
    {LABEL(testLabel), true, NEXT(WxPanelCanvas)},
};

#undef LABEL
#undef NEXT

}  // namespace

TEST_F(GuiTest, EveryShownLabelEndsBeforeTheWindowToItsRight) {
    for (const LabelRow& row : LABELS) {
        SCOPED_TRACE(row.member);
        wxWindow* label = row.label(*frame);
        ASSERT_TRUE(label->IsShown());
        const wxString text = row.readout ? wxString(widestReadout()) : label->GetLabel();
        const int end = label->GetPosition().x + label->GetTextExtent(text).x;
        const int next = row.neighbour(*frame)->GetPosition().x;
        EXPECT_LT(end, next) << '"' << text << "\" in " << label->GetFont().GetFaceName()
                             << " ends at " << end << ", the next window begins at " << next;
        EXPECT_LT(end, frame->WxPanelCanvas->GetPosition().x);
    }
}

TEST_F(GuiTest, FrameIsAFixedSizeCentredWindowWithItsTitle) {
    EXPECT_EQ(frame->GetTitle(), "Uniform B-spline refinement");
    EXPECT_EQ(frame->GetId(), 1);
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetSize(), wxSize(866, 684));

    const long style = frame->GetWindowStyleFlag();
    for (long flag : {wxCAPTION, wxCLOSE_BOX, wxMINIMIZE_BOX, wxSYSTEM_MENU}) {
        EXPECT_TRUE(style & flag) << "missing style flag " << flag;
    }
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);

    const wxRect screen = wxDisplay(frame).GetClientArea();
    const wxRect outer = frame->GetScreenRect();
    const wxPoint centre(outer.x + outer.width / 2, outer.y + outer.height / 2);
    const wxPoint screenCentre(screen.x + screen.width / 2, screen.y + screen.height / 2);
    EXPECT_LE(std::abs(centre.x - screenCentre.x), 1) << centre.x << " vs " << screenCentre.x;
    EXPECT_LE(std::abs(centre.y - screenCentre.y), 1) << centre.y << " vs " << screenCentre.y;
}

TEST_F(GuiTest, MenuBarHasOneHelpMenuWithOneAboutItem) {
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, frame->WxMenuBar);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "Help");

    const wxMenu* help = bar->GetMenu(0);
    ASSERT_EQ(help->GetMenuItemCount(), 1u);
    const wxMenuItem* about = help->FindItemByPosition(0);
    EXPECT_EQ(about->GetId(), 1032);
    EXPECT_EQ(about->GetItemLabel(), "About");
    EXPECT_EQ(about->GetHelp(), "");
    EXPECT_EQ(about->GetKind(), wxITEM_NORMAL);
    EXPECT_TRUE(about->IsEnabled());
    EXPECT_EQ(about->GetAccel(), nullptr);
}

TEST_F(GuiTest, AboutBoxIsOneInformationMessageOwnedByTheFrame) {
    wxMessageDialog* about = frame->WxMessageDialogAbout;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->GetParent(), frame);
    EXPECT_EQ(about->GetCaption(), "O programu");
    EXPECT_EQ(about->GetMessage(),
              "Program koji omogucava crtranje B-spline krivulje stupnja 2 te uniformno "
              "profinjavanje cvorova. \n Autor: Oskavel");

    const long style = about->GetMessageDialogStyle();
    EXPECT_EQ(style & wxICON_MASK, wxICON_INFORMATION);
    EXPECT_FALSE(style & (wxYES_NO | wxCANCEL | wxHELP));

    const wxWindowList& children = frame->GetChildren();
    EXPECT_EQ(std::find(children.begin(), children.end(), about), children.end());
}

TEST_F(GuiTest, CanvasCoversItsPanelAndFoundItsThreeSiblings) {
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetId(), 1002);
    EXPECT_EQ(canvas->GetName(), "GLCanvas");
    EXPECT_EQ(canvas->GetParent(), frame->WxPanelCanvas);
    EXPECT_EQ(canvas->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(canvas->GetSize(), wxSize(577, 577));
    EXPECT_EQ(canvas->GetClientSize(), wxSize(577, 577));
    EXPECT_TRUE(canvas->IsShown());
    EXPECT_TRUE(canvas->IsThisEnabled());

    EXPECT_EQ(canvas->controlPanel, frame->WxPanelControls);
    EXPECT_EQ(canvas->coordLabel, frame->testLabel);
    EXPECT_EQ(canvas->rotationCheck, frame->WxCheckBoxRotation);
    EXPECT_EQ(canvas->pointsButton, frame->WxButtonTocke);
}

namespace {

// The GL contexts the X server holds for this client, which owns the window.
int glContextsOfClientOf(Window window) {
    Display* const display = wxGetX11Display();
    const Atom context = XInternAtom(display, "GLXContext", False);
    int kinds = 0;
    XResType* types = nullptr;
    if (!XResQueryClientResources(display, window, &kinds, &types)) return -1;
    int count = 0;
    for (int i = 0; i < kinds; ++i) {
        if (types[i].resource_type == context) count = static_cast<int>(types[i].count);
    }
    XFree(types);
    return count;
}

}  // namespace

// Making a canvas leaves the server holding its one GL context, and what its trial of the display
// caught is over: later X errors reach the toolkit's own handler again.
TEST_F(GuiTest, CanvasLeavesOneGLContextAndTheToolkitsErrorHandler) {
    Display* const display = wxGetX11Display();
    const Window window = static_cast<Window>(canvas->GetXWindow());
    const int before = glContextsOfClientOf(window);
    ASSERT_GE(before, 1) << "the server knows no GL context of the canvas";
    // A handler of the test's own, to tell the one in place afterwards from any other.
    const XErrorHandler own = +[](Display*, XErrorEvent*) { return 0; };
    const XErrorHandler toolkits = XSetErrorHandler(own);

    auto* second =
        new MyGLCanvas(frame->WxPanelCanvas, frame->WxPanelControls, wxID_ANY, wxPoint(0, 0),
                       wxSize(40, 40), 0, "second", nullptr, wxNullPalette);
    XSync(display, False);
    EXPECT_EQ(glContextsOfClientOf(window), before + 1) << "a trial context was left behind";
    EXPECT_EQ(XSetErrorHandler(toolkits), own) << "the trial's handler stayed in place";
    second->Destroy();
    ASSERT_TRUE(waitFor([&] { return glContextsOfClientOf(window) == before; }));
}

TEST_F(GuiTest, CurveStateStartsEmpty) {
    EXPECT_EQ(canvas->curve.pointCount, 0);
    EXPECT_EQ(canvas->curve.placedCount, 0);
    EXPECT_EQ(canvas->curve.knotCount, 0);
    EXPECT_EQ(canvas->curve.degree, 2);
    EXPECT_FALSE(canvas->drawCurve);
    EXPECT_EQ(canvas->rotX, 0.0f);
    EXPECT_EQ(canvas->rotY, 0.0f);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->dragIndex, -1);
    EXPECT_EQ(canvas->mouseButton, 0);
    EXPECT_EQ(canvas->pressX, 0);
    EXPECT_EQ(canvas->pressY, 0);
    EXPECT_EQ(canvas->mouseX, 0);
    EXPECT_EQ(canvas->mouseY, 0);
}

namespace {

// Relative luminance of an 8-bit sRGB colour, as the contrast of web content is measured.
double luminance(int r, int g, int b) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace

TEST_F(GuiTest, PointsPolygonAndCurveStandOutFromTheBackground) {
    // The background as the first paint put it on screen, against the figure's three colours.
    const Image img = grabCanvas();
    ASSERT_GT(img.width, 0);
    const double background = luminance(img.red(5, 5), img.green(5, 5), img.blue(5, 5));
    const struct {
        const char* what;
        int r, g, b;
    } figure[] = {
        {"white points", 255, 255, 255}, {"green polygon", 0, 255, 0}, {"red curve", 255, 0, 0}};
    for (const auto& f : figure) {
        // 3 to 1 is the least contrast asked of lines and shapes that a user must make out.
        EXPECT_GE(contrast(background, luminance(f.r, f.g, f.b)), 3.0)
            << f.what << " on a background of " << img.red(5, 5) << ", " << img.green(5, 5) << ", "
            << img.blue(5, 5);
    }
}
