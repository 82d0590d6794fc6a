#pragma once
// Applying a record (a preset file's contents, another column's live record)
// to an advanced-mode column's camera: every picture setting in which it
// differs from the live record, one command at a time, then the focus, zoom
// and pan-tilt positions. The live record takes each value the camera
// accepted; the applied record is only read.
#include "Advanced/OperationGuard.h"

class ApplyPacing;
class CameraSender;
class CameraInfo;

struct ApplyResult
{
    int commandsSent = 0;
    // Sent to the camera still in the slot, which did not take them (no
    // answer, an error): its settings are now partly the record's.
    int commandsMissed = 0;
    // The camera left two commands in a row unanswered (an error reply is an
    // answer): it was given up there, and these commands were not sent.
    bool stoppedAnswering = false;
    int commandsNotSent = 0;
    // The live record lost its camera (released meanwhile): the apply ended there.
    bool cameraLost = false;
};

// Values a command cannot carry (a mode without a command, a level beyond its
// parameter, a position that is not four nibbles) are skipped, as are the
// colours, zoom speed and stabilizer, and the motion, audio and display
// settings. Sends nothing to a live record without a transport.
ApplyResult ApplyCameraSettings(CameraSender& sender, CameraInfo& live, const CameraInfo& record,
                                ApplyPacing& pacing, const OperationGuard::Hold& operation);
