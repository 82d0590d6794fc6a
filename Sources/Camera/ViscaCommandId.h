#pragma once
// Ids of the VISCA commands and inquiries. Commands carry the names the
// camera documentation gives them; unnamed ones are named by what they do.
#include <cstdint>

using ViscaCommandId = std::int32_t;

constexpr ViscaCommandId VISCA_ZOOM_STOP = 0x60005;
constexpr ViscaCommandId VISCA_ZOOM_TELE = 0x60006;
constexpr ViscaCommandId VISCA_ZOOM_WIDE = 0x60007;
constexpr ViscaCommandId VISCA_PRESET_RCL = 0x60069;
constexpr ViscaCommandId VISCA_PT_ABSOLUTE = 0xF0000;
constexpr ViscaCommandId VISCA_INQ_NO_PACKET_00 = 0x100500;
constexpr ViscaCommandId VISCA_INQ_VERSION = 0x100548;
