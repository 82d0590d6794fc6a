#include "Camera/ViscaCommandTable.h"

#include <algorithm>
#include <iterator>

namespace
{
using P = ViscaPatch;

// Sorted by id. Writable: builds patch the templates in place.
ViscaCommandEntry s_entries[] = {
    {VISCA_ZOOM_STOP, 6, P::None, true, {0x81, 0x01, 0x04, 0x07, 0x00, 0xFF}},
    {VISCA_ZOOM_TELE, 6, P::ZoomSpeed, true, {0x81, 0x01, 0x04, 0x07, 0x20, 0xFF}},
    {VISCA_ZOOM_WIDE, 6, P::ZoomSpeed, true, {0x81, 0x01, 0x04, 0x07, 0x30, 0xFF}},
    {VISCA_PRESET_RCL, 7, P::Byte5, true, {0x81, 0x01, 0x04, 0x3F, 0x02, 0x00, 0xFF}},
    {VISCA_PT_ABSOLUTE, 15, P::PanTiltPosition, true,
     {0x81, 0x01, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}},
    {VISCA_INQ_NO_PACKET_00, 5, P::None, false, {}},
    {VISCA_INQ_VERSION, 5, P::None, true, {0x81, 0x09, 0x00, 0x02, 0xFF}},
};

// One run: count parameters from firstParam (0 = P1) into consecutive bytes.
struct Run
{
    std::uint8_t firstByte;
    std::uint8_t firstParam;
    std::uint8_t count;
};

struct Rule
{
    Run runs[2];
};

// Indexed by ViscaPatch. The speed rules of zoom and focus are not plain runs.
constexpr Rule kRules[] = {
    {},                        // None
    {{{4, 0, 1}}},             // Byte4
    {{{5, 0, 1}}},             // Byte5
    {},                        // ZoomSpeed
    {},                        // FocusFarSpeed
    {},                        // FocusNearSpeed
    {{{4, 0, 4}}},             // FourNibbles
    {{{6, 0, 2}}},             // TwoNibbles
    {{{7, 0, 1}}},             // OneNibble
    {{{7, 3, 3}}},             // GammaOffset
    {{{6, 1, 3}}},             // OneColour
    {{{4, 8, 2}}},             // PanTiltDrive
    {{{4, 8, 2}, {8, 0, 1}}},  // PanTiltDrive10
    {{{4, 8, 10}}},            // PanTiltPosition
    {{{4, 8, 10}, {14, 0, 1}}}, // PanTiltPosition16
    {{{4, 8, 10}, {14, 0, 4}}}, // PanTiltPosition19
    {{{5, 9, 9}}},             // PanTiltLimitSet
    {{{5, 9, 1}}},             // PanTiltLimitClear
    {{{4, 0, 8}}},             // ZoomFocusDirect
    {{{5, 1, 3}}},             // ZoomFocusDirect2
};
static_assert(std::size(kRules) == static_cast<std::size_t>(ViscaPatch::ZoomFocusDirect2) + 1,
              "one rule per patch family");
} // namespace

namespace ViscaCommandTable
{
ViscaCommandEntry* Find(ViscaCommandId id)
{
    auto* end = std::end(s_entries);
    auto* it = std::lower_bound(std::begin(s_entries), end, id,
                                [](const ViscaCommandEntry& e, ViscaCommandId key) { return e.id < key; });
    return (it != end && it->id == id) ? it : nullptr;
}

void Patch(ViscaCommandEntry& entry, const std::uint8_t (&params)[VISCA_PARAMETER_COUNT])
{
    std::uint8_t* bytes = entry.bytes;
    switch (entry.patch)
    {
    case ViscaPatch::ZoomSpeed:
        // A speed above 15 must not reach the command nibble.
        bytes[4] = static_cast<std::uint8_t>((bytes[4] & 0xF0) | (params[0] & 0x0F));
        return;
    case ViscaPatch::FocusFarSpeed:
        bytes[4] = static_cast<std::uint8_t>(params[0] | 0x20);
        return;
    case ViscaPatch::FocusNearSpeed:
        bytes[4] = static_cast<std::uint8_t>(params[0] | 0x30);
        return;
    default:
        break;
    }
    for (const Run& run : kRules[static_cast<std::size_t>(entry.patch)].runs)
        std::copy_n(params + run.firstParam, run.count, bytes + run.firstByte);
}

const ViscaCommandEntry* Entries()
{
    return s_entries;
}

std::size_t EntryCount()
{
    return std::size(s_entries);
}
} // namespace ViscaCommandTable
