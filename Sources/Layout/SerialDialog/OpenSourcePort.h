#pragma once
// Opening a camera source's COM port for the operator: a port that is missing
// or held elsewhere is reported with the "Port connection Error." box.
class MyCameraSource;
class wxWindow;

// MyCameraSource::OpenSerialPort, with the box shown over parent when the
// port could not be opened.
bool OpenSourcePort(MyCameraSource& source, wxWindow* parent);
