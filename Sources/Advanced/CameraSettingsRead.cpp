#include "Advanced/CameraSettingsRead.h"

#include <cstring>

#include "Advanced/SettingValues.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/MyVISCA.h"

namespace
{
constexpr int kBlockTries = 11;
constexpr int kPanTiltReplyLength = 11;
constexpr int kLensReplyLength = 7;

bool IsErrorReply(const unsigned char* payload)
{
    return payload[0] == 0x60 && payload[1] == 0x02;
}

int BigEndian(const unsigned char* b)
{
    return static_cast<int>(static_cast<unsigned>(b[0]) << 24 | static_cast<unsigned>(b[1]) << 16 |
                            static_cast<unsigned>(b[2]) << 8 | b[3]);
}

int LowNibbles(const unsigned char* b)
{
    return (b[0] & 15) << 24 | (b[1] & 15) << 16 | (b[2] & 15) << 8 | (b[3] & 15);
}

class SettingsRead
{
public:
    SettingsRead(CameraControl& sender, CameraInfo& live)
        : m_sender(sender)
        , m_live(live)
        , m_transport(live.m_transport)
        , m_address(live.m_address)
    {
    }

    bool Run()
    {
        if (!m_live.m_identified || m_transport == nullptr)
            return false;
        if (!ReadPanTilt() || !ReadLens(VISCA_INQ_ZOOM_POSITION, m_live.m_zoomPos) ||
            !ReadLens(VISCA_INQ_FOCUS_POSITION, m_live.m_focusPos))
            return false;
        return ReadBlock(VISCA_INQ_BLOCK_1, &CameraInfo::DecodePictureBlock) && ReadExpCompMode() &&
               ReadBlock(VISCA_INQ_BLOCK_3, &CameraInfo::DecodeColorGainBlock) &&
               ReadBlock(VISCA_INQ_BLOCK_4, &CameraInfo::DecodeColorHueBlock) && ReadPresetSpeed();
    }

private:
    using BlockDecoder = bool (CameraInfo::*)(const unsigned char*, int);

    // A release frees the slot between exchanges; a new camera may take it.
    bool CameraGone() const { return m_live.m_transport != m_transport || m_live.m_address != m_address; }

    // The reply's payload when the inquiry was answered, else null.
    const unsigned char* Inquire(ViscaCommandId id, int& length)
    {
        const int result = m_sender.SendCommand(m_transport, id, m_address, VISCA_UDP_PORT);
        if (result <= 0 || CameraGone())
            return nullptr;
        return m_transport->GetPayload(m_transport->m_buffer, result, &length);
    }

    // False only when the camera is gone: a missing position is no failure.
    // Position bytes that are not nibbles make no position either.
    bool ReadPanTilt()
    {
        if (CameraGone())
            return false;
        int length = 0;
        const unsigned char* payload = Inquire(VISCA_INQ_PT_POSITION, length);
        if (payload == nullptr || length != kPanTiltReplyLength || IsErrorReply(payload))
            return true;
        const int pan = BigEndian(payload + 2);
        const int tilt = BigEndian(payload + 6);
        if (IsFourNibbles(pan) && IsFourNibbles(tilt))
        {
            m_live.m_panPos = pan;
            m_live.m_tiltPos = tilt;
        }
        return true;
    }

    bool ReadLens(ViscaCommandId id, int& position)
    {
        if (CameraGone())
            return false;
        const int result = m_sender.SendCommand(m_transport, id, m_address, VISCA_UDP_PORT);
        if (CameraGone())
            return false;
        if (result <= 0)
            return true;
        int length = 0;
        const unsigned char* payload = m_transport->GetPayload(m_transport->m_buffer, result, &length);
        position = payload != nullptr && length == kLensReplyLength && !IsErrorReply(payload)
                       ? LowNibbles(payload + 2)
                       : -1;
        return true;
    }

    bool ReadBlock(ViscaCommandId id, BlockDecoder decode)
    {
        if (CameraGone())
            return false;
        std::memset(m_transport->m_buffer, 0, sizeof m_transport->m_buffer);
        for (int attempt = 0; attempt < kBlockTries; ++attempt)
        {
            if (CameraGone())
                return false;
            const int result = m_sender.SendCommand(m_transport, id, m_address, VISCA_UDP_PORT);
            if (result <= 0)
                continue;
            if (CameraGone())
                return false;
            int length = 0;
            const unsigned char* payload = m_transport->GetPayload(m_transport->m_buffer, result, &length);
            return payload != nullptr && (m_live.*decode)(payload, length);
        }
        return false;
    }

    // Without an answer the level from block 1 stands, as on the PICTURE page.
    bool ReadExpCompMode()
    {
        if (CameraGone())
            return false;
        int length = 0;
        const unsigned char* payload = Inquire(VISCA_INQ_EXP_COMP_MODE, length);
        if (CameraGone())
            return false;
        if (payload != nullptr)
            m_live.DecodeExpCompMode(payload, length);
        return true;
    }

    bool ReadPresetSpeed()
    {
        if (CameraGone())
            return false;
        std::memset(m_transport->m_buffer, 0, sizeof m_transport->m_buffer);
        int length = 0;
        const unsigned char* payload = Inquire(VISCA_INQ_PRESET_SPEED, length);
        // Byte 2 must be part of the reply, not whatever the buffer held.
        if (payload == nullptr || length < 3)
            return false;
        m_live.m_presetSpeed = static_cast<signed char>(payload[2]);
        return true;
    }

    CameraControl& m_sender;
    CameraInfo& m_live;
    MyVISCA* const m_transport;
    const wxString m_address;
};
} // namespace

bool ReadCameraSettings(CameraControl& sender, CameraInfo& live, const OperationGuard::Hold&)
{
    if (!SettingsRead(sender, live).Run())
        return false;
    live.m_settingsRead = true;
    return true;
}
