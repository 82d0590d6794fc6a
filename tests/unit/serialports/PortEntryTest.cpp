// Numbers read back from the serial-connection texts.
#include <gtest/gtest.h>

#include "Platform/SerialPorts/PortEntry.h"

namespace {

TEST(PortEntry, ComNumberStartsRightAfterCom)
{
    // The digits between "COM" and the colon are the number, so "COM12:Serial1" gives 12. A colon
    // with no digits before it gives 0, while an entry without a colon, even "COM5", gives -1.
    const std::pair<const char*, int> cases[] = {
        {"COM3:Serial0", 3}, {"COM12:Serial1", 12}, {"COM5:Serial2", 5}, {"COM3:ttyUSB0", 3},
        {"COM255:pts/7", 255}, {"COMx:ttyS0", 0}, {"COM:ttyS0", 0}, {"COM5", -1}, {"", -1},
    };
    for (const auto& [entry, number] : cases)
        EXPECT_EQ(PortNumberOfEntry(entry), number) << entry;
}

TEST(PortEntry, TypedCountIsANumberAsAWholeOrZero)
{
    // Anything but blanks around the digits spoils the text: "2 " is 2, "2 3" is 0. Too large a
    // number gives the largest int.
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"  15", 15}, {"2 ", 2}, {"\t7\t", 7}, {" 2x", 0}, {"20 cameras", 0}, {"2 3", 0},
        {"abc", 0}, {"", 0}, {"   ", 0}, {"-3", 0}, {"+3", 0}, {"0x3", 0}, {"99999999999", 2147483647},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(WholeNumber(text), number) << text;
}

TEST(PortEntry, ListedNumbersSkipBlanksAndStopAtTheFirstNonDigit)
{
    // Trailing words do no harm here: "20 cameras" is 20, where WholeNumber gives 0.
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"  15", 15}, {"20 cameras", 20}, {"abc", 0}, {"", 0}, {"-3", 0}, {"99999999999", 2147483647},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(LeadingNumber(text), number) << text;
}

} // namespace
