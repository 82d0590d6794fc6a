// The record's life: reset of a table slot, copies that share but never own
// the transport, the snapshot copy, and identity from the version reply.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Camera/CameraInfo.h"
#include "Camera/MyVISCAoverIP.h"
#include "RecordFields.h"

namespace
{
// A transport that reports its own destruction.
class WatchedTransport : public MyVISCAoverIP
{
public:
    // The caller's counter must outlive this object, because the destructor still writes to it.
    explicit WatchedTransport(int& deletions)
        : m_deletions(deletions)
    {
    }
    // The override compiles only while the base destructor is virtual, and that is what lets a
    // delete through a base pointer reach this count.
    ~WatchedTransport() override { ++m_deletions; }

private:
    int& m_deletions;
};

// Reset must delete the transport exactly once and put the numbers and flags back to their
// defaults, except the three speeds set below.
TEST(CameraInfoReset, FreesTheSlotAndItsIdentity)
{
    int deletions = 0;
    CameraInfo slot = PrefilledRecord();
    slot.m_transport = new WatchedTransport(deletions);

    slot.Reset();

    EXPECT_EQ(deletions, 1);
    // The prefilled speeds lie above 1000, so 9, 4 and 4 can only come from Reset. The map also
    // holds m_transport as a number, so this comparison fails if Reset leaves the deleted pointer
    // in the slot.
    RecordFields expected = FieldsOf(CameraInfo());
    expected["m_ptSpeed"] = 9;
    expected["m_zoomSpeed"] = 4;
    expected["m_focusSpeed"] = 4;
    EXPECT_EQ(FieldsOf(slot), expected);
    EXPECT_TRUE(slot.m_address.empty());
    // A reused slot must not show the previous camera's identity.
    EXPECT_TRUE(slot.m_model.empty());
    // FieldsOf carries no strings, so each text field needs a check of its own.
    EXPECT_TRUE(slot.m_romVersion.empty());
    EXPECT_TRUE(slot.m_seriesName.empty());
    EXPECT_FALSE(slot.m_colorAdjustable);
    EXPECT_FALSE(slot.m_tallyCapable);
}

// The second Reset finds no transport, so it must cope with a null pointer and still end with the
// same speeds.
TEST(CameraInfoReset, FreeSlotResetsAgainHarmlessly)
{
    CameraInfo slot;
    slot.Reset();
    slot.Reset();
    EXPECT_EQ(slot.m_transport, nullptr);
    EXPECT_EQ(slot.m_ptSpeed, 9);
}

TEST(CameraInfoCopy, CopiesEveryFieldAndSharesTheTransport)
{
    int deletions = 0;
    CameraInfo slot = PrefilledRecord();
    slot.m_transport = new WatchedTransport(deletions);
    {
        // Both copies die at the end of this block. If destroying or assigning a record deleted
        // the transport, the count would no longer be 0 after it.
        CameraInfo snapshot;
        snapshot = slot;
        EXPECT_EQ(FieldsOf(snapshot), FieldsOf(slot));
        EXPECT_EQ(snapshot.m_address, slot.m_address);
        EXPECT_EQ(snapshot.m_model, slot.m_model);
        EXPECT_EQ(snapshot.m_romVersion, slot.m_romVersion);
        EXPECT_EQ(snapshot.m_seriesName, slot.m_seriesName);
        // Copy construction is a separate path from the assignment above and has to share the
        // pointer as well.
        const CameraInfo constructed(slot);
        EXPECT_EQ(constructed.m_transport, slot.m_transport);
    }
    EXPECT_EQ(deletions, 0);
    slot.m_transport->m_buffer[0] = 0x42; // still alive
    // Destroying a record does not free the transport, so this explicit Reset is what releases it.
    slot.Reset();
    EXPECT_EQ(deletions, 1);
}

TEST(CameraInfoCopy, SnapshotKeepsItsOwnSeriesNameAndFlags)
{
    CameraInfo snapshot;
    // These three start out different from the prefilled record ("ZQK-x", true, true), so a copy
    // that took them along would show.
    snapshot.m_seriesName = "before";
    snapshot.m_colorAdjustable = false;
    snapshot.m_tallyCapable = false;
    const CameraInfo record = PrefilledRecord();

    snapshot.SetSavedValues(record);

    // Apart from the two flags, every number must equal the record's, which makes this a check
    // that SetSavedValues skips no other field.
    RecordFields expected = FieldsOf(record);
    expected["m_colorAdjustable"] = 0;
    expected["m_tallyCapable"] = 0;
    EXPECT_EQ(FieldsOf(snapshot), expected);
    EXPECT_EQ(snapshot.m_address, record.m_address);
    EXPECT_EQ(snapshot.m_model, record.m_model);
    EXPECT_EQ(snapshot.m_romVersion, record.m_romVersion);
    EXPECT_EQ(snapshot.m_seriesName, "before");
}

// One reply and what it must decode to. In the ten payload bytes, index 4 is the family, index 5
// the model, and indexes 6 and 7 become the ROM text as lower-case hex: 0x01, 0x2A gives "012a".
struct VersionCase
{
    const char* name;
    std::vector<unsigned char> payload;
    const char* model;
    const char* series;
    bool color;
    bool tally;
    const char* rom;
};

std::ostream& operator<<(std::ostream& os, const VersionCase& c)
{
    return os << c.name;
}

// The last three rows miss the table in different ways: an unlisted model takes its family's
// fallback flags, so family 0x01 gives no tally, while an unknown family gives both flags.
const VersionCase kVersionCases[] = {
    {"ListedModel", {0x90, 0x50, 0x00, 0x01, 0x06, 0x10, 0x01, 0x2A, 0x02, 0xFF}, "VP-610", "", true, true, "012a"},
    {"SeriesRowHasNoColour", {0x90, 0x50, 0x00, 0x01, 0x08, 0x12, 0x00, 0x00, 0x02, 0xFF}, "VL-812", "ZQK-812", false, false, "0000"},
    {"OnlyTallyRowOfItsFamily", {0x90, 0x50, 0x00, 0x01, 0x11, 0x07, 0x10, 0x00, 0x02, 0xFF}, "VL-1107", "", true, true, "1000"},
    {"UnlistedModelOfFamily07", {0x90, 0x50, 0x00, 0x01, 0x07, 0x99, 0x9A, 0x05, 0x02, 0xFF}, "NO MODEL", "", true, true, "9a05"},
    {"UnknownFamily20", {0x90, 0x50, 0x00, 0x01, 0x20, 0x01, 0xFF, 0x80, 0x02, 0xFF}, "NO MODEL", "", true, true, "ff80"},
    {"UnlistedModelOfFamily01", {0x90, 0x50, 0x00, 0x01, 0x01, 0x01, 0x00, 0x01, 0x02, 0xFF}, "NO MODEL", "", true, false, "0001"},
};

class VersionReply : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionReply, GivesModelSeriesFlagsAndRomText)
{
    const VersionCase& c = GetParam();
    // Starting from a full record proves that old values are overwritten: a model without a series
    // must turn "ZQK-x" into an empty text, and no number but the two flags may move.
    CameraInfo record = PrefilledRecord();
    RecordFields expected = FieldsOf(record);
    expected["m_colorAdjustable"] = c.color;
    expected["m_tallyCapable"] = c.tally;

    ASSERT_TRUE(record.DecodeVersionReply(c.payload.data(), static_cast<int>(c.payload.size())));

    EXPECT_EQ(record.m_model, c.model);
    EXPECT_EQ(record.m_seriesName, c.series);
    EXPECT_EQ(record.m_romVersion, c.rom);
    EXPECT_EQ(FieldsOf(record), expected);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VersionReply, ::testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VersionReply, OtherLengthsChangeNothing)
{
    // Sixteen bytes keep the longest length tried inside the buffer. A decode that went ahead
    // anyway would show, since these bytes give the ROM text "0707" instead of "0102".
    const std::vector<unsigned char> payload(16, 0x07);
    // 9 and 11 sit on either side of the one accepted length, 10.
    for (int length : {0, 9, 11, 16})
    {
        CameraInfo record = PrefilledRecord();
        EXPECT_FALSE(record.DecodeVersionReply(payload.data(), length)) << length;
        EXPECT_EQ(record.m_model, "VP-701");
        EXPECT_EQ(record.m_romVersion, "0102");
        EXPECT_EQ(record.m_seriesName, "ZQK-x");
        EXPECT_EQ(FieldsOf(record), FieldsOf(PrefilledRecord()));
    }
}
} // namespace
