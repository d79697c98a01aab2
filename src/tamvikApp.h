#pragma once

#include <wx/app.h>

// The application: creates and shows the main window.
class tamvikFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(tamvikFrmApp);
