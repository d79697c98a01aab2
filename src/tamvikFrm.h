#pragma once

#include <wx/frame.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "EditorRecord.h"

class MyGLCanvas;
class wxButton;
class wxCheckBox;
class wxMenuBar;
class wxMessageDialog;
class wxPanel;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

// The identifiers of the frame, its windows and its menu item; the event table binds the
// commands to the same names.
enum : wxWindowID {
    ID_TAMVIKFRM = 1,
    ID_WXPANELCONTROLS = 1001,
    ID_WXPANELCANVAS = 1002,
    // The canvas takes the number of the panel it exactly covers and stands for: no event is bound
    // to 1002, so nothing ever needs to tell the two apart by it.
    ID_GLCANVAS = ID_WXPANELCANVAS,
    ID_WXSTATICTEXT1 = 1003,
    ID_WXEDIT_BR_TOCAKA = 1004,
    ID_WXBUTTON_BR_TOCAKA = 1006,
    ID_WXSTATICTEXT2 = 1007,
    ID_TESTLABEL = 1008,
    ID_WXSPINCTRLDEGREE = 1012,
    ID_WXSTATICTEXT3 = 1013,
    ID_WXBUTTONTOCKE = 1014,
    ID_WXSTATICTEXT4 = 1015,
    ID_WXCHECKBOXROTATION = 1017,
    ID_WXBUTTONCLEAR = 1018,
    ID_WXCHECKBOXZOOM = 1019,
    ID_WXSTATICTEXTKNOTS = 1023,
    ID_WXBUTTONDEGREE = 1024,
    ID_WXBUTTONKNOTS = 1025,
    ID_WXEDITKNOTS = 1027,
    ID_TMPLABEL = 1028,
    ID_WXBUTTONUNIFREF = 1029,
    ID_MNU_ABOUT_1032 = 1032,
};

// Caption with system menu, minimise and close buttons; no resize border, no maximise button.
constexpr long tamvikFrm_STYLE = wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX;

// The main window: the control column, the canvas panel, the menu and the editing commands.
class tamvikFrm : public wxFrame {
public:
    tamvikFrm(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
    ~tamvikFrm() override;

    void OnClose(wxCloseEvent& event);
    void Mnuabout1032Click(wxCommandEvent& event);
    void WxButtonUnifRefClick(wxCommandEvent& event);
    void WxButtonKnotsClick(wxCommandEvent& event);
    void WxButtonDegreeClick(wxCommandEvent& event);
    void WxButtonClearClick(wxCommandEvent& event);
    void WxButtonTockeClick(wxCommandEvent& event);
    void WxSpinCtrlDegreeSpinUp(wxSpinEvent& event);
    void WxSpinCtrlDegreeSpinDown(wxSpinEvent& event);
    void WxButton_br_tocakaClick(wxCommandEvent& event);
    void WxEdit_br_tocakaUpdated(wxCommandEvent& event);

    // Take the last step back, or the last one taken back forward again: Ctrl+Z, and Ctrl+Shift+Z
    // or Ctrl+Y, anywhere in the window. Nothing happens when there is no such step.
    void Undo();
    void Redo();
    const EditHistory& editHistory() const { return history; }

    wxMessageDialog* WxMessageDialogAbout = nullptr;
    wxMenuBar* WxMenuBar = nullptr;
    wxButton* WxButtonUnifRef = nullptr;
    wxStaticText* tmpLabel = nullptr;
    wxTextCtrl* WxEditKnots = nullptr;
    wxButton* WxButtonKnots = nullptr;
    wxButton* WxButtonDegree = nullptr;
    wxStaticText* WxStaticTextKnots = nullptr;
    wxCheckBox* WxCheckBoxZoom = nullptr;
    wxButton* WxButtonClear = nullptr;
    wxCheckBox* WxCheckBoxRotation = nullptr;
    wxStaticText* WxStaticText4 = nullptr;
    wxButton* WxButtonTocke = nullptr;
    wxStaticText* WxStaticText3 = nullptr;
    wxSpinCtrl* WxSpinCtrlDegree = nullptr;
    wxStaticText* testLabel = nullptr;
    wxStaticText* WxStaticText2 = nullptr;
    wxButton* WxButton_br_tocaka = nullptr;
    wxTextCtrl* WxEdit_br_tocaka = nullptr;
    wxStaticText* WxStaticText1 = nullptr;
    wxPanel* WxPanelCanvas = nullptr;
    wxPanel* WxPanelControls = nullptr;
    MyGLCanvas* glCanvas = nullptr;

private:
    void CreateGUIControls();

    std::vector<wxWindow*> workflowOrder() const;
    // The controls the workflow switches, each with its bit in the editor's record.
    struct Switched {
        wxWindow* control;
        std::uint32_t bit;
    };
    static constexpr std::size_t SWITCHED_COUNT = 12;
    std::array<Switched, SWITCHED_COUNT> switchedControls() const;
    void arrangeTabOrder();
    // Names, descriptions and labels as a screen reader speaks them.
    void describeForScreenReaders();
    // Presses ok for Return in a text box, while ok is enabled; other keys go on.
    void pressOnEnter(wxKeyEvent& event, wxButton* ok);
    // After from disabled itself with the focus, gives it to the next enabled control in the
    // workflow's order.
    void passFocusOn(wxWindow* from);
    // After a command or undo switched the controls, the focus leaves a control they disabled:
    // GTK would leave the window without a focus, and its keys would go nowhere.
    void keepFocusUsable(wxWindow* focus);

    // Records what changed since the last step as a step of its own. Each command records before
    // it acts, so that typing in the count box stays a step apart, and after.
    void recordStep();
    // The editor's state as it is now, and that state brought back.
    const EditorState& capture();
    void restore(const EditorState& state);
    void moveInHistory(bool (EditHistory::*move)());

    // Round a command: records what changed before it as a step, then what it changed; and
    // where it disabled the focused control, passes the focus on.
    class StepScope {
    public:
        explicit StepScope(tamvikFrm& owner);
        ~StepScope();
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        tamvikFrm& frame;
        wxWindow* const focus;
    };

    EditHistory history;
    // Where capture writes: the record is too large for the stack.
    std::unique_ptr<EditorState> captured = std::make_unique<EditorState>();

    wxDECLARE_EVENT_TABLE();
};
