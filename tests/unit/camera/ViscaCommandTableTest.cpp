// Properties of the whole command table, and builds of every id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "Camera/MyVISCAoverIP.h"
#include "Camera/ViscaCommandTable.h"

namespace
{
// The table has eight more ids than packets; InquiriesWithoutPacket lists those eight.
constexpr std::size_t kIdCount = 288;
constexpr std::size_t kPacketCount = 280;

// A copy by value. Builds patch the table's templates in place, so a pointer to the entries would
// show the changed bytes on both sides of a comparison.
struct Snapshot
{
    std::vector<ViscaCommandEntry> entries;
};

Snapshot TakeSnapshot()
{
    const ViscaCommandEntry* first = ViscaCommandTable::Entries();
    return {std::vector<ViscaCommandEntry>(first, first + ViscaCommandTable::EntryCount())};
}

// Compares the whole array, not just the bytes up to the entry's length, so a write past the
// packet's end counts as a change too.
bool SameTemplate(const ViscaCommandEntry& a, const ViscaCommandEntry& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

TEST(ViscaCommandTable, HoldsEveryIdOnceInAscendingOrder)
{
    const ViscaCommandEntry* entries = ViscaCommandTable::Entries();
    ASSERT_EQ(ViscaCommandTable::EntryCount(), kIdCount);
    // Strictly less proves two things at once: the order, and that no id occurs twice.
    for (std::size_t i = 1; i < kIdCount; ++i)
        EXPECT_LT(entries[i - 1].id, entries[i].id) << "entry " << i;
}

TEST(ViscaCommandTable, InquiriesWithoutPacket)
{
    const std::set<ViscaCommandId> expected = {0x100500, 0x100501, 0x100507, 0x100509,
                                               0x10050A, 0x100533, 0x100534, 0x100535};
    // Collected as a set and compared whole, so a failure shows both an id that lost its packet
    // and one that gained one.
    std::set<ViscaCommandId> withoutPacket;
    for (std::size_t i = 0; i < ViscaCommandTable::EntryCount(); ++i)
        if (!ViscaCommandTable::Entries()[i].hasPacket)
            withoutPacket.insert(ViscaCommandTable::Entries()[i].id);
    EXPECT_EQ(withoutPacket, expected);
    EXPECT_EQ(kIdCount - withoutPacket.size(), kPacketCount);
}

TEST(ViscaCommandTable, OnlyTableIdsHaveALength)
{
    std::size_t withLength = 0;
    // The scan starts below zero and runs past the inquiry ids, so a length given to a negative id
    // or to a gap between ranges would raise the count above 288.
    for (ViscaCommandId id = -0x100; id < 0x110000; ++id)
    {
        const int length = MyVISCA::GetCommandLength(id);
        if (length == 0)
            continue;
        ++withLength;
        // The shortest packet is a five-byte inquiry such as 81 09 00 02 FF, the longest the 19
        // bytes of id 0xF0007.
        EXPECT_GE(length, 5) << std::hex << id;
        EXPECT_LE(length, 19) << std::hex << id;
    }
    EXPECT_EQ(withLength, kIdCount);
    for (ViscaCommandId id : {0, 2, 0x60000 - 1, 0x6008A, 0xF0015, 0xF0016, 0xF0017, 0xF0019, 0x100549, 0x100601})
        EXPECT_EQ(MyVISCA::GetCommandLength(id), 0) << std::hex << id;
}

TEST(ViscaCommandTable, TemplatesStartWith81AndEndWithFFAtTheirLength)
{
    for (std::size_t i = 0; i < ViscaCommandTable::EntryCount(); ++i)
    {
        const ViscaCommandEntry& e = ViscaCommandTable::Entries()[i];
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << e.id);
        // Length is checked before the skip below, because an inquiry without a packet still has
        // one.
        EXPECT_EQ(MyVISCA::GetCommandLength(e.id), e.length);
        if (!e.hasPacket)
            continue;
        EXPECT_EQ(e.bytes[0], 0x81);
        EXPECT_EQ(e.bytes[e.length - 1], 0xFF);
        // The unused tail of each template is zero. This looks at the table as it stands, so it
        // also holds after other tests have built packets in the same process.
        EXPECT_TRUE(std::all_of(e.bytes + e.length, std::end(e.bytes), [](std::uint8_t b) { return b == 0; }));
        // Byte 1 is the packet's kind: a command, or an inquiry from id 0x100500 on.
        const bool inquiry = e.id >= 0x100500;
        EXPECT_TRUE(inquiry ? (e.bytes[1] == 0x09 || e.bytes[1] == 0x19) : (e.bytes[1] == 0x01 || e.bytes[1] == 0x11));
    }
}

TEST(ViscaCommandTable, InquiriesGetInquiryPayloadType)
{
    MyVISCAoverIP transport;
    const ViscaParams p{};
    for (std::size_t i = 0; i < ViscaCommandTable::EntryCount(); ++i)
    {
        const ViscaCommandEntry& e = ViscaCommandTable::Entries()[i];
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << e.id);
        // No command has the length -1, so a build that left the out parameter alone would fail
        // the check.
        int length = -1;
        transport.MakeCommand(e.id, &length, p);
        EXPECT_EQ(length, e.length);
        EXPECT_EQ(transport.m_buffer[0], 0x01);
        // Header byte 1 follows the same boundary as the packet's kind: 0x10 from id 0x100500 on,
        // 0x00 below. Inquiries without a packet get a full header as well.
        EXPECT_EQ(transport.m_buffer[1], e.id >= 0x100500 ? 0x10 : 0x00);
        EXPECT_EQ(transport.m_buffer[2], 0x00);
        EXPECT_EQ(transport.m_buffer[3], e.length);
    }
}

// Random parameters for every id, over and over: a build stays inside its own
// template, keeps the first and last byte and the bytes past its length, and
// changes no other template. Run under the sanitizers this also shows that no
// build reads or writes outside its storage.
TEST(ViscaCommandTable, RandomBuildsOfEveryIdTouchOnlyTheirOwnTemplate)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    MyVISCAoverIP transport;
    // The counter is a global shared with other tests, so its value is kept here and put back
    // after the last round.
    const int savedSequence = g_viscaSequence;
    // Templates are not reset between rounds. From the second round on, each build patches bytes
    // left by an earlier one, which would show a patch that merges with old values and pushes a
    // byte out of place.
    for (int round = 0; round < 40; ++round)
    {
        for (std::size_t i = 0; i < ViscaCommandTable::EntryCount(); ++i)
        {
            const ViscaCommandId id = ViscaCommandTable::Entries()[i].id;
            SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
            ViscaParams p;
            for (std::uint8_t& b : p)
                b = static_cast<unsigned char>(byte(random));
            // The factor takes the counter past one byte: 255 gives 1785, or 0x6F9, of which the
            // header may hold only 0xF9.
            g_viscaSequence = byte(random) * 7;
            // Taken anew before each build, so that a difference found afterwards belongs to this
            // one id.
            const Snapshot before = TakeSnapshot();

            int length = -1;
            const unsigned char* packet = transport.MakeCommand(id, &length, p);

            const ViscaCommandEntry& built = ViscaCommandTable::Entries()[i];
            EXPECT_EQ(length, built.length);
            EXPECT_EQ(transport.m_buffer[7], g_viscaSequence & 0xFF);
            if (!built.hasPacket)
            {
                EXPECT_EQ(packet, nullptr);
                EXPECT_TRUE(SameTemplate(built, before.entries[i]));
            }
            else
            {
                // The packet is the table entry itself, not a copy. A caller has to use or copy it
                // before the same id is built again.
                EXPECT_EQ(packet, built.bytes);
                EXPECT_EQ(packet[0], 0x81);
                EXPECT_EQ(packet[length - 1], 0xFF);
                EXPECT_TRUE(std::equal(built.bytes + length, std::end(built.bytes),
                                       before.entries[i].bytes + length));
                // Bytes 1 and 2 tell which command this is; parameters may change only what comes
                // after them.
                EXPECT_EQ(built.bytes[1], before.entries[i].bytes[1]);
                EXPECT_EQ(built.bytes[2], before.entries[i].bytes[2]);
            }
            for (std::size_t j = 0; j < ViscaCommandTable::EntryCount(); ++j)
            {
                if (j != i)
                {
                    // Fatal on purpose: this comparison runs over three million times, and one
                    // stray write would otherwise be reported again and again.
                    ASSERT_TRUE(SameTemplate(ViscaCommandTable::Entries()[j], before.entries[j]))
                        << "template of 0x" << std::hex << before.entries[j].id << " changed";
                }
            }
        }
    }
    g_viscaSequence = savedSequence;
}

// Ids around and between the table's ranges build nothing and write only
// the first three header bytes.
TEST(ViscaCommandTable, RandomIdsOutsideTableBuildNothing)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<ViscaCommandId> anyId(-0x1000, 0x200000);
    MyVISCAoverIP transport;
    ViscaParams p;
    // All bits set, so that a patch applied for an unknown id would be likely to show in some
    // template.
    p.fill(0xFF);
    const Snapshot before = TakeSnapshot();
    for (int round = 0; round < 100000; ++round)
    {
        const ViscaCommandId id = anyId(random);
        // The range also covers the table, so ids that are in it are skipped here; the tests above
        // build them.
        if (ViscaCommandTable::Find(id) != nullptr)
            continue;
        // Refilled for each id, so that byte 3 still holding 0xEE proves that this call wrote no
        // length into the header.
        std::memset(transport.m_buffer, 0xEE, sizeof transport.m_buffer);
        int length = -1;
        ASSERT_EQ(transport.MakeCommand(id, &length, p), nullptr) << std::hex << id;
        // The out parameter goes from -1 to 0: an unknown id reports a length of zero instead of
        // leaving the caller's variable as it was.
        ASSERT_EQ(length, 0);
        ASSERT_EQ(transport.m_buffer[3], 0xEE);
    }
    const Snapshot after = TakeSnapshot();
    for (std::size_t i = 0; i < after.entries.size(); ++i)
        EXPECT_TRUE(SameTemplate(after.entries[i], before.entries[i]));
}
} // namespace
