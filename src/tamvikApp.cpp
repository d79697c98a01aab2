#include "tamvikApp.h"

#include "port/Port.h"
#include "tamvikFrm.h"

wxIMPLEMENT_APP_NO_MAIN(tamvikFrmApp);

// The display is made ready before the toolkit starts: it cannot open one it was not offered.
int main(int argc, char** argv) {
    if (!port::prepareDisplay()) return 1;
    port::keepFreedMemory();
    return wxEntry(argc, argv);
}

bool tamvikFrmApp::OnInit() {
    tamvikFrm* frame = new tamvikFrm(nullptr, ID_TAMVIKFRM, "tamvik", wxDefaultPosition,
                                     wxDefaultSize, tamvikFrm_STYLE);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int tamvikFrmApp::OnExit() { return 0; }
