/*
 * Resets a camera record to an empty network camera and takes or gives back its hold on a shared
 * serial line, with m_comHandle as the mark that a hold exists.
 */
#include "Discovery/MyCameraSource.h"

#include "Common/Log.h"
#include "Platform/Serial/SharedSerialLines.h"

MyCameraSource::MyCameraSource()
{
    Clear();
}

void MyCameraSource::Clear()
{
    m_highBandwidth = false;
    m_type = CAMERA_TYPE_IP;
    m_cameraId = 1;
    m_comPort = 0;
    m_baudRate = 0;
    m_name.clear();
    m_address.clear();
    m_url.clear();
    m_portText.clear();
    m_comHandle = nullptr;
    m_videoWidth = 0;
    m_videoHeight = 0;
    m_audioChannels = 0;
    m_audioSampleRate = 0;
    m_audioBitsPerSample = 0;
}

bool MyCameraSource::OpenSerialPort(bool* unavailable)
{
    if (unavailable)
        *unavailable = false;
    // A second Acquire would overwrite the one handle that CloseSerialPort can release.
    if (m_comHandle || m_comPort < 1 || m_baudRate < 1)
        return false;
    SharedSerialLines::Failure why = SharedSerialLines::Failure::kNone;
    m_comHandle = SharedSerialLines::Acquire(m_comPort, m_baudRate, &why);
    if (why == SharedSerialLines::Failure::kUnavailable && unavailable)
        *unavailable = true;
    // With COM3 open at 9600, a record asking for 38400 logs the line's 9600, not its own rate.
    if (why == SharedSerialLines::Failure::kOtherRate)
        PostLogMessage(wxString::Format("COM%d is in use at %d baud.", m_comPort,
                                        SharedSerialLines::BaudRate(m_comPort)));
    return m_comHandle != nullptr;
}

void MyCameraSource::CloseSerialPort()
{
    if (!m_comHandle)
        return;
    SharedSerialLines::Release(m_comHandle);
    // Nulled so that a second close does nothing and the record can open again.
    m_comHandle = nullptr;
}
