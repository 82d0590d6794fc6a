/*
 * Tries the port once and gives the result back.
 */
#include "Layout/SerialDialog/OpenSourcePort.h"

#include "Discovery/MyCameraSource.h"
#include "Layout/Widgets/OperatorBoxes.h"

bool OpenSourcePort(MyCameraSource& source, wxWindow* parent)
{
    bool unavailable = false;
    if (source.OpenSerialPort(&unavailable))
        return true;
    // Another failure returns false without a box.
    if (unavailable)
        OperatorBoxes::Show("Port connection Error.", "Notice", parent, wxOK | wxICON_EXCLAMATION);
    return false;
}
