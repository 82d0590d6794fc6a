#pragma once
// What a camera value must look like to travel in a VISCA parameter slot.
// Bytes from 0x80 up are address and terminator bytes, so a value that does
// not fit its slot would make a malformed packet, not just a wrong setting.

// A position as the camera reports it: four nibbles, one a byte (0x0p0q0r0s).
constexpr bool IsFourNibbles(int value)
{
    return (static_cast<unsigned>(value) & 0xF0F0F0F0u) == 0;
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
