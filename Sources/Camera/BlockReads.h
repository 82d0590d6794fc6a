#pragma once
// The settings-block reads, from a record's own camera into the record,
// through the command sender. Each read takes the camera the record holds
// when it starts and stores nothing once the record holds another.
// No window code.
#include <optional>
#include <vector>

class CameraInfo;
class CameraSender;
class OperationCamera;

// The payload of the inquiry's reply from the camera; nothing when the
// inquiry went unanswered or the camera left the record during the wait.
std::optional<std::vector<unsigned char>> InquireCamera(CameraSender& sender, const OperationCamera& camera, int id);

// False, with the record unchanged, unless a 16-byte reply came.
bool InquireBasicBlock(CameraSender& sender, CameraInfo* record);
// Block 1 carries EXP. COMP.'s level but not whether it is on: the on/off
// inquiry follows, so the record holds -1 for an off camera as after block
// 0. Unanswered, the level stands.
bool InquirePictureBlock(CameraSender& sender, CameraInfo* record);
bool InquireAdvancedBlock(CameraSender& sender, CameraInfo* record);
// Gains, then hues: a failed hue read leaves the new gains in the record.
bool InquireColorBlock(CameraSender& sender, CameraInfo* record);
// Whether EXP. COMP. is on, into the record (-1 for off); false unanswered.
bool InquireExpCompMode(CameraSender& sender, const OperationCamera& camera);
