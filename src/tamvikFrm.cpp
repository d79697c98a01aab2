#include "tamvikFrm.h"

#include <wx/fontenum.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

#include "BSplineCurve.h"
#include "MyGLCanvas.h"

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

// GTK3's theme pads a spin button to about 116 x 34, more than the column has room for beside
// the degree OK button, and GTK fails assertions laying one out below its minimum. Slimmer
// padding brings the minimum under the requested size; the look stays the theme's.
class CompactSpinCtrl : public wxSpinCtrl {
public:
    CompactSpinCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                    const wxSize& size, long style, int min, int max, int initial,
                    const wxString& name)
        : wxSpinCtrl(parent, id, value, pos, size, style, min, max, initial, name) {
#ifdef __WXGTK3__
        GTKApplyCssStyle(
            "* { min-height: 0; } button { padding: 0 2px; } entry { padding: 0 4px; }");
        InvalidateBestSize();
#endif
    }

    // With larger text (a higher dpi or GDK_DPI_SCALE) even the slim control needs more than the
    // requested size for its font: it then takes what it needs, at the same position, instead of
    // being laid out below its minimum.
    bool SetFont(const wxFont& font) override {
        const bool changed = wxSpinCtrl::SetFont(font);
        InvalidateBestSize();
        wxSize size = GetSize();
        size.IncTo(GetBestSize());
        SetSize(size);
        return changed;
    }
};

// The coordinate readout: one line, sized to its text on every pointer motion. The toolkit's
// labels wrap: their measurement turns wrapping off for it and on again after, whatever it was,
// and each switch throws the laid-out text away; the readout would be laid out three times per
// motion, and GTK would measure it again, wrapping, at its next frame. This label never wraps and
// is measured as it stands, so one layout of each text serves the measurement, GTK's own size
// request and the drawing alike.
class OneLineLabel : public wxStaticText {
public:
    OneLineLabel(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                 const wxString& name)
        : wxStaticText(parent, id, label, pos, wxDefaultSize, 0, name) {
#ifdef __WXGTK3__
        gtk_label_set_line_wrap(GTK_LABEL(GetHandle()), FALSE);
#endif
    }

protected:
#ifdef __WXGTK3__
    wxSize DoGetBestSize() const override {
        wxSize size = wxControl::DoGetBestSize();
        // The toolkit's own allowance against GTK wrapping a text that just fits.
        size.IncBy(1, 0);
        CacheBestSize(size);
        return size;
    }
#endif
};

#ifdef __WXGTK3__
// GTK's own menu for the context-menu key (Shift+F10, Menu) on a text box pops up and then selects
// its first item. When the popup cannot grab pointer and keyboard, because another client holds a
// grab at that moment, the menu stays unmapped, but selecting its item still adds a toolkit grab
// for it: from then on every event goes to a menu nobody sees, the window no longer answers and a
// close request is dropped. The box's key opens the same commands here instead, and an item is
// selected only once the menu is on screen. A right click keeps GTK's menu, which selects nothing.
struct EntryCommand {
    const char* label;  // GTK's own label, translated by GTK's catalogue
    void (*run)(GtkEntry*);
    bool (*offered)(GtkEntry*);
};

bool hasSelection(GtkEntry* e) {
    return gtk_editable_get_selection_bounds(GTK_EDITABLE(e), nullptr, nullptr);
}
bool editable(GtkEntry* e) { return gtk_editable_get_editable(GTK_EDITABLE(e)); }

const EntryCommand ENTRY_COMMANDS[] = {
    {"Cu_t", [](GtkEntry* e) { g_signal_emit_by_name(e, "cut-clipboard"); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {"_Copy", [](GtkEntry* e) { g_signal_emit_by_name(e, "copy-clipboard"); }, hasSelection},
    {"_Paste", [](GtkEntry* e) { g_signal_emit_by_name(e, "paste-clipboard"); }, editable},
    {"_Delete", [](GtkEntry* e) { gtk_editable_delete_selection(GTK_EDITABLE(e)); },
     [](GtkEntry* e) { return editable(e) && hasSelection(e); }},
    {nullptr, nullptr, nullptr},
    {"Select _All", [](GtkEntry* e) { gtk_editable_select_region(GTK_EDITABLE(e), 0, -1); },
     [](GtkEntry* e) { return gtk_entry_get_text_length(e) > 0; }},
};

const char* const ENTRY_MENU_KEY = "bspline-entry-menu";

void forgetEntryMenu(GtkWidget* entry, GtkMenu*) {
    g_object_set_data(G_OBJECT(entry), ENTRY_MENU_KEY, nullptr);
}

gboolean popUpEntryMenu(GtkWidget* widget, gpointer) {
    if (!gtk_widget_get_mapped(widget) || !gtk_widget_is_sensitive(widget)) return TRUE;
    GtkEntry* entry = GTK_ENTRY(widget);
    // The last menu stays alive until the next one, as GTK keeps its own: an item is activated
    // after its menu has been deactivated.
    if (auto* old = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), ENTRY_MENU_KEY))) {
        gtk_widget_destroy(old);
    }
    GtkWidget* menu = gtk_menu_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(menu), GTK_STYLE_CLASS_CONTEXT_MENU);
    for (const EntryCommand& command : ENTRY_COMMANDS) {
        GtkWidget* item = command.label == nullptr
                              ? gtk_separator_menu_item_new()
                              : gtk_menu_item_new_with_mnemonic(g_dgettext("gtk30", command.label));
        if (command.label != nullptr) {
            gtk_widget_set_sensitive(item, command.offered(entry));
            g_signal_connect_swapped(item, "activate", G_CALLBACK(command.run), entry);
        }
        gtk_widget_show(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    gtk_menu_attach_to_widget(GTK_MENU(menu), widget, forgetEntryMenu);
    g_object_set_data(G_OBJECT(widget), ENTRY_MENU_KEY, menu);
    gtk_menu_popup_at_widget(GTK_MENU(menu), widget, GDK_GRAVITY_SOUTH_EAST, GDK_GRAVITY_NORTH_WEST,
                             nullptr);
    // A popup that got no grab shows nothing; the user may press the key again.
    if (gtk_widget_get_visible(menu)) gtk_menu_shell_select_first(GTK_MENU_SHELL(menu), FALSE);
    return TRUE;
}

#endif

// Text boxes open their context menu through the program's own handler (see popUpEntryMenu).
void guardContextMenuKey(wxWindow* box) {
#ifdef __WXGTK3__
    g_signal_connect(box->GetHandle(), "popup-menu", G_CALLBACK(popUpEntryMenu), nullptr);
#else
    (void)box;
#endif
}

}  // namespace

wxBEGIN_EVENT_TABLE(tamvikFrm, wxFrame)
    EVT_CLOSE(tamvikFrm::OnClose)
    EVT_MENU(1032, tamvikFrm::Mnuabout1032Click)
    EVT_BUTTON(1029, tamvikFrm::WxButtonUnifRefClick)
    EVT_BUTTON(1025, tamvikFrm::WxButtonKnotsClick)
    EVT_BUTTON(1024, tamvikFrm::WxButtonDegreeClick)
    EVT_BUTTON(1018, tamvikFrm::WxButtonClearClick)
    EVT_BUTTON(1014, tamvikFrm::WxButtonTockeClick)
    EVT_SPIN_UP(1012, tamvikFrm::WxSpinCtrlDegreeSpinUp)
    EVT_SPIN_DOWN(1012, tamvikFrm::WxSpinCtrlDegreeSpinDown)
    EVT_BUTTON(1006, tamvikFrm::WxButton_br_tocakaClick)
    EVT_TEXT(1004, tamvikFrm::WxEdit_br_tocakaUpdated)
wxEND_EVENT_TABLE()

tamvikFrm::tamvikFrm(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, "frame") {
    // Nothing erases the frame's background but the theme. Asking for that directly spares every
    // repaint under the readout a drawing context for the erase event, whose set-up asks the
    // theme afresh for the frame's font and colours.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    CreateGUIControls();
    glCanvas = new MyGLCanvas(WxPanelCanvas, WxPanelControls, 1002, wxPoint(0, 0), wxSize(577, 577),
                              0, "GLCanvas", nullptr, wxNullPalette);
    guardContextMenuKey(WxEdit_br_tocaka);
    guardContextMenuKey(WxEditKnots);
    guardContextMenuKey(WxSpinCtrlDegree);
#ifdef __WXGTK3__
    // A toolkit grab blocks input and close requests for every window of its window group, and
    // all windows share one group unless given their own. The frame gets a group of its own:
    // its dialogs and the menus it shows join it as windows transient for it and keep their
    // modality, while a grab stuck on a window that was never shown for the frame (a popup
    // that failed, say) can no longer freeze it or swallow the request to close it.
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(GetHandle()));
    g_object_unref(group);
#endif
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
        settle(new wxPanel(this, 1001, wxPoint(0, 0), wxSize(850, 648), panelStyle), NONE, font);
    // As for the frame: the readout's repaints, up to 60 a second during a drag, are the panel's.
    WxPanelControls->SetBackgroundStyle(wxBG_STYLE_SYSTEM);

#ifdef __WXGTK3__
    // Every control has a fixed place in the panel, so a change of a control's size (the readout's,
    // with every pointer motion) is the panel's business alone. GTK would otherwise lay the whole
    // window out again for it, up to 60 times a second during a drag, asking the X server where
    // the window and its monitor are each time.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_resize_mode(GTK_CONTAINER(WxPanelControls->GetHandle()), GTK_RESIZE_QUEUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
#endif
    WxPanelCanvas =
        new wxPanel(WxPanelControls, 1002, wxPoint(218, 39), wxSize(577, 577), panelStyle);
    WxPanelCanvas->Enable(false);
    WxPanelCanvas->SetForegroundColour(*wxLIGHT_GREY);
    WxPanelCanvas->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR));
    WxPanelCanvas->SetFont(font);

    wxPanel* const p = WxPanelControls;
    WxStaticText1 = settle(new wxStaticText(p, 1003, "Broj tocaka( <102):", wxPoint(25, 67),
                                            wxDefaultSize, 0, "WxStaticText1"),
                           NONE, font);
    WxEdit_br_tocaka = settle(new wxTextCtrl(p, 1004, "", wxPoint(25, 95), wxSize(66, 19), 0,
                                             wxDefaultValidator, "WxEdit_br_tocaka"),
                              NONE, font);
    WxButton_br_tocaka = settle(new wxButton(p, 1006, "OK", wxPoint(112, 91), wxSize(35, 26), 0,
                                             wxDefaultValidator, "WxButton_br_tocaka"),
                                DISABLED, font);
    WxStaticText2 = settle(new wxStaticText(p, 1007, "Odredite tocke misem!", wxPoint(24, 138),
                                            wxDefaultSize, 0, "WxStaticText2"),
                           DISABLED, font);
    testLabel = settle(new OneLineLabel(p, 1008, "0", wxPoint(27, 573), "testLabel"), NONE, font);
    WxSpinCtrlDegree = settle(new CompactSpinCtrl(p, 1012, "2", wxPoint(21, 201), wxSize(83, 24),
                                                  wxSP_ARROW_KEYS, 2, 100, 2, "wxSpinCtrl"),
                              DISABLED, font);
    WxStaticText3 = settle(new wxStaticText(p, 1013, "Stupanj krivulje:", wxPoint(25, 174),
                                            wxDefaultSize, 0, "WxStaticText3"),
                           DISABLED, font);
    WxButtonTocke = settle(new wxButton(p, 1014, "OK", wxPoint(157, 135), wxSize(36, 25), 0,
                                        wxDefaultValidator, "WxButtonTocke"),
                           DISABLED, font);
    WxStaticText4 = settle(new wxStaticText(p, 1015, "Koordinate:", wxPoint(23, 540), wxDefaultSize,
                                            0, "WxStaticText4"),
                           NONE, font);
    WxCheckBoxRotation =
        settle(new wxCheckBox(p, 1017, "Rotacija", wxPoint(22, 475), wxSize(66, 18), wxALIGN_RIGHT,
                              wxDefaultValidator, "WxCheckBoxRotation"),
               HIDDEN, font);
    WxButtonClear = settle(new wxButton(p, 1018, "Obrisi", wxPoint(21, 436), wxSize(75, 24), 0,
                                        wxDefaultValidator, "WxButtonClear"),
                           NONE, font);
    WxCheckBoxZoom = settle(new wxCheckBox(p, 1019, "Zoom", wxPoint(22, 507), wxSize(65, 16),
                                           wxALIGN_RIGHT, wxDefaultValidator, "WxCheckBoxZoom"),
                            HIDDEN, font);
    WxStaticTextKnots =
        settle(new wxStaticText(p, 1023, "Upisi cvorove odvojene zarezom:", wxPoint(12, 253),
                                wxDefaultSize, 0, "WxStaticTextKnots"),
               HIDDEN_DISABLED, font);
    WxButtonDegree = settle(new wxButton(p, 1024, "OK", wxPoint(125, 200), wxSize(39, 25), 0,
                                         wxDefaultValidator, "WxButtonDegree"),
                            DISABLED, font);
    WxButtonKnots = settle(new wxButton(p, 1025, "OK", wxPoint(155, 333), wxSize(34, 26), 0,
                                        wxDefaultValidator, "WxButtonKnots"),
                           HIDDEN_DISABLED, font);
    WxEditKnots = settle(new wxTextCtrl(p, 1027, "", wxPoint(9, 292), wxSize(173, 22), 0,
                                        wxDefaultValidator, "WxEditKnots"),
                         HIDDEN_DISABLED, font);
    tmpLabel = settle(
        new wxStaticText(p, 1028, "tmpLabel", wxPoint(23, 609), wxDefaultSize, 0, "tmpLabel"),
        HIDDEN, font);
    WxButtonUnifRef = settle(new wxButton(p, 1029, "Unif. Ref.", wxPoint(15, 326), wxSize(75, 25),
                                          0, wxDefaultValidator, "WxButtonUnifRef"),
                             DISABLED, font);

    WxMenuBar = new wxMenuBar();
    wxMenu* helpMenu = new wxMenu("", 0);
    helpMenu->Append(1032, "About", "", wxITEM_NORMAL);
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

#ifdef __WXGTK3__
    // Where the window manager answers _NET_REQUEST_FRAME_EXTENTS before the first map (openbox),
    // the toolkit realises the frame for that request with an allocation 2 pixels wide: the menu
    // bar is laid out below its minimum (a GTK critical) and the window maps at the top-left
    // corner. Realised at its own size, it opens centred and quietly.
    GtkWidget* window = static_cast<GtkWidget*>(GetHandle());
    GtkAllocation allocation{0, 0, 0, 0};
    gtk_window_get_size(GTK_WINDOW(window), &allocation.width, &allocation.height);
    gtk_widget_set_allocation(window, &allocation);
#endif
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
