#pragma once
// Every colour the windows are drawn in. The theme lives here alone, so a
// change of it is an edit of this file and nowhere else.
#include <wx/colour.h>

#include "Camera/CameraInfo.h"

namespace palette
{
// The greys, darkest first. A grey that serves several purposes is named for
// what it is; the comment says where it is used.
inline const wxColour kNearBlack(11, 11, 11);       // dark buttons' faces, light buttons' lettering
inline const wxColour kTitleBar(15, 15, 15);
inline const wxColour kPocketSquareOpen(16, 16, 16); // the advanced keypad's switch while it shows
inline const wxColour kBackground(36, 36, 36);      // pages, dialogs, lists, the log, the keypads
inline const wxColour kSash(80, 80, 80);
inline const wxColour kMidGrey(120, 120, 120);      // panels, bars, value boxes, light buttons, dark buttons' lettering
inline const wxColour kTrack(128, 128, 128);        // a slider naming no colour; the frame round the panes
inline const wxColour kLightGrey(160, 160, 160);    // a bar toggle switched on, the keypad switch while hidden
inline const wxColour kPressed(190, 190, 190);      // a button held down; the title's lettering
inline const wxColour kPaleGrey(192, 192, 192);     // the focus bar's N and F
inline const wxColour kLabelText(220, 220, 220);
inline const wxColour kKeyText(232, 232, 232);
inline const wxColour kBrightText(240, 240, 240);   // the advanced window's buttons

// A label whose value differs between the cameras it shows.
inline const wxColour kDiffering(255, 0, 0);
inline const wxColour kRedTrack(255, 0, 0);
inline const wxColour kBlueTrack(0, 0, 255);
// One track a colour row, in the order of the camera's colour table.
inline const wxColour kColourTracks[CameraInfo::COLOR_COUNT] = {
    kTrack, wxColour(255, 0, 255), kRedTrack, wxColour(255, 255, 0), wxColour(0, 255, 0), wxColour(0, 255, 255),
    kBlueTrack};

inline const wxColour kSplitterGround(2, 0, 0);
inline const wxColour kLogSelection(60, 90, 150);
inline const wxColour kWebPage(255, 255, 255);

// Drawn over the video, translucent.
inline const wxColour kOverlayKnob(255, 255, 255, 64);
inline const wxColour kOverlayKnobRim(0, 0, 255, 128);
inline const wxColour kOverlayLine(255, 255, 255, 148);
inline const wxColour kSelectedTile(255, 0, 0, 160);
} // namespace palette
