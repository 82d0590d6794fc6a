#include "Discovery/MyCameraSource.h"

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
