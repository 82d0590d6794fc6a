#include "Discovery/MyCameraSource.h"

#include "Platform/Serial/SerialPort.h"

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
    if (m_comHandle || m_comPort < 1 || m_baudRate < 1)
        return false;
    std::unique_ptr<SerialPort> port = SerialPort::Open(m_comPort);
    if (!port)
    {
        if (unavailable)
            *unavailable = true;
        return false;
    }
    if (!port->SetLine(m_baudRate))
        return false;
    port->Purge();
    m_comHandle = port.release();
    return true;
}

void MyCameraSource::CloseSerialPort()
{
    if (!m_comHandle)
        return;
    m_comHandle->Purge();
    delete m_comHandle;
    m_comHandle = nullptr;
}
