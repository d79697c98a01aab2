#include "tamvikFrm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "BSplineCurve.h"
#include "FrameLayout.h"
#include "MyGLCanvas.h"
#include "port/Port.h"

namespace {

const char* const ABOUT_TEXT =
    "Program koji omogucava crtranje B-spline krivulje stupnja 2 te uniformno profinjavanje "
    "cvorova. \n Autor: Oskavel";

// Hide and disable as a freshly created control asks, then give it the shared font.
enum Initial { NONE = 0, DISABLED = 1, HIDDEN = 2, HIDDEN_DISABLED = 3 };

template <typename W>
W* settle(W* window, Initial initial, const wxFont& font) {
    if (initial & HIDDEN) window->Show(false);
    if (initial & DISABLED) window->Enable(false);
    window->SetFont(font);
    return window;
}

const char* const COUNT_CAPTION = "Broj tocaka( <102):";
const char* const POINTS_HINT = "Odredite tocke misem!";
const char* const DEGREE_CAPTION = "Stupanj krivulje:";
const char* const READOUT_CAPTION = "Koordinate:";
const char* const REFINE_LABEL = "Unif. Ref.";
const char* const CLEAR_LABEL = "Obrisi";

// How much the layout grows for the panel's font: each text against the room the layout as drawn
// gives it. A label has up to what stands right of it, keeping 4 px clear; a button's label stays
// 8 px inside each edge (the narrowest OK sets the room of every "OK"); every row holds one line.
double layoutScaleFor(const wxWindow* panel) {
    using layout::drawn;
    using layout::Part;
    constexpr int CLEAR = 4, EDGES = 2 * 8;
    const auto width = [panel](const wxString& text) { return panel->GetTextExtent(text).x; };
    char widestReadout[64];
    formatCoordinates(widestReadout, sizeof widestReadout, -0.996534, -0.996534);
    return layout::scaleToFit({
        {width(COUNT_CAPTION) + CLEAR, drawn(Part::COUNT_CAPTION).width},
        {width(POINTS_HINT) + CLEAR, drawn(Part::POINTS_HINT).width},
        {width(DEGREE_CAPTION) + CLEAR, drawn(Part::DEGREE_CAPTION).width},
        {width(READOUT_CAPTION) + CLEAR, drawn(Part::READOUT_CAPTION).width},
        {width(widestReadout) + CLEAR, drawn(Part::READOUT).width},
        {width("OK"), drawn(Part::COUNT_OK).width - EDGES},
        {width(REFINE_LABEL), drawn(Part::UNIF_REF).width - EDGES},
        {width(CLEAR_LABEL), drawn(Part::CLEAR).width - EDGES},
        {panel->GetTextExtent(POINTS_HINT).y, drawn(Part::POINTS_HINT).height},
    });
}

bool isEnterKey(const wxKeyEvent& event) {
    return (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) &&
           !event.HasAnyModifiers();
}

// The keys of the history, wherever the focus is in the window.
enum class HistoryKey { NONE, UNDO, REDO };

// By the key's Latin letter, so that they work in every layout and layout group.
HistoryKey historyKeyOf(const wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    if (modifiers != wxMOD_CONTROL && modifiers != (wxMOD_CONTROL | wxMOD_SHIFT)) {
        return HistoryKey::NONE;
    }
    const char letter = port::latinLetterOf(event);
    if (letter == 'z') return modifiers == wxMOD_CONTROL ? HistoryKey::UNDO : HistoryKey::REDO;
    if (letter == 'y' && modifiers == wxMOD_CONTROL) return HistoryKey::REDO;
    return HistoryKey::NONE;
}

// Presses an enabled button as a click would.
void press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

}  // namespace

wxBEGIN_EVENT_TABLE(tamvikFrm, wxFrame)
    EVT_CLOSE(tamvikFrm::OnClose)
    EVT_MENU(ID_MNU_ABOUT_1032, tamvikFrm::Mnuabout1032Click)
    EVT_BUTTON(ID_WXBUTTONUNIFREF, tamvikFrm::WxButtonUnifRefClick)
    EVT_BUTTON(ID_WXBUTTONKNOTS, tamvikFrm::WxButtonKnotsClick)
    EVT_BUTTON(ID_WXBUTTONDEGREE, tamvikFrm::WxButtonDegreeClick)
    EVT_BUTTON(ID_WXBUTTONCLEAR, tamvikFrm::WxButtonClearClick)
    EVT_BUTTON(ID_WXBUTTONTOCKE, tamvikFrm::WxButtonTockeClick)
    EVT_SPIN_UP(ID_WXSPINCTRLDEGREE, tamvikFrm::WxSpinCtrlDegreeSpinUp)
    EVT_SPIN_DOWN(ID_WXSPINCTRLDEGREE, tamvikFrm::WxSpinCtrlDegreeSpinDown)
    EVT_BUTTON(ID_WXBUTTON_BR_TOCAKA, tamvikFrm::WxButton_br_tocakaClick)
    EVT_TEXT(ID_WXEDIT_BR_TOCAKA, tamvikFrm::WxEdit_br_tocakaUpdated)
wxEND_EVENT_TABLE()

tamvikFrm::tamvikFrm(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame") {
    // Nothing erases the frame's background but the theme. Asking for that directly spares every
    // repaint under the readout a drawing context for the erase event, whose set-up asks the
    // theme afresh for the frame's font and colours.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    CreateGUIControls();
    glCanvas = new MyGLCanvas(WxPanelCanvas, WxPanelControls, ID_GLCANVAS, wxPoint(0, 0),
                              wxSize(layout::CANVAS_SIDE, layout::CANVAS_SIDE), 0, "GLCanvas",
                              nullptr, wxNullPalette);
    arrangeTabOrder();
    glCanvas->SetEditBoundary([this] { recordStep(); });
    // Ahead of the focused control, so that the keys work in the text boxes too, where GTK 3 has
    // no undo of its own.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        switch (historyKeyOf(event)) {
            case HistoryKey::UNDO:
                Undo();
                return;
            case HistoryKey::REDO:
                Redo();
                return;
            case HistoryKey::NONE:
                event.Skip();
        }
    });
    history.reset(capture());
    // Return in a text box does what the OK beside it does, while that is enabled.
    WxEdit_br_tocaka->Bind(wxEVT_KEY_DOWN,
                           [this](wxKeyEvent& event) { pressOnEnter(event, WxButton_br_tocaka); });
    WxEditKnots->Bind(wxEVT_KEY_DOWN,
                      [this](wxKeyEvent& event) { pressOnEnter(event, WxButtonKnots); });
    describeForScreenReaders();
    port::guardContextMenuKey(WxEdit_br_tocaka);
    port::guardContextMenuKey(WxEditKnots);
    port::guardContextMenuKey(WxSpinCtrlDegree);
    // What the commands read is what the workflow let the user enter.
    port::refuseWritesWhileDisabled(WxEdit_br_tocaka);
    port::refuseWritesWhileDisabled(WxEditKnots);
    port::refuseWritesWhileDisabled(WxSpinCtrlDegree);
    // A grab stuck on some other window must not freeze the frame or swallow its close request.
    port::giveOwnWindowGroup(this);
}

// The About box is not a child window, so the frame releases it itself. The canvas outlives this
// body and loses the focus as the window goes: a point the keys picked is then dropped, and that
// edit's boundary must not reach the history, whose state is gone.
tamvikFrm::~tamvikFrm() {
    glCanvas->SetEditBoundary(nullptr);
    delete WxMessageDialogAbout;
}

void tamvikFrm::CreateGUIControls() {
    // GTK keeps only the face of a font and reads its family back from the face's name, so a
    // missing face would leave fontconfig's default sans, too wide for the fixed layout. The first
    // installed face of the list stands in: Liberation Sans and Arimo have Arial's metrics, near
    // enough those of Segoe UI that every label ends before the control to its right.
    wxString face;
    for (const char* candidate : {"Segoe UI", "Liberation Sans", "Arimo"}) {
        if (wxFontEnumerator::IsValidFacename(candidate)) {
            face = candidate;
            break;
        }
    }
    const wxFont font(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
    const long panelStyle = wxTAB_TRAVERSAL | wxNO_BORDER;

    // The layout as drawn, grown as much as the font's text needs; the canvas keeps its size.
    const layout::Size drawnPanel = layout::panelNeeded(1.0);
    WxPanelControls = settle(new wxPanel(this, ID_WXPANELCONTROLS, wxPoint(0, 0),
                                         wxSize(drawnPanel.width, drawnPanel.height), panelStyle),
                             NONE, font);
    // As for the frame: the readout's repaints, up to 60 a second during a drag, are the panel's.
    WxPanelControls->SetBackgroundStyle(wxBG_STYLE_SYSTEM);

    const double scale = layoutScaleFor(WxPanelControls);
    using layout::Part;
    const auto at = [scale](Part part) {
        const layout::Rect r = layout::placed(part, scale);
        return wxPoint(r.x, r.y);
    };
    const auto sized = [scale](Part part) {
        const layout::Rect r = layout::placed(part, scale);
        return wxSize(r.width, r.height);
    };
    const layout::Size panel = layout::panelNeeded(scale);
    const wxSize panelNeeded(panel.width, panel.height);

    // The readout's new size with every pointer motion is no reason to lay the window out again.
    port::keepResizesInPanel(WxPanelControls);
    WxPanelCanvas = new wxPanel(WxPanelControls, ID_WXPANELCANVAS, at(Part::CANVAS),
                                sized(Part::CANVAS), panelStyle);
    WxPanelCanvas->Enable(false);
    WxPanelCanvas->SetForegroundColour(*wxLIGHT_GREY);
    WxPanelCanvas->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    WxPanelCanvas->SetFont(font);

    wxPanel* const p = WxPanelControls;
    WxStaticText1 =
        settle(new wxStaticText(p, ID_WXSTATICTEXT1, COUNT_CAPTION, at(Part::COUNT_CAPTION),
                                wxDefaultSize, 0, "WxStaticText1"),
               NONE, font);
    WxEdit_br_tocaka =
        settle(new wxTextCtrl(p, ID_WXEDIT_BR_TOCAKA, "", at(Part::COUNT_BOX),
                              sized(Part::COUNT_BOX), 0, wxDefaultValidator, "WxEdit_br_tocaka"),
               NONE, font);
    WxButton_br_tocaka =
        settle(new wxButton(p, ID_WXBUTTON_BR_TOCAKA, "OK", at(Part::COUNT_OK),
                            sized(Part::COUNT_OK), 0, wxDefaultValidator, "WxButton_br_tocaka"),
               DISABLED, font);
    WxStaticText2 = settle(new wxStaticText(p, ID_WXSTATICTEXT2, POINTS_HINT, at(Part::POINTS_HINT),
                                            wxDefaultSize, 0, "WxStaticText2"),
                           DISABLED, font);
    testLabel = settle(port::newOneLineLabel(p, ID_TESTLABEL, "0", at(Part::READOUT), "testLabel"),
                       NONE, font);
    WxSpinCtrlDegree =
        settle(port::newCompactSpinCtrl(p, ID_WXSPINCTRLDEGREE, "2", at(Part::DEGREE_SPIN),
                                        sized(Part::DEGREE_SPIN), wxSP_ARROW_KEYS, 2, 100, 2,
                                        "wxSpinCtrl"),
               DISABLED, font);
    WxStaticText3 =
        settle(new wxStaticText(p, ID_WXSTATICTEXT3, DEGREE_CAPTION, at(Part::DEGREE_CAPTION),
                                wxDefaultSize, 0, "WxStaticText3"),
               DISABLED, font);
    WxButtonTocke =
        settle(new wxButton(p, ID_WXBUTTONTOCKE, "OK", at(Part::POINTS_OK), sized(Part::POINTS_OK),
                            0, wxDefaultValidator, "WxButtonTocke"),
               DISABLED, font);
    WxStaticText4 =
        settle(new wxStaticText(p, ID_WXSTATICTEXT4, READOUT_CAPTION, at(Part::READOUT_CAPTION),
                                wxDefaultSize, 0, "WxStaticText4"),
               NONE, font);
    WxCheckBoxRotation =
        settle(new wxCheckBox(p, ID_WXCHECKBOXROTATION, "Rotacija", at(Part::ROTATION),
                              sized(Part::ROTATION), wxALIGN_RIGHT, wxDefaultValidator,
                              "WxCheckBoxRotation"),
               HIDDEN, font);
    WxButtonClear = settle(new wxButton(p, ID_WXBUTTONCLEAR, CLEAR_LABEL, at(Part::CLEAR),
                                        sized(Part::CLEAR), 0, wxDefaultValidator, "WxButtonClear"),
                           NONE, font);
    WxCheckBoxZoom =
        settle(new wxCheckBox(p, ID_WXCHECKBOXZOOM, "Zoom", at(Part::ZOOM), sized(Part::ZOOM),
                              wxALIGN_RIGHT, wxDefaultValidator, "WxCheckBoxZoom"),
               HIDDEN, font);
    WxStaticTextKnots =
        settle(new wxStaticText(p, ID_WXSTATICTEXTKNOTS, "Upisi cvorove odvojene zarezom:",
                                at(Part::KNOT_CAPTION), wxDefaultSize, 0, "WxStaticTextKnots"),
               HIDDEN_DISABLED, font);
    WxButtonDegree =
        settle(new wxButton(p, ID_WXBUTTONDEGREE, "OK", at(Part::DEGREE_OK), sized(Part::DEGREE_OK),
                            0, wxDefaultValidator, "WxButtonDegree"),
               DISABLED, font);
    WxButtonKnots =
        settle(new wxButton(p, ID_WXBUTTONKNOTS, "OK", at(Part::KNOT_OK), sized(Part::KNOT_OK), 0,
                            wxDefaultValidator, "WxButtonKnots"),
               HIDDEN_DISABLED, font);
    WxEditKnots =
        settle(new wxTextCtrl(p, ID_WXEDITKNOTS, "", at(Part::KNOT_BOX), sized(Part::KNOT_BOX), 0,
                              wxDefaultValidator, "WxEditKnots"),
               HIDDEN_DISABLED, font);
    tmpLabel = settle(new wxStaticText(p, ID_TMPLABEL, "tmpLabel", at(Part::SCRATCH_LABEL),
                                       wxDefaultSize, 0, "tmpLabel"),
                      HIDDEN, font);
    WxButtonUnifRef =
        settle(new wxButton(p, ID_WXBUTTONUNIFREF, REFINE_LABEL, at(Part::UNIF_REF),
                            sized(Part::UNIF_REF), 0, wxDefaultValidator, "WxButtonUnifRef"),
               DISABLED, font);

    WxMenuBar = new wxMenuBar();
    wxMenu* helpMenu = new wxMenu("", 0);
    helpMenu->Append(ID_MNU_ABOUT_1032, "About", "", wxITEM_NORMAL);
    WxMenuBar->Append(helpMenu, "Help");
    SetMenuBar(WxMenuBar);

    WxMessageDialogAbout =
        new wxMessageDialog(this, ABOUT_TEXT, "O programu", wxICON_INFORMATION, wxDefaultPosition);
    // The toolkit drops a parent that is not on screen yet; the box must stay modal to the frame.
    WxMessageDialogAbout->SetParent(this);

    SetTitle("Uniform B-spline refinement");
    SetIcon(wxNullIcon);
    // Its own size where that holds the layout, centred; some window managers make the toolkit
    // realise the frame before it has its size.
    port::holdOnDesktop(this, wxSize(layout::WINDOW_WIDTH, layout::WINDOW_HEIGHT), panelNeeded);
}

// The controls in the order the workflow takes them: Tab follows it, and focus moves along it.
std::vector<wxWindow*> tamvikFrm::workflowOrder() const {
    return {WxEdit_br_tocaka, WxButton_br_tocaka, WxPanelCanvas, WxButtonTocke,   WxSpinCtrlDegree,
            WxButtonDegree,   WxEditKnots,        WxButtonKnots, WxButtonUnifRef, WxButtonClear};
}

std::array<tamvikFrm::Switched, tamvikFrm::SWITCHED_COUNT> tamvikFrm::switchedControls() const {
    return {{{WxEdit_br_tocaka, switched::COUNT_BOX},
             {WxButton_br_tocaka, switched::COUNT_OK},
             {WxStaticText2, switched::PLACE_HINT},
             {WxPanelCanvas, switched::CANVAS_PANEL},
             {WxButtonTocke, switched::POINTS_OK},
             {WxStaticText3, switched::DEGREE_CAPTION},
             {WxSpinCtrlDegree, switched::DEGREE_SPIN},
             {WxButtonDegree, switched::DEGREE_OK},
             {WxButtonUnifRef, switched::UNIF_REF},
             {WxStaticTextKnots, switched::KNOT_CAPTION},
             {WxEditKnots, switched::KNOT_BOX},
             {WxButtonKnots, switched::KNOT_OK}}};
}

void tamvikFrm::describeForScreenReaders() {
    // The four OKs keep their visible label as their name; what each confirms is said apart.
    port::describeForScreenReader(WxButton_br_tocaka, nullptr, "Potvrdi broj tocaka");
    port::describeForScreenReader(WxButtonTocke, nullptr, "Potvrdi postavljene tocke");
    port::describeForScreenReader(WxButtonDegree, nullptr, "Potvrdi stupanj krivulje");
    port::describeForScreenReader(WxButtonKnots, nullptr, "Potvrdi upisane cvorove");
    port::describeForScreenReader(WxButtonUnifRef, nullptr, "Uniformno profinjavanje krivulje");
    port::describeForScreenReader(WxButtonClear, nullptr, "Brise sve tocke i krivulju");
    port::describeForScreenReader(WxSpinCtrlDegree, "Stupanj krivulje", nullptr);
    port::describeForScreenReader(WxEdit_br_tocaka, "Broj tocaka", nullptr);
    port::describeForScreenReader(WxEditKnots, "Cvorovi odvojeni zarezom", nullptr);
    port::labelForScreenReader(WxEdit_br_tocaka, WxStaticText1);
    port::labelForScreenReader(WxSpinCtrlDegree, WxStaticText3);
    port::labelForScreenReader(WxEditKnots, WxStaticTextKnots);
    port::labelForScreenReader(testLabel, WxStaticText4);
}

void tamvikFrm::arrangeTabOrder() {
    const std::vector<wxWindow*> order = workflowOrder();
    for (std::size_t i = 1; i < order.size(); ++i) order[i]->MoveAfterInTabOrder(order[i - 1]);
}

void tamvikFrm::pressOnEnter(wxKeyEvent& event, wxButton* ok) {
    if (isEnterKey(event) && ok->IsEnabled()) {
        press(ok);
        return;
    }
    event.Skip();
}

void tamvikFrm::passFocusOn(wxWindow* from) {
    if (from->IsEnabled()) return;
    const wxWindow* focus = FindFocus();
    if (focus != nullptr && focus != from && focus->IsEnabled()) return;
    const std::vector<wxWindow*> order = workflowOrder();
    const auto start = std::find(order.begin(), order.end(), from);
    if (start == order.end()) return;
    const std::size_t first = static_cast<std::size_t>(start - order.begin());
    for (std::size_t step = 1; step < order.size(); ++step) {
        wxWindow* next = order[(first + step) % order.size()];
        // Never Obrisi: a key held on the control that disabled itself would clear the curve.
        // The canvas's panel takes no focus of its own; the canvas comes last, below.
        if (next == WxButtonClear || next == WxPanelCanvas) continue;
        if (next->IsShown() && next->IsEnabled() && next->AcceptsFocusFromKeyboard()) {
            next->SetFocus();
            return;
        }
    }
    // Nothing harmless is left to press: the canvas keeps the focus in the window, so that its
    // keys (undo above all) still arrive; its own keys only move, pick and drop, each undoable.
    if (WxPanelCanvas->IsEnabled()) glCanvas->SetFocus();
}

void tamvikFrm::keepFocusUsable(wxWindow* focus) {
    if (focus == nullptr) return;
    if (focus->GetParent() == WxSpinCtrlDegree) focus = WxSpinCtrlDegree;
    if (focus == glCanvas) focus = WxPanelCanvas;
    if (!focus->IsEnabled()) passFocusOn(focus);
}

const EditorState& tamvikFrm::capture() {
    EditorRecord& record = captured->record;
    record.curve = glCanvas->curve;
    record.drawCurve = glCanvas->drawCurve ? 1 : 0;
    record.rotX = glCanvas->rotX;
    record.rotY = glCanvas->rotY;
    record.refinements = glCanvas->refinements;
    record.enabled = 0;
    for (const Switched& s : switchedControls()) {
        if (s.control->IsThisEnabled()) record.enabled |= s.bit;
    }
    captured->countText = WxEdit_br_tocaka->GetValue().utf8_string();
    return *captured;
}

void tamvikFrm::restore(const EditorState& state) {
    const EditorRecord& record = state.record;
    glCanvas->curve = record.curve;
    glCanvas->drawCurve = record.drawCurve != 0;
    glCanvas->rotX = record.rotX;
    glCanvas->rotY = record.rotY;
    glCanvas->refinements = record.refinements;
    const wxString text = wxString::FromUTF8(state.countText);
    // Without a text event: the controls it would switch come back as they were.
    if (WxEdit_br_tocaka->GetValue() != text) {
        // A disabled box refuses every write: it takes the text open, before the switches.
        WxEdit_br_tocaka->Enable(true);
        WxEdit_br_tocaka->ChangeValue(text);
        // Where typing goes on, as after the user's own last key there.
        WxEdit_br_tocaka->SetInsertionPointEnd();
    }
    for (const Switched& s : switchedControls()) s.control->Enable((record.enabled & s.bit) != 0);
    // Undo and redo can come faster than a large curve draws.
    glCanvas->DrawForInput();
}

void tamvikFrm::recordStep() { history.record(capture()); }

tamvikFrm::StepScope::StepScope(tamvikFrm& owner) : frame(owner), focus(FindFocus()) {
    frame.recordStep();
}

tamvikFrm::StepScope::~StepScope() {
    frame.recordStep();
    frame.keepFocusUsable(focus);
    // Commands that change the counts without a redraw (count OK) are told as well.
    frame.glCanvas->UpdateDescription();
}

void tamvikFrm::moveInHistory(bool (EditHistory::*move)()) {
    wxWindow* const focus = FindFocus();
    // An input method's composition still open in the box would land in the text the move puts
    // there.
    port::dropComposition(focus);
    // A drag under way ends here: its point must not jump back under the pointer with the next
    // motion. Undo takes the drag back as the step it is; redo drops it instead, the point back
    // where the press found it, since recording it would drop what redo brings back.
    const bool dragged = glCanvas->dragging;
    glCanvas->EndDrag();
    if (dragged && move == &EditHistory::redo) {
        restore(history.state());
    } else {
        recordStep();
    }
    if (!(history.*move)()) return;
    restore(history.state());
    keepFocusUsable(focus);
}

void tamvikFrm::Undo() { moveInHistory(&EditHistory::undo); }

void tamvikFrm::Redo() { moveInHistory(&EditHistory::redo); }

void tamvikFrm::OnClose(wxCloseEvent&) { Destroy(); }

void tamvikFrm::Mnuabout1032Click(wxCommandEvent&) { WxMessageDialogAbout->ShowModal(); }

void tamvikFrm::WxEdit_br_tocakaUpdated(wxCommandEvent&) {
    // Text can change while the focus is on its OK (a paste, or undo): the focus stays usable.
    wxWindow* const focus = FindFocus();
    WxButton_br_tocaka->Enable(!WxEdit_br_tocaka->IsEmpty());
    keepFocusUsable(focus);
}

void tamvikFrm::WxButton_br_tocakaClick(wxCommandEvent&) {
    const StepScope step(*this);
    const int count = readCount(WxEdit_br_tocaka->GetValue().utf8_str());
    // A larger count could not get its knot vector: refuse it and leave the box editable.
    if (count > MAX_COUNT) return;
    glCanvas->curve.pointCount = count;
    // A new curve starts at the whole square.
    glCanvas->ResetView();
    WxStaticText2->Enable(true);
    WxPanelCanvas->Enable(true);
    WxEdit_br_tocaka->Enable(false);
}

void tamvikFrm::WxButtonTockeClick(wxCommandEvent&) {
    const StepScope step(*this);
    WxButtonDegree->Enable(true);
    WxButton_br_tocaka->Enable(false);
    WxStaticText3->Enable(true);
}

void tamvikFrm::WxButtonClearClick(wxCommandEvent&) {
    const StepScope step(*this);
    glCanvas->ResetView();
    glCanvas->Clear();
    WxStaticText2->Enable(false);
    WxStaticText3->Enable(false);
    WxPanelCanvas->Enable(false);
    WxEdit_br_tocaka->Enable(true);
    WxButtonTocke->Enable(false);
    WxSpinCtrlDegree->Enable(false);
    WxButton_br_tocaka->Enable(true);
    WxButtonDegree->Enable(false);
    WxEditKnots->Enable(false);
    WxButtonKnots->Enable(false);
    WxStaticTextKnots->Enable(false);
    WxButtonUnifRef->Enable(false);
}

void tamvikFrm::WxSpinCtrlDegreeSpinUp(wxSpinEvent&) {
    glCanvas->curve.elevateDegree(WxSpinCtrlDegree->GetValue() + 1);
}

void tamvikFrm::WxSpinCtrlDegreeSpinDown(wxSpinEvent&) {
    glCanvas->curve.decreaseDegree(WxSpinCtrlDegree->GetValue() - 1);
}

void tamvikFrm::WxButtonDegreeClick(wxCommandEvent&) {
    const StepScope step(*this);
    BSplineCurve& curve = glCanvas->curve;
    const int degree = WxSpinCtrlDegree->GetValue();
    // The count's range keeps this within the array; never write past it all the same.
    const long long knotCount = knotsNeeded(curve.pointCount, degree);
    if (knotCount > MAX_KNOTS) return;
    curve.degree = degree;
    curve.knotCount = static_cast<int>(knotCount);
    fillUniformKnots(curve.knots, curve.knotCount);
    glCanvas->drawCurve = true;
    glCanvas->refinements = 0;
    glCanvas->Draw();
    WxSpinCtrlDegree->Enable(false);
    WxButtonDegree->Enable(false);
    WxStaticText2->Enable(false);
    WxButtonTocke->Enable(false);
    WxButtonUnifRef->Enable(true);
}

void tamvikFrm::WxButtonKnotsClick(wxCommandEvent&) {
    const StepScope step(*this);
    readKnotList(WxEditKnots->GetValue().utf8_str(), glCanvas->curve.knots, MAX_KNOTS);
    glCanvas->drawCurve = true;
    glCanvas->Draw();
}

void tamvikFrm::WxButtonUnifRefClick(wxCommandEvent&) {
    const StepScope step(*this);
    if (!refineUniform(glCanvas->curve)) return;
    glCanvas->drawCurve = true;
    ++glCanvas->refinements;
    glCanvas->Draw();
    if (refinementExhausted(glCanvas->curve)) WxButtonUnifRef->Enable(false);
}
