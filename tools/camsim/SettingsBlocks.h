#pragma once
// The five settings blocks a camera answers to 8x 19 7E 7E 0n FF: 16-byte
// replies (y0 50, thirteen value bytes, FF) that pack the settings into bit
// fields. Bits the layout does not use are 0.
#include <cstdint>

#include "CameraState.h"
#include "Hex.h"

namespace camsim {

constexpr int kSettingsBlockCount = 5;

// The whole reply of block n (0..4) for the given state; empty for another n.
// Positions are not part of any block, so the state is read only.
Bytes EncodeSettingsBlock(const CameraState& state, int n, uint8_t replyAddress);

}  // namespace camsim
