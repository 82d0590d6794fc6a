// The five settings blocks, decoded from payloads typed by hand from the
// cameras' bit layout. Each case starts from a record with a distinct value in
// every field and names the fields the block must change; all others must stay.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Camera/CameraInfo.h"
#include "RecordFields.h"

namespace
{
using Bytes = std::vector<unsigned char>;
using Decoder = bool (CameraInfo::*)(const unsigned char*, int);

// The changes list is the whole effect a payload may have. A field left out is expected to keep
// its prefilled value, which is how codes without a meaning are tested.
struct BlockCase
{
    std::string name;
    Bytes payload;
    // Field names as FieldsOf gives them, with values wide enough to keep -1 (compensation off)
    // apart from 0xFF, a real compensation value of 255.
    std::vector<std::pair<std::string, long long>> changes;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << c.name;
}

// Builds the expected fields from the untouched record, overlays the listed changes, decodes, and
// compares every field. One call thus checks both what the block sets and what it must leave
// alone.
void ExpectDecodes(Decoder decode, const BlockCase& c)
{
    // A row with a byte too many or too few would be refused by the decoder for its length, so it
    // is reported as a mistake in the table first.
    ASSERT_EQ(c.payload.size(), 16u) << "typo in the case";
    CameraInfo record = PrefilledRecord();
    RecordFields expected = FieldsOf(record);
    for (const auto& [field, value] : c.changes)
    {
        // A misspelled field name stops the case here, before the assignment below could add an
        // entry that the record does not have.
        ASSERT_TRUE(expected.count(field)) << field;
        expected[field] = value;
    }
    // The decoder is a pointer to a member function, so one helper serves all five blocks; it
    // reports success through its return value.
    EXPECT_TRUE((record.*decode)(c.payload.data(), static_cast<int>(c.payload.size())));
    const RecordFields actual = FieldsOf(record);
    // Runs over all expected fields, not only the changed ones, so a bit written into a
    // neighbouring field fails under that field's name.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(actual.at(field), value) << field;
    // The two texts do not fit the numeric list and are checked apart.
    EXPECT_EQ(record.m_model, "VP-701");
    EXPECT_EQ(record.m_address, "127.0.0.1:52381");
}

// ---- block 0 (BASIC) ----

const BlockCase kBasicCases[] = {
    {"Typical",
     {0x90, 0x50, 0xA5, 0x4A, 0x07, 0x0C, 0x5F, 0x2B, 0x15, 0x03, 0xE7, 0x3F, 0x3E, 0x9D, 0x06, 0xFF},
     {{"m_imageFlip", 1}, {"m_ptDirection", 3}, {"m_focusMode", 3}, {"m_digitalZoom", 1},
      {"m_wbMode", 4}, {"m_redGain", 0xA7}, {"m_blueGain", 0xC5}, {"m_aeMode", 10},
      {"m_gainLimit", 11}, {"m_expComp", 83}, {"m_shutter", 7}, {"m_iris", 31},
      {"m_aperture", 3}, {"m_gain", 15}, {"m_bright", 19}, {"m_nr", 5}, {"m_tally", 15},
      {"m_display", 0}}},
    // Bit 4 of byte 8 clear: compensation off. Blue gain's low half from byte 6's high half.
    {"ClearBits",
     {0x90, 0x50, 0x00, 0x00, 0x00, 0x0A, 0x3C, 0x40, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_focusMode", 2}, {"m_digitalZoom", 0},
      {"m_wbMode", 0}, {"m_redGain", 0}, {"m_blueGain", 0xA3}, {"m_aeMode", 3},
      {"m_gainLimit", 0}, {"m_expComp", -1}, {"m_shutter", 0}, {"m_iris", 0},
      {"m_aperture", 0}, {"m_gain", 1}, {"m_bright", 0}, {"m_nr", 0}, {"m_tally", 5},
      {"m_display", 3}}},
    {"SemiAutoFocusBrightExposureTallyOff",
     {0x90, 0x50, 0x08, 0x9F, 0x0F, 0x0F, 0xF0, 0x1F, 0x1F, 0x0F, 0x1F, 0x1F, 0xFF, 0xFF, 0x09, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_focusMode", 34}, {"m_digitalZoom", 0},
      {"m_wbMode", 9}, {"m_redGain", 0xFF}, {"m_blueGain", 0xFF}, {"m_aeMode", 13},
      {"m_gainLimit", 15}, {"m_expComp", 0xFF}, {"m_shutter", 31}, {"m_iris", 31},
      {"m_aperture", 15}, {"m_gain", 16}, {"m_bright", 31}, {"m_nr", 7}, {"m_tally", 0},
      {"m_display", 2}}},
    {"IrisPriorityFullAuto",
     {0x90, 0x50, 0x20, 0x10, 0x00, 0x00, 0x00, 0x30, 0x10, 0x00, 0x01, 0x02, 0x10, 0x08, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 3}, {"m_focusMode", 2}, {"m_digitalZoom", 0},
      {"m_wbMode", 1}, {"m_redGain", 0}, {"m_blueGain", 0}, {"m_aeMode", 11},
      {"m_gainLimit", 0}, {"m_expComp", 0}, {"m_shutter", 1}, {"m_iris", 2},
      {"m_aperture", 1}, {"m_gain", 1}, {"m_bright", 1}, {"m_nr", 0}, {"m_tally", 5},
      {"m_display", 3}}},
    // Focus bits 11, exposure code 5 and tally and display bits 11 are not defined.
    {"UndefinedCodesKeepTheirFields",
     {0x90, 0x50, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_digitalZoom", 0}, {"m_wbMode", 0},
      {"m_redGain", 0}, {"m_blueGain", 0}, {"m_gainLimit", 0}, {"m_expComp", -1},
      {"m_shutter", 0}, {"m_iris", 0}, {"m_aperture", 0}, {"m_gain", 1}, {"m_bright", 0},
      {"m_nr", 0}}},
    {"ExposureCode6KeepsMode",
     {0x90, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_focusMode", 2}, {"m_digitalZoom", 0},
      {"m_wbMode", 0}, {"m_redGain", 0}, {"m_blueGain", 0}, {"m_gainLimit", 3},
      {"m_expComp", -1}, {"m_shutter", 0}, {"m_iris", 0}, {"m_aperture", 0}, {"m_gain", 1},
      {"m_bright", 0}, {"m_nr", 0}, {"m_tally", 5}, {"m_display", 3}}},
    {"ExposureCode7KeepsMode",
     {0x90, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_focusMode", 2}, {"m_digitalZoom", 0},
      {"m_wbMode", 0}, {"m_redGain", 0}, {"m_blueGain", 0}, {"m_gainLimit", 0},
      {"m_expComp", -1}, {"m_shutter", 0}, {"m_iris", 0}, {"m_aperture", 0}, {"m_gain", 1},
      {"m_bright", 0}, {"m_nr", 0}, {"m_tally", 5}, {"m_display", 3}}},
};

class BasicBlock : public ::testing::TestWithParam<BlockCase>
{
};

// In Typical, bytes counted from 0, red gain joins the low halves of bytes 3 and 4 (4A, 07 to A7),
// and blue gain the low half of byte 5 with the high half of byte 6 (0C, 5F to C5). Byte 12 holds
// aperture and gain less one: 3E gives 3 and 15. Byte 13 splits five to three: 9D gives brightness
// 19 and noise reduction 5.
TEST_P(BasicBlock, DecodesItsFieldsOnly)
{
    // The exposure code is the high half of byte 7 and is translated, not copied: 1 gives 13, 2
    // gives 10, 3 gives 11 and 4 gives 3. Codes 5, 6 and 7 leave the mode as it was, while the
    // gain limit in the low half is still taken, as 63 shows with limit 3.
    ExpectDecodes(&CameraInfo::DecodeBasicBlock, GetParam());
}

// The last argument turns the row's name into the test's name, so it has to be unique in its table
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BasicBlock, ::testing::ValuesIn(kBasicCases),
                         [](const auto& info) { return info.param.name; });

// ---- block 1 (PICTURE) ----

const BlockCase kPictureCases[] = {
    {"Typical",
     {0x90, 0x50, 0xA5, 0x6A, 0x27, 0x5A, 0x5C, 0x3B, 0x65, 0x23, 0x2A, 0x29, 0x3E, 0x9D, 0x6C, 0xFF},
     {{"m_imageFlip", 1}, {"m_ptDirection", 3}, {"m_focusMode", 3}, {"m_digitalZoom", 1},
      {"m_wbMode", 6}, {"m_nearLimit", 3}, {"m_redGain", 0xA7}, {"m_slowShutter", 1},
      {"m_blc", 0}, {"m_wdr", 1}, {"m_hrMode", 1}, {"m_imageStabilizer", 2},
      {"m_blueGain", 0xAC}, {"m_aeMode", 11}, {"m_gainLimit", 11}, {"m_gammaMode", 1},
      {"m_defog", 2}, {"m_expComp", 0x53}, {"m_pictureEffect", 4}, {"m_highSensitivity", 1},
      {"m_shutter", 10}, {"m_freezeInPreset", 1}, {"m_iris", 9}, {"m_aperture", 3},
      {"m_gain", 15}, {"m_bright", 19}, {"m_nr", 5}, {"m_dayNight", 2},
      {"m_dayNightAuto", 1}, {"m_icrThreshold", 12}}},
    // Byte 8 bit 4 clear still gives a value: this block has no off flag.
    {"ClearBits",
     {0x90, 0x50, 0x08, 0x00, 0x00, 0x0A, 0x2C, 0x00, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_focusMode", 34}, {"m_digitalZoom", 0},
      {"m_wbMode", 0}, {"m_nearLimit", 1}, {"m_redGain", 0}, {"m_slowShutter", 0},
      {"m_blc", 0}, {"m_wdr", 0}, {"m_hrMode", 0}, {"m_imageStabilizer", 0},
      {"m_blueGain", 0xAC}, {"m_aeMode", 0}, {"m_gainLimit", 0}, {"m_gammaMode", 0},
      {"m_defog", 0}, {"m_expComp", 0x53}, {"m_pictureEffect", 0}, {"m_highSensitivity", 0},
      {"m_shutter", 0}, {"m_freezeInPreset", 0}, {"m_iris", 0}, {"m_aperture", 0},
      {"m_gain", 1}, {"m_bright", 0}, {"m_nr", 0}, {"m_dayNight", 3},
      {"m_dayNightAuto", 0}, {"m_icrThreshold", 0}}},
    {"HighValues",
     {0x90, 0x50, 0x21, 0x9F, 0xFF, 0x3F, 0x0F, 0x4F, 0x3F, 0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x1F, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 3}, {"m_focusMode", 2}, {"m_digitalZoom", 1},
      {"m_wbMode", 9}, {"m_nearLimit", 16}, {"m_redGain", 0xFF}, {"m_slowShutter", 0},
      {"m_blc", 1}, {"m_wdr", 1}, {"m_hrMode", 0}, {"m_imageStabilizer", 3},
      {"m_blueGain", 0xFF}, {"m_aeMode", 3}, {"m_gainLimit", 15}, {"m_gammaMode", 0},
      {"m_defog", 3}, {"m_expComp", 0xFF}, {"m_pictureEffect", 2}, {"m_highSensitivity", 0},
      {"m_shutter", 31}, {"m_freezeInPreset", 0}, {"m_iris", 31}, {"m_aperture", 15},
      {"m_gain", 16}, {"m_bright", 31}, {"m_nr", 7}, {"m_dayNight", 3},
      {"m_dayNightAuto", 0}, {"m_icrThreshold", 31}}},
    // Focus bits 11, stabilizer bits 11 and exposure code 5.
    {"UndefinedCodesKeepTheirFields",
     {0x90, 0x50, 0x0C, 0x00, 0x00, 0x00, 0x30, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},
     {{"m_imageFlip", 0}, {"m_ptDirection", 2}, {"m_digitalZoom", 0}, {"m_wbMode", 0},
      {"m_nearLimit", 1}, {"m_redGain", 0}, {"m_slowShutter", 0}, {"m_blc", 0}, {"m_wdr", 0},
      {"m_hrMode", 0}, {"m_blueGain", 0}, {"m_gainLimit", 0}, {"m_gammaMode", 0},
      {"m_defog", 0}, {"m_expComp", 0}, {"m_pictureEffect", 0}, {"m_highSensitivity", 0},
      {"m_shutter", 0}, {"m_freezeInPreset", 0}, {"m_iris", 0}, {"m_aperture", 0},
      {"m_gain", 1}, {"m_bright", 0}, {"m_nr", 0}, {"m_dayNight", 3},
      {"m_dayNightAuto", 0}, {"m_icrThreshold", 0}}},
};

class PictureBlock : public ::testing::TestWithParam<BlockCase>
{
};

// Close to the basic block but not the same. Blue gain takes the low half of byte 6 here, so 5A,
// 5C gives AC, where the basic block would read A5. The high half of that byte carries other
// settings: 5 sets the m_hrMode bit and gives stabilizer 2.
TEST_P(PictureBlock, DecodesItsFieldsOnly)
{
    // Byte 14 packs three fields: 6C has bit 6 set for m_dayNight 2, bit 5 set for the automatic
    // switch, and 12 in its low five bits as the threshold. With bit 6 clear m_dayNight is 3, not
    // 0. Near limit is stored one above its code, so 27 gives 3 and FF gives 16.
    ExpectDecodes(&CameraInfo::DecodePictureBlock, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureBlock, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return info.param.name; });

// ---- block 2 (ADVANCED) ----

const BlockCase kAdvancedCases[] = {
    {"Typical",
     {0x90, 0x50, 0xE0, 0x85, 0x01, 0x03, 0x01, 0x90, 0x18, 0x01, 0x02, 0x01, 0x7F, 0x25, 0x08, 0xFF},
     {{"m_chromaSuppress", 3}, {"m_ptDirection", 3}, {"m_gammaOffset", -5},
      {"m_actionLock", 1}, {"m_powerUpAction", 1}, {"m_smartFlip", 1}, {"m_presetSpeed", -112},
      {"m_ptMaxSpeed", 24}, {"m_ptWithZoom", 1}, {"m_acceleration", 2}, {"m_audioInput", 1},
      {"m_lineVolume", 63}, {"m_micVolume", 37}, {"m_tally", 0}}},
    {"ClearBits",
     {0x90, 0x50, 0x40, 0x05, 0xFE, 0x00, 0xFE, 0x7F, 0x80, 0xFE, 0xFC, 0xFC, 0xC0, 0xC0, 0x00, 0xFF},
     {{"m_chromaSuppress", 1}, {"m_ptDirection", 2}, {"m_gammaOffset", 5},
      {"m_actionLock", 0}, {"m_powerUpAction", 3}, {"m_smartFlip", 0}, {"m_presetSpeed", 127},
      {"m_ptMaxSpeed", -128}, {"m_ptWithZoom", 0}, {"m_acceleration", 0}, {"m_audioInput", 0},
      {"m_lineVolume", 0}, {"m_micVolume", 0}, {"m_tally", 5}}},
    // Minus zero is zero; power-up code 01 is ON, 10 PRESET1; tally 11 keeps the field.
    {"MinusZeroAndPowerUpCodes",
     {0x90, 0x50, 0x80, 0x80, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x03, 0x03, 0x20, 0x3F, 0x0C, 0xFF},
     {{"m_chromaSuppress", 2}, {"m_ptDirection", 2}, {"m_gammaOffset", 0},
      {"m_actionLock", 0}, {"m_powerUpAction", 2}, {"m_smartFlip", 0}, {"m_presetSpeed", 0},
      {"m_ptMaxSpeed", 1}, {"m_ptWithZoom", 0}, {"m_acceleration", 3}, {"m_audioInput", 3},
      {"m_lineVolume", 32}, {"m_micVolume", 63}}},
    {"PowerUpPreset1TallyAlwaysOn",
     {0x90, 0x50, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x18, 0x18, 0x00, 0x01, 0x02, 0x00, 0x00, 0x04, 0xFF},
     {{"m_chromaSuppress", 0}, {"m_ptDirection", 2}, {"m_gammaOffset", -127},
      {"m_actionLock", 0}, {"m_powerUpAction", 0}, {"m_smartFlip", 0}, {"m_presetSpeed", 24},
      {"m_ptMaxSpeed", 24}, {"m_ptWithZoom", 0}, {"m_acceleration", 1}, {"m_audioInput", 2},
      {"m_lineVolume", 0}, {"m_micVolume", 0}, {"m_tally", 15}}},
};

class AdvancedBlock : public ::testing::TestWithParam<BlockCase>
{
};

// Two signed forms meet in this block. The gamma offset has a sign bit and a size, so 85 is -5 and
// FF is -127. The speeds are plain signed bytes, so 90 is -112 and 80 is -128. Reading one in the
// manner of the other goes wrong on any byte with its top bit set.
TEST_P(AdvancedBlock, DecodesItsFieldsOnly)
{
    // The power-up code is translated as well: 0 gives 3, 1 gives 2, 2 gives 0 and 3 gives 1.
    // Spare bits must be masked off: FE in a one-bit field reads as 0, and 7F in the six-bit line
    // volume as 63.
    ExpectDecodes(&CameraInfo::DecodeAdvancedBlock, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvancedBlock, ::testing::ValuesIn(kAdvancedCases),
                         [](const auto& info) { return info.param.name; });

// ---- blocks 3 and 4 (COLOR): one layout, gains and hues ----

struct ColorCase
{
    std::string name;
    Bytes payload;
    // In the order of the record's colour index, with cyan at 5 and blue at 6. Too many values
    // will not compile, but missing ones silently become 0.
    int values[CameraInfo::COLOR_COUNT];
};

std::ostream& operator<<(std::ostream& os, const ColorCase& c)
{
    return os << c.name;
}

// The first five values join the low halves of two neighbouring bytes, so F3, 44 gives 34. Cyan
// takes the low half of byte 12 and the high half of byte 13: 07, C1 gives 7C. Blue is what
// remains: bit 0 of C1 and the top three bits of B9 make 1101, and with the low half 9 that is D9.
const ColorCase kColorCases[] = {
    // Blue: byte 13 bit 0 and byte 14 bits 7..5 make the high half, bit 4 is ignored.
    {"Typical",
     {0x90, 0x50, 0x01, 0x02, 0x0A, 0x0B, 0xF3, 0x44, 0x00, 0x00, 0x0F, 0x0F, 0x07, 0xC1, 0xB9, 0xFF},
     {0x12, 0xAB, 0x34, 0x00, 0xFF, 0x7C, 0xD9}},
    {"CyanFromHighHalfOfByte13",
     {0x90, 0x50, 0x08, 0x00, 0x07, 0x0F, 0x08, 0x08, 0x0C, 0x03, 0x00, 0x01, 0x0F, 0x30, 0x45, 0xFF},
     {0x80, 0x7F, 0x88, 0xC3, 0x01, 0xF3, 0x25}},
    {"BlueAtItsTop",
     {0x90, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}},
};

// Pairs a decoder with the array it must fill, so that the same payloads can be run through both
// colour blocks.
struct ColorBlockKind
{
    const char* name;
    Decoder decode;
    const char* field;
    const char* other;
};

const ColorBlockKind kColorKinds[] = {
    {"Gains", &CameraInfo::DecodeColorGainBlock, "m_colorGain", "m_colorHue"},
    {"Hues", &CameraInfo::DecodeColorHueBlock, "m_colorHue", "m_colorGain"},
};

// Combine crosses the two kinds with the three payloads, which gives six tests.
class ColorBlock : public ::testing::TestWithParam<std::tuple<ColorBlockKind, ColorCase>>
{
};

// Turns the seven values into named changes such as m_colorGain[0] and passes them to
// ExpectDecodes. The other array is not among the changes, so a decoder that wrote to the wrong
// one, or to both, fails.
TEST_P(ColorBlock, DecodesSevenValuesIntoItsArrayOnly)
{
    // The names are bound to a reference to the parameter tuple, so nothing is copied here.
    const auto& [kind, c] = GetParam();
    BlockCase asBlock{c.name, c.payload, {}};
    for (int k = 0; k < CameraInfo::COLOR_COUNT; ++k)
        asBlock.changes.emplace_back(std::string(kind.field) + "[" + std::to_string(k) + "]",
                                     c.values[k]);
    ExpectDecodes(kind.decode, asBlock);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorBlock,
                         ::testing::Combine(::testing::ValuesIn(kColorKinds),
                                            ::testing::ValuesIn(kColorCases)),
                         [](const auto& info) {
                             // Joined with an underscore, for example Gains_Typical, because the
                             // payload names repeat for each kind and would clash alone.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- every block: only a 16-byte payload is decoded ----

struct BlockKind
{
    const char* name;
    Decoder decode;
};

// The rules on length, form and null hold for each decoder alike, so the tests below all go
// through this one list; a new block belongs in it too.
const BlockKind kAllBlocks[] = {
    {"Basic", &CameraInfo::DecodeBasicBlock},
    {"Picture", &CameraInfo::DecodePictureBlock},
    {"Advanced", &CameraInfo::DecodeAdvancedBlock},
    {"ColorGain", &CameraInfo::DecodeColorGainBlock},
    {"ColorHue", &CameraInfo::DecodeColorHueBlock},
};

// Five decoders by five lengths make 25 tests. 15 and 17 sit directly on either side of the
// accepted 16, and 0 is the empty payload.
class BlockLength : public ::testing::TestWithParam<std::tuple<BlockKind, int>>
{
};

TEST_P(BlockLength, OtherLengthsFailAndChangeNothing)
{
    const auto& [kind, length] = GetParam();
    // As long as the largest length tried, so the length handed over never claims more bytes than
    // the buffer has.
    Bytes payload(32, 0x5A);
    CameraInfo record = PrefilledRecord();
    const RecordFields before = FieldsOf(record);
    EXPECT_FALSE((record.*kind.decode)(payload.data(), length));
    // A refusal must leave no trace: the fields are compared as a whole with those taken before
    // the call, so a decoder may not write first and check afterwards.
    EXPECT_EQ(FieldsOf(record), before);
}

INSTANTIATE_TEST_SUITE_P(Lengths, BlockLength,
                         ::testing::Combine(::testing::ValuesIn(kAllBlocks),
                                            ::testing::Values(0, 10, 15, 17, 32)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Sixteen bytes that merely arrived (noise on a line) are no block: the
// answer's address byte, 50 and the closing FF are what make one.
TEST(BlockLength, SixteenBytesWithoutTheFormOfAnAnswerFail)
{
    const Bytes block{0x90, 0x50, 0xA5, 0x4A, 0x07, 0x0C, 0x5F, 0x2B, 0x15, 0x03, 0xE7, 0x3F, 0x3E, 0x9D, 0x06, 0xFF};
    // Each row replaces one byte of a block that is otherwise accepted: three times the position
    // is in the two-byte head or its address, twice elsewhere in the frame, and 41 and 60 in byte
    // 1 mark replies of another sort than 50.
    const struct { const char* name; int at; unsigned char byte; } spoilt[] = {
        {"address byte", 0, 0x37}, {"camera address, not a reply", 0, 0x81}, {"acknowledge", 1, 0x41},
        {"error", 1, 0x60}, {"no closing FF", 15, 0x06},
    };
    for (const BlockKind& kind : kAllBlocks)
    {
        CameraInfo record = PrefilledRecord();
        // The unspoilt block must pass with every decoder, including those whose layout it was not
        // written for: the form is checked, not the meaning. It also ties the refusals below to
        // the one byte changed.
        EXPECT_TRUE((record.*kind.decode)(block.data(), 16)) << kind.name;
        for (const auto& s : spoilt)
        {
            // A fresh copy for each row, so that only one byte is wrong at a time.
            Bytes noise = block;
            noise[static_cast<size_t>(s.at)] = s.byte;
            // The successful decode above has changed the record, so it is filled again before the
            // fields are noted.
            record = PrefilledRecord();
            const RecordFields before = FieldsOf(record);
            EXPECT_FALSE((record.*kind.decode)(noise.data(), 16)) << kind.name << ": " << s.name;
            EXPECT_EQ(FieldsOf(record), before) << kind.name << ": " << s.name;
        }
    }
}

// The length is the right one, 16, so the pointer itself has to be checked before any byte is
// read.
TEST(BlockLength, NullPayloadFails)
{
    for (const BlockKind& kind : kAllBlocks)
    {
        CameraInfo record = PrefilledRecord();
        // Taken from a new record for each decoder, so a change made by one cannot pass unnoticed
        // into the next comparison.
        const RecordFields before = FieldsOf(record);
        EXPECT_FALSE((record.*kind.decode)(nullptr, 16)) << kind.name;
        EXPECT_EQ(FieldsOf(record), before) << kind.name;
    }
}
} // namespace
