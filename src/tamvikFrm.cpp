#include "tamvikFrm.h"

#include <wx/fontenum.h>
#include <wx/settings.h>

#include "BSplineCurve.h"
#include "MyGLCanvas.h"
#include "Port.h"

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
                              wxSize(577, 577), 0, "GLCanvas", nullptr, wxNullPalette);
    port::guardContextMenuKey(WxEdit_br_tocaka);
    port::guardContextMenuKey(WxEditKnots);
    port::guardContextMenuKey(WxSpinCtrlDegree);
    // A grab stuck on some other window must not freeze the frame or swallow its close request.
    port::giveOwnWindowGroup(this);
}

// The About box is not a child window, so the frame releases it itself.
tamvikFrm::~tamvikFrm() { delete WxMessageDialogAbout; }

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

    WxPanelControls =
        settle(new wxPanel(this, ID_WXPANELCONTROLS, wxPoint(0, 0), wxSize(850, 648), panelStyle),
               NONE, font);
    // As for the frame: the readout's repaints, up to 60 a second during a drag, are the panel's.
    WxPanelControls->SetBackgroundStyle(wxBG_STYLE_SYSTEM);

    // The readout's new size with every pointer motion is no reason to lay the window out again.
    port::keepResizesInPanel(WxPanelControls);
    WxPanelCanvas = new wxPanel(WxPanelControls, ID_WXPANELCANVAS, wxPoint(218, 39),
                                wxSize(577, 577), panelStyle);
    WxPanelCanvas->Enable(false);
    WxPanelCanvas->SetForegroundColour(*wxLIGHT_GREY);
    WxPanelCanvas->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    WxPanelCanvas->SetFont(font);

    wxPanel* const p = WxPanelControls;
    WxStaticText1 =
        settle(new wxStaticText(p, ID_WXSTATICTEXT1, "Broj tocaka( <102):", wxPoint(25, 67),
                                wxDefaultSize, 0, "WxStaticText1"),
               NONE, font);
    WxEdit_br_tocaka =
        settle(new wxTextCtrl(p, ID_WXEDIT_BR_TOCAKA, "", wxPoint(25, 95), wxSize(66, 19), 0,
                              wxDefaultValidator, "WxEdit_br_tocaka"),
               NONE, font);
    WxButton_br_tocaka =
        settle(new wxButton(p, ID_WXBUTTON_BR_TOCAKA, "OK", wxPoint(112, 91), wxSize(35, 26), 0,
                            wxDefaultValidator, "WxButton_br_tocaka"),
               DISABLED, font);
    WxStaticText2 = settle(new wxStaticText(p, ID_WXSTATICTEXT2, "Odredite tocke misem!",
                                            wxPoint(24, 138), wxDefaultSize, 0, "WxStaticText2"),
                           DISABLED, font);
    testLabel = settle(port::newOneLineLabel(p, ID_TESTLABEL, "0", wxPoint(27, 573), "testLabel"),
                       NONE, font);
    WxSpinCtrlDegree =
        settle(port::newCompactSpinCtrl(p, ID_WXSPINCTRLDEGREE, "2", wxPoint(21, 201),
                                        wxSize(83, 24), wxSP_ARROW_KEYS, 2, 100, 2, "wxSpinCtrl"),
               DISABLED, font);
    WxStaticText3 =
        settle(new wxStaticText(p, ID_WXSTATICTEXT3, "Stupanj krivulje:", wxPoint(25, 174),
                                wxDefaultSize, 0, "WxStaticText3"),
               DISABLED, font);
    WxButtonTocke = settle(new wxButton(p, ID_WXBUTTONTOCKE, "OK", wxPoint(157, 135),
                                        wxSize(36, 25), 0, wxDefaultValidator, "WxButtonTocke"),
                           DISABLED, font);
    WxStaticText4 = settle(new wxStaticText(p, ID_WXSTATICTEXT4, "Koordinate:", wxPoint(23, 540),
                                            wxDefaultSize, 0, "WxStaticText4"),
                           NONE, font);
    WxCheckBoxRotation = settle(
        new wxCheckBox(p, ID_WXCHECKBOXROTATION, "Rotacija", wxPoint(22, 475), wxSize(66, 18),
                       wxALIGN_RIGHT, wxDefaultValidator, "WxCheckBoxRotation"),
        HIDDEN, font);
    WxButtonClear = settle(new wxButton(p, ID_WXBUTTONCLEAR, "Obrisi", wxPoint(21, 436),
                                        wxSize(75, 24), 0, wxDefaultValidator, "WxButtonClear"),
                           NONE, font);
    WxCheckBoxZoom =
        settle(new wxCheckBox(p, ID_WXCHECKBOXZOOM, "Zoom", wxPoint(22, 507), wxSize(65, 16),
                              wxALIGN_RIGHT, wxDefaultValidator, "WxCheckBoxZoom"),
               HIDDEN, font);
    WxStaticTextKnots = settle(new wxStaticText(p, ID_WXSTATICTEXTKNOTS,
                                                "Upisi cvorove odvojene zarezom:", wxPoint(12, 253),
                                                wxDefaultSize, 0, "WxStaticTextKnots"),
                               HIDDEN_DISABLED, font);
    WxButtonDegree = settle(new wxButton(p, ID_WXBUTTONDEGREE, "OK", wxPoint(125, 200),
                                         wxSize(39, 25), 0, wxDefaultValidator, "WxButtonDegree"),
                            DISABLED, font);
    WxButtonKnots = settle(new wxButton(p, ID_WXBUTTONKNOTS, "OK", wxPoint(155, 333),
                                        wxSize(34, 26), 0, wxDefaultValidator, "WxButtonKnots"),
                           HIDDEN_DISABLED, font);
    WxEditKnots = settle(new wxTextCtrl(p, ID_WXEDITKNOTS, "", wxPoint(9, 292), wxSize(173, 22), 0,
                                        wxDefaultValidator, "WxEditKnots"),
                         HIDDEN_DISABLED, font);
    tmpLabel = settle(new wxStaticText(p, ID_TMPLABEL, "tmpLabel", wxPoint(23, 609), wxDefaultSize,
                                       0, "tmpLabel"),
                      HIDDEN, font);
    WxButtonUnifRef = settle(new wxButton(p, ID_WXBUTTONUNIFREF, "Unif. Ref.", wxPoint(15, 326),
                                          wxSize(75, 25), 0, wxDefaultValidator, "WxButtonUnifRef"),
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
    SetSize(15, 10, 866, 684, wxSIZE_AUTO);
    Centre(wxBOTH);

    // Some window managers make the toolkit realise the frame before it has its size.
    port::realiseAtOwnSize(this);
}

void tamvikFrm::OnClose(wxCloseEvent&) { Destroy(); }

void tamvikFrm::Mnuabout1032Click(wxCommandEvent&) { WxMessageDialogAbout->ShowModal(); }

void tamvikFrm::WxEdit_br_tocakaUpdated(wxCommandEvent&) {
    WxButton_br_tocaka->Enable(!WxEdit_br_tocaka->IsEmpty());
}

void tamvikFrm::WxButton_br_tocakaClick(wxCommandEvent&) {
    const int count = readCount(WxEdit_br_tocaka->GetValue().utf8_str());
    // A larger count could not get its knot vector: refuse it and leave the box editable.
    if (count > MAX_COUNT) return;
    glCanvas->curve.pointCount = count;
    WxStaticText2->Enable(true);
    WxPanelCanvas->Enable(true);
    WxEdit_br_tocaka->Enable(false);
}

void tamvikFrm::WxButtonTockeClick(wxCommandEvent&) {
    WxButtonDegree->Enable(true);
    WxButton_br_tocaka->Enable(false);
    WxStaticText3->Enable(true);
}

void tamvikFrm::WxButtonClearClick(wxCommandEvent&) {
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
    BSplineCurve& curve = glCanvas->curve;
    const int degree = WxSpinCtrlDegree->GetValue();
    // The count's range keeps this within the array; never write past it all the same.
    const long long knotCount = knotsNeeded(curve.pointCount, degree);
    if (knotCount > MAX_KNOTS) return;
    curve.degree = degree;
    curve.knotCount = static_cast<int>(knotCount);
    fillUniformKnots(curve.knots, curve.knotCount);
    glCanvas->drawCurve = true;
    glCanvas->Draw();
    WxSpinCtrlDegree->Enable(false);
    WxButtonDegree->Enable(false);
    WxStaticText2->Enable(false);
    WxButtonTocke->Enable(false);
    WxButtonUnifRef->Enable(true);
}

void tamvikFrm::WxButtonKnotsClick(wxCommandEvent&) {
    readKnotList(WxEditKnots->GetValue().utf8_str(), glCanvas->curve.knots, MAX_KNOTS);
    glCanvas->drawCurve = true;
    glCanvas->Draw();
}

void tamvikFrm::WxButtonUnifRefClick(wxCommandEvent&) {
    if (!refineUniform(glCanvas->curve)) return;
    glCanvas->drawCurve = true;
    glCanvas->Draw();
    if (refinementExhausted(glCanvas->curve)) WxButtonUnifRef->Enable(false);
}
