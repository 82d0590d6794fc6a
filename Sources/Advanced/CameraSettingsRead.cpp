/*
 * Fills a live record from its camera, one inquiry after another. The positions come first and are
 * optional: a missing reply is passed over, and only a camera that has left its slot ends the read
 * there. The blocks and the preset speed that follow are required, so the first of them to fail
 * ends the run, and what was stored before it stays. The slot can change hands while an exchange
 * runs, so the camera noted at the start is compared with the slot between steps.
 */
#include "Advanced/CameraSettingsRead.h"

#include <optional>
#include <vector>

#include "Advanced/SettingValues.h"
#include "Camera/BlockReads.h"
#include "Camera/CameraInfo.h"
#include "Camera/CameraSender.h"
#include "Camera/MyVISCA.h"
#include "Camera/OperationCamera.h"
#include "Camera/ViscaReplyForm.h"

namespace
{
constexpr int kBlockTries = 11;
// Two leading bytes, two positions of four bytes and one last byte: 2 + 8 + 1. A lens reply has
// one position: 2 + 4 + 1.
constexpr int kPanTiltReplyLength = 11;
constexpr int kLensReplyLength = 7;

// Keeps all the bits, so that the nibble check afterwards can still refuse a bad byte. The bytes
// are widened to unsigned because a first byte of 0x80 or more would not fit a shifted int.
int BigEndian(const unsigned char* b)
{
    return static_cast<int>(static_cast<unsigned>(b[0]) << 24 | static_cast<unsigned>(b[1]) << 16 |
                            static_cast<unsigned>(b[2]) << 8 | b[3]);
}

// Drops the high half of each byte: 31 02 03 04 (hex) gives 0x01020304. The result is therefore
// never negative and cannot be mistaken for the -1 of a bad reply.
int LowNibbles(const unsigned char* b)
{
    return (b[0] & 15) << 24 | (b[1] & 15) << 16 | (b[2] & 15) << 8 | (b[3] & 15);
}

class SettingsRead
{
public:
    SettingsRead(CameraSender& sender, CameraInfo& live)
        : m_sender(sender)
        , m_live(live)
        , m_camera(&live)
    {
    }

    bool Run()
    {
        if (!m_live.m_identified || m_camera.Transport() == nullptr)
            return false;
        if (!ReadPanTilt() || !ReadLens(VISCA_INQ_ZOOM_POSITION, m_live.m_zoomPos) ||
            !ReadLens(VISCA_INQ_FOCUS_POSITION, m_live.m_focusPos))
            return false;
        // Block 1 goes before the compensation mode, because its level is what stands when that
        // inquiry gets no answer.
        return ReadBlock(VISCA_INQ_BLOCK_1, &CameraInfo::DecodePictureBlock) && ReadExpCompMode() &&
               ReadBlock(VISCA_INQ_BLOCK_3, &CameraInfo::DecodeColorGainBlock) &&
               ReadBlock(VISCA_INQ_BLOCK_4, &CameraInfo::DecodeColorHueBlock) && ReadPresetSpeed();
    }

private:
    using BlockDecoder = bool (CameraInfo::*)(const unsigned char*, int);

    // A release frees the slot between exchanges; a new camera may take it.
    bool CameraGone() const { return !m_camera.Holds(); }

    using Payload = std::optional<std::vector<unsigned char>>;

    // The reply's payload when the inquiry was answered and the camera is still this one.
    Payload Inquire(ViscaCommandId id) { return InquireCamera(m_sender, m_camera, id); }

    // False only when the camera is gone: a missing position is no failure.
    // Position bytes that are not nibbles make no position either.
    bool ReadPanTilt()
    {
        if (CameraGone())
            return false;
        const Payload payload = Inquire(VISCA_INQ_PT_POSITION);
        if (CameraGone())
            return false;
        if (!payload || payload->size() != kPanTiltReplyLength || OpensWithSyntaxError(payload->data()))
            return true;
        const int pan = BigEndian(payload->data() + 2);
        const int tilt = BigEndian(payload->data() + 6);
        // Both or neither: a pan is not stored beside a tilt from an earlier read.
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
        const Payload payload = Inquire(id);
        if (CameraGone())
            return false;
        // No reply keeps the old position; a reply of the wrong shape overwrites it with -1.
        if (!payload)
            return true;
        position = payload->size() == kLensReplyLength && !OpensWithSyntaxError(payload->data())
                       ? LowNibbles(payload->data() + 2)
                       : -1;
        return true;
    }

    bool ReadBlock(ViscaCommandId id, BlockDecoder decode)
    {
        for (int attempt = 0; attempt < kBlockTries; ++attempt)
        {
            if (CameraGone())
                return false;
            const Payload payload = Inquire(id);
            if (CameraGone())
                return false;
            // Only silence is tried again. A payload the decoder refuses fails the block at once.
            if (payload)
                return (m_live.*decode)(payload->data(), static_cast<int>(payload->size()));
        }
        return false;
    }

    // Without an answer the level from block 1 stands, as on the PICTURE page.
    bool ReadExpCompMode()
    {
        if (CameraGone())
            return false;
        InquireExpCompMode(m_sender, m_camera);
        return !CameraGone();
    }

    bool ReadPresetSpeed()
    {
        if (CameraGone())
            return false;
        const Payload payload = Inquire(VISCA_INQ_PRESET_SPEED);
        if (!payload || payload->size() < 3)
            return false;
        // The byte is taken as signed, so 0xFF is stored as -1.
        m_live.m_presetSpeed = static_cast<signed char>((*payload)[2]);
        return true;
    }

    CameraSender& m_sender;
    CameraInfo& m_live;
    const OperationCamera m_camera;
};
} // namespace

bool ReadCameraSettings(CameraSender& sender, CameraInfo& live, const OperationGuard::Hold&)
{
    if (!SettingsRead(sender, live).Run())
        return false;
    // Set only here: a failed read leaves the flag as it was.
    live.m_settingsRead = true;
    return true;
}
