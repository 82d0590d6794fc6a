/*
 * Answers which name, series and abilities belong to a pair of family and model bytes, using two
 * constant tables. Lookup searches the rows first and, when none matches, builds a NO_MODEL record
 * whose two flags come from the family's fallback entry. Rows and RowCount expose the same row
 * table for listing. A new model needs a row in kRows alone; a new family also needs an entry in
 * kFallbacks, or its unknown models get both flags set. The tables are constant, so the calls can
 * come in any order.
 */
#include "Camera/CameraModelTable.h"

#include <iterator>

namespace
{
// Invented product names: the maker's own names are product data we do not ship.
const CameraModel kRows[] = {
    // family 0x01
    {0x01, 0x03, "VH-103", "", true, false},
    {0x01, 0x04, "VH-104", "", true, false},
    {0x01, 0x05, "VH-105", "", true, false},
    {0x01, 0x06, "VH-106", "", true, false},
    {0x01, 0x07, "VH-107", "", true, false},
    {0x01, 0x08, "VH-108", "ZQK-108", true, false},
    // family 0x02
    {0x02, 0x01, "VB-201", "ZQK-201", true, false},
    {0x02, 0x02, "VB-202", "ZQK-202", true, false},
    // family 0x03
    {0x03, 0x01, "VP-301", "", true, true},
    // family 0x04
    {0x04, 0x10, "VP-410", "", true, true},
    {0x04, 0x14, "VP-414", "", true, true},
    // family 0x05
    {0x05, 0x0F, "VB-50F", "", true, false},
    {0x05, 0x13, "VB-513", "", true, false},
    // family 0x06
    {0x06, 0x01, "VP-601", "", true, true},
    {0x06, 0x02, "VP-602", "", true, true},
    {0x06, 0x03, "VP-603", "", true, true},
    {0x06, 0x04, "VP-604", "", true, true},
    {0x06, 0x05, "VP-605", "", true, true},
    {0x06, 0x06, "VP-606", "", true, true},
    {0x06, 0x07, "VP-607", "", true, true},
    {0x06, 0x08, "VP-608", "", true, true},
    {0x06, 0x0D, "VP-60D", "", true, true},
    {0x06, 0x0E, "VP-60E", "", true, true},
    {0x06, 0x10, "VP-610", "", true, true},
    {0x06, 0x11, "VP-611", "", true, true},
    {0x06, 0x12, "VP-612", "", true, true},
    {0x06, 0x13, "VP-613", "", true, true},
    {0x06, 0x14, "VP-614", "", true, true},
    {0x06, 0x15, "VP-615", "", true, true},
    {0x06, 0x16, "VP-616", "", true, true},
    {0x06, 0x17, "VP-617", "", true, true},
    {0x06, 0x20, "VP-620", "", true, true},
    {0x06, 0x21, "VP-621", "", true, true},
    {0x06, 0x22, "VP-622", "", true, true},
    {0x06, 0x23, "VP-623", "", true, true},
    {0x06, 0x30, "VP-630", "", true, true},
    {0x06, 0x31, "VP-631", "", true, true},
    {0x06, 0x32, "VP-632", "", true, true},
    {0x06, 0x33, "VP-633", "", true, true},
    // family 0x07
    {0x07, 0x01, "VP-701", "", true, true},
    {0x07, 0x02, "VP-702", "", true, true},
    {0x07, 0x03, "VP-703", "", true, true},
    {0x07, 0x04, "VP-704", "", true, true},
    {0x07, 0x05, "VP-705", "", true, true},
    {0x07, 0x06, "VP-706", "", true, true},
    {0x07, 0x07, "VP-707", "", true, true},
    {0x07, 0x08, "VP-708", "", true, true},
    {0x07, 0x10, "VP-710", "", true, true},
    {0x07, 0x11, "VP-711", "", true, true},
    {0x07, 0x12, "VP-712", "", true, true},
    {0x07, 0x13, "VP-713", "", true, true},
    {0x07, 0x14, "VP-714", "", true, true},
    {0x07, 0x15, "VP-715", "", true, true},
    {0x07, 0x16, "VP-716", "", true, true},
    {0x07, 0x17, "VP-717", "", true, true},
    {0x07, 0x20, "VP-720", "", true, true},
    {0x07, 0x21, "VP-721", "", true, true},
    {0x07, 0x22, "VP-722", "", true, true},
    {0x07, 0x23, "VP-723", "", true, true},
    {0x07, 0x30, "VP-730", "", true, true},
    {0x07, 0x31, "VP-731", "", true, true},
    {0x07, 0x32, "VP-732", "", true, true},
    {0x07, 0x33, "VP-733", "", true, true},
    // family 0x08
    {0x08, 0x01, "VL-801", "ZQK-801", false, false},
    {0x08, 0x02, "VL-802", "ZQK-802", false, false},
    {0x08, 0x03, "VL-803", "ZQK-803", false, false},
    {0x08, 0x04, "VL-804", "", true, false},
    {0x08, 0x05, "VL-805", "", true, false},
    {0x08, 0x06, "VL-806", "", true, false},
    {0x08, 0x07, "VL-807", "", true, false},
    {0x08, 0x08, "VL-808", "", true, false},
    {0x08, 0x11, "VL-811", "ZQK-811", false, false},
    {0x08, 0x12, "VL-812", "ZQK-812", false, false},
    {0x08, 0x13, "VL-813", "ZQK-813", false, false},
    {0x08, 0x14, "VL-814", "", true, false},
    {0x08, 0x15, "VL-815", "", true, false},
    {0x08, 0x16, "VL-816", "", true, false},
    {0x08, 0x17, "VL-817", "", true, false},
    {0x08, 0x18, "VL-818", "", true, false},
    // family 0x10
    {0x10, 0x01, "VB-1001", "ZQK-1601", true, false},
    // family 0x11
    {0x11, 0x01, "VL-1101", "", true, false},
    {0x11, 0x02, "VL-1102", "", true, false},
    {0x11, 0x03, "VL-1103", "ZQK-1703", false, false},
    {0x11, 0x04, "VL-1104", "ZQK-1704", false, false},
    {0x11, 0x05, "VL-1105", "", true, false},
    {0x11, 0x06, "VL-1106", "", true, false},
    {0x11, 0x07, "VL-1107", "", true, true},
    {0x11, 0x11, "VL-1111", "", true, false},
    {0x11, 0x13, "VL-1113", "ZQK-1713", false, false},
};

// What a family's unknown model byte yields.
struct FamilyFallback
{
    unsigned char family;
    bool colorAdjustable;
    bool tallyCapable;
};

// One entry for each family that has rows above. The flags are not derived from those rows and can
// differ from single models: family 0x08 gives colour adjustment here although its row 0x01 has
// none, and family 0x11 gives no tally although its row 0x07 has it.
const FamilyFallback kFallbacks[] = {
    {0x01, true, false}, {0x02, true, false}, {0x03, true, true}, {0x04, true, true},
    {0x05, true, false}, {0x06, true, true},  {0x07, true, true}, {0x08, true, false},
    {0x10, true, false}, {0x11, true, false},
};
} // namespace

namespace CameraModelTable
{
// Returns a copy, which the caller may change without touching the table. Its name pointers refer
// to string literals and stay valid for the whole run.
CameraModel Lookup(unsigned char family, unsigned char model)
{
    // Both bytes must match, since model bytes repeat between families: 0x01 is VB-201 in family
    // 0x02 and VP-601 in family 0x06. The first match ends the search, so a second row with the
    // same pair would not be found.
    for (const CameraModel& row : kRows)
        if (row.family == family && row.model == model)
            return row;
    // The record keeps the bytes asked for. Both flags start as true, and a family without a
    // fallback entry leaves them so: Lookup(0x09, 0x01) yields NO_MODEL with colour adjustment and
    // tally on.
    CameraModel unknown{family, model, NO_MODEL, "", true, true};
    // Lookup(0x08, 0x09) finds no row, matches the 0x08 entry here and turns tally off, while
    // colour adjustment stays on. The loop runs on after a match, so with two entries for one
    // family the last would win.
    for (const FamilyFallback& fallback : kFallbacks)
        if (fallback.family == family)
        {
            unknown.colorAdjustable = fallback.colorAdjustable;
            unknown.tallyCapable = fallback.tallyCapable;
        }
    return unknown;
}

// The pointer leads to static storage, so there is nothing to release. It carries no length: a
// caller must stop before index RowCount().
const CameraModel* Rows()
{
    return kRows;
}

// The size comes from the array's type, so it follows kRows when rows are added or removed.
std::size_t RowCount()
{
    return std::size(kRows);
}
} // namespace CameraModelTable
