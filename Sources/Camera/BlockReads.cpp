/*
 * Asks a camera for its settings in blocks and has the record decode each reply. An
 * OperationCamera, made from the record when a read starts, fixes which camera is asked;
 * InquireCamera sends through its transport and gives the payload back only if the record still
 * holds that camera after the wait. A read that needs a second inquiry uses the same
 * OperationCamera for both.
 */
#include "Camera/BlockReads.h"

#include "Camera/CameraInfo.h"
#include "Camera/CameraSender.h"
#include "Camera/OperationCamera.h"

namespace
{
using BlockDecoder = bool (CameraInfo::*)(const unsigned char*, int);

bool InquireBlock(CameraSender& sender, const OperationCamera& camera, int id, BlockDecoder decode)
{
    const auto payload = InquireCamera(sender, camera, id);
    // Record() is used only once a payload came, since InquireCamera returns nothing for a null
    // record.
    return payload && (camera.Record()->*decode)(payload->data(), static_cast<int>(payload->size()));
}
} // namespace

std::optional<std::vector<unsigned char>> InquireCamera(CameraSender& sender, const OperationCamera& camera, int id)
{
    MyVISCA* transport = camera.Transport();
    if (camera.Record() == nullptr || transport == nullptr)
        return std::nullopt;
    CameraReply reply = sender.Request(transport, id, camera.Address(), {});
    if (reply.result <= 0 || reply.payload.empty() || !camera.Holds())
        return std::nullopt;
    return std::move(reply.payload);
}

bool InquireBasicBlock(CameraSender& sender, CameraInfo* record)
{
    return InquireBlock(sender, OperationCamera(record), VISCA_INQ_BLOCK_0, &CameraInfo::DecodeBasicBlock);
}

bool InquirePictureBlock(CameraSender& sender, CameraInfo* record)
{
    const OperationCamera camera(record);
    if (!InquireBlock(sender, camera, VISCA_INQ_BLOCK_1, &CameraInfo::DecodePictureBlock))
        return false;
    // The result is ignored: the block is already stored, so the read counts as done either way.
    InquireExpCompMode(sender, camera);
    return true;
}

bool InquireAdvancedBlock(CameraSender& sender, CameraInfo* record)
{
    return InquireBlock(sender, OperationCamera(record), VISCA_INQ_BLOCK_2, &CameraInfo::DecodeAdvancedBlock);
}

bool InquireColorBlock(CameraSender& sender, CameraInfo* record)
{
    const OperationCamera camera(record);
    // The hues are not asked for when the gains fail.
    return InquireBlock(sender, camera, VISCA_INQ_BLOCK_3, &CameraInfo::DecodeColorGainBlock) &&
           InquireBlock(sender, camera, VISCA_INQ_BLOCK_4, &CameraInfo::DecodeColorHueBlock);
}

bool InquireExpCompMode(CameraSender& sender, const OperationCamera& camera)
{
    return InquireBlock(sender, camera, VISCA_INQ_EXP_COMP_MODE, &CameraInfo::DecodeExpCompMode);
}
