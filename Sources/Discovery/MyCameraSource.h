#pragma once
// One camera as the operator sees it in the camera list, copied by value.
// Copies share the open serial port; neither Clear nor the destructor gives it
// back, so whoever clears or overwrites a record with an open port closes it first.
#include <wx/string.h>

#include "Common/CameraTypes.h"

class SerialPort;

class MyCameraSource
{
public:
    MyCameraSource();
    MyCameraSource(const MyCameraSource&) = default;
    MyCameraSource& operator=(const MyCameraSource&) = default;
    virtual ~MyCameraSource() = default;

    void Clear();
    // Takes the serial camera's COM line: the first camera on it opens it
    // exclusively (against other programs) and sets it up: 8 data bits, no
    // parity, one stop bit at m_baudRate, short read time-outs, both queues
    // purged; the other cameras on it share it. False when a line is held
    // already (nothing is done), when the source names no port number or baud
    // rate, when the line is open at another rate (logged), or when it cannot
    // be opened or set up (the handle stays null). *unavailable tells the
    // last case apart: the port is missing or held elsewhere.
    bool OpenSerialPort(bool* unavailable = nullptr);
    // Gives the line back; the last camera on it purges and closes it.
    void CloseSerialPort();
    // A record is free while its NAME, ADDRESS or URL is empty.
    bool IsFree() const { return m_name.empty() || m_address.empty() || m_url.empty(); }

    bool m_highBandwidth;
    int m_type;
    int m_cameraId;
    int m_comPort;
    int m_baudRate;
    wxString m_name;
    wxString m_address; // the key by which every part of the program finds the camera
    wxString m_url;
    wxString m_portText;
    SerialPort* m_comHandle; // not owned
    int m_videoWidth;
    int m_videoHeight;
    int m_audioChannels;
    int m_audioSampleRate;
    int m_audioBitsPerSample;
};
