#pragma once
// The values of the settings an advanced-mode column reads, applies and keeps
// in preset files, in two views of one set of rules.
//
// What a record can hold: whatever the block decoders, the column's read and
// the pages' single-value reads store there. That is any reply byte for a
// setting's code (a camera may report codes no label names), a position as
// four nibbles (zoom and focus -1 when unread), the preset speed as the
// signed byte the column's read makes of it or the plain byte a page's read
// keeps, and 0 wherever nothing was read yet. The preset file carries exactly
// these; a value outside them no camera can have reported.
//
// What a command can carry: bytes from 0x80 up are address and terminator
// bytes, so a value that does not fit its parameter slot would make a
// malformed packet, not just a wrong setting. An apply skips such values.

// A position as the camera reports it: four nibbles, one a byte (0x0p0q0r0s).
constexpr bool IsFourNibbles(int value)
{
    return (static_cast<unsigned>(value) & 0xF0F0F0F0u) == 0;
}

// A setting's code as a reply byte carries it (0 until read).
constexpr bool IsReplyByte(int value)
{
    return value >= 0 && value <= 0xFF;
}

// Zoom and focus: -1 for a position the camera would not tell.
constexpr bool IsLensPosition(int value)
{
    return value == -1 || IsFourNibbles(value);
}

// -1: compensation off.
constexpr bool IsExposureCompensation(int value)
{
    return value == -1 || IsReplyByte(value);
}

// The column's read keeps the byte signed, a page's read plain.
constexpr bool IsPresetSpeed(int value)
{
    return value >= -128 && value <= 0xFF;
}

// The program's own zoom drive speed (the pages' slider, 0 to 7).
constexpr bool IsZoomSpeed(int value)
{
    return value >= 0 && value <= 7;
}

constexpr bool IsSwitch(int value)
{
    return value == 0 || value == 1;
}

// A value sent as two nibbles (P1 high, P2 low).
constexpr bool FitsTwoNibbles(int value)
{
    return value >= 0 && value <= 0xFF;
}

// A value sent in a 0p byte.
constexpr bool FitsNibble(int value)
{
    return value >= 0 && value <= 0x0F;
}

// A value sent in a pp byte.
constexpr bool FitsDataByte(int value)
{
    return value >= 0 && value <= 0x7F;
}
