#pragma once
// The exposure section that BASIC and PICTURE share: AE MODE and its six
// sliders, with the re-reads after a change, EXP. COMP.'s on/off handling
// and the enabling of the four sliders by exposure mode.
#include "Settings/PageTable.h"

struct ExposureIds
{
    int aeMode;
    int gainLimit;
    int expComp;
    int shutter;
    int iris;
    int gain;
    int bright;
};

struct ExposureOptions
{
    // BASIC waits before re-reading block 0 after an AE MODE send, PICTURE after.
    bool aeWaitBeforeReread = true;
    // The wait before GAIN's bright re-read.
    int gainBrightWaitMs = 50;
    // Whether the block the page reads carries EXP. COMP.'s on/off flag: if not,
    // an "on" value in the record may stand for a camera that is off.
    bool blockCarriesExpCompFlag = true;
    // Whether REVERT sends SHUTTER, IRIS, GAIN and BRIGHT.
    bool revertsDirectValues = false;

    // The advanced-mode editor's differences:
    // whether an AE MODE change re-reads block 0 (the editor only re-enables);
    bool aeModeRereads = true;
    // whether a stored slider re-reads block 0 or only the values the camera
    // moves with it, one inquiry each;
    bool rereadsBlock = true;
    // whether the mode rule runs on every refresh or only after a mode choice;
    bool enablesOnRefresh = true;
    // whether MANUAL enables BRIGHT too.
    bool manualEnablesBright = false;
};

// Appends the seven rows (in screen order) and their hooks to the table.
void AddExposureRows(PageTable& table, int section, const ExposureIds& ids, const ExposureOptions& options);

// EXP. COMP. text and mapping: position 0 is "OFF" (code -1).
wxString ExpCompText(const CameraInfo& record, int position);
