#pragma once

#include <wx/spinctrl.h>
#include <wx/wx.h>

class MyGLCanvas;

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

    wxDECLARE_EVENT_TABLE();
};
