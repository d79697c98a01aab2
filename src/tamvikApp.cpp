#include "tamvikApp.h"

#include "tamvikFrm.h"

wxIMPLEMENT_APP(tamvikFrmApp);

bool tamvikFrmApp::OnInit() {
    tamvikFrm* frame =
        new tamvikFrm(nullptr, 1, "tamvik", wxDefaultPosition, wxDefaultSize, tamvikFrm_STYLE);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int tamvikFrmApp::OnExit() { return 0; }
