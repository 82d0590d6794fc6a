#include "Layout/SerialDialog/OpenSourcePort.h"

#include <wx/msgdlg.h>

#include "Discovery/MyCameraSource.h"

bool OpenSourcePort(MyCameraSource& source, wxWindow* parent)
{
    bool unavailable = false;
    if (source.OpenSerialPort(&unavailable))
        return true;
    if (unavailable)
        wxMessageBox("Port connection Error.", "Notice", wxOK | wxICON_EXCLAMATION, parent);
    return false;
}
