#pragma once
// The fixed vocabulary of the camera layer: every VISCA command and inquiry
// the program can build, with its packet length, its stored template and the
// rule that puts the parameters into it. Templates live in static, writable
// storage of their own: a build patches its template in place and no other.
#include <cstddef>
#include <cstdint>

#include "Camera/ViscaCommandId.h"
#include "Camera/ViscaParams.h"

constexpr int VISCA_MAX_PACKET_LENGTH = 19;

// Which template bytes receive which parameters. [i]=Pn: byte i gets Pn.
enum class ViscaPatch : std::uint8_t
{
    None,
    Byte4,             // [4]=P1
    Byte5,             // [5]=P1
    ZoomSpeed,         // [4]=stored command nibble, then the low nibble of P1
    FocusFarSpeed,     // [4]=P1 OR 0x20
    FocusNearSpeed,    // [4]=P1 OR 0x30
    FourNibbles,       // [4..7]=P1..P4
    TwoNibbles,        // [6..7]=P1..P2
    OneNibble,         // [7]=P1
    GammaOffset,       // [7..9]=P4..P6
    OneColour,         // [6..8]=P2..P4 (colour index, two value nibbles)
    PanTiltDrive,      // [4..5]=P9..P10 (pan and tilt speed)
    PanTiltDrive10,    // [4..5]=P9..P10 [8]=P1
    PanTiltPosition,   // [4..13]=P9..P18 (speeds, four pan and four tilt nibbles)
    PanTiltPosition16, // [4..13]=P9..P18 [14]=P1
    PanTiltPosition19, // [4..13]=P9..P18 [14..17]=P1..P4
    PanTiltLimitSet,   // [5..13]=P10..P18 (corner, four pan and four tilt nibbles)
    PanTiltLimitClear, // [5]=P10 (corner)
    ZoomFocusDirect,   // [4..11]=P1..P8
    ZoomFocusDirect2,  // [5..7]=P2..P4
};

struct ViscaCommandEntry
{
    ViscaCommandId id;
    std::uint8_t length; // packet length, final FF included
    ViscaPatch patch;
    bool hasPacket;      // a few inquiries have a length but no packet
    std::uint8_t bytes[VISCA_MAX_PACKET_LENGTH];
};

namespace ViscaCommandTable
{
// The entry of the id, null for an id the table does not hold.
ViscaCommandEntry* Find(ViscaCommandId id);

// Writes the parameters (P1 first) into the entry's template as its rule says.
void Patch(ViscaCommandEntry& entry, const ViscaParams& params);

// Every entry, in ascending id order.
const ViscaCommandEntry* Entries();
std::size_t EntryCount();
} // namespace ViscaCommandTable
