/*
 * Checks the two steps that make a message a coloured log line: FormatLogLine puts the time stamp
 * before it and a line feed after it, and ClassifyLogLine picks a colour by searching the text for
 * two marks given by the caller.
 */
#include <gtest/gtest.h>

#include "Common/LogLine.h"

TEST(LogLine, FormatsTwoDigitDateAndTimeThenTextAndLineFeed)
{
    // Month, hour, minute and second are all below ten, so a missing leading zero would show.
    const wxDateTime when(7, wxDateTime::Mar, 2026, 9, 5, 4);
    EXPECT_EQ(FormatLogLine("TX: 81 01 ", when), "[26-03-07 09:05:04] TX: 81 01 \n");
}

struct ColourCase
{
    const char* text;
    LogRgb expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the text in a failure instead of
// the bytes of the struct.
void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ColourLogColours : public testing::TestWithParam<ColourCase>
{
};

// The RX mark wins wherever it stands: "TX: then RX: in one" is red although TX comes first. The
// search minds case, so "tx: rx:" stays white.
TEST_P(ColourLogColours, PicksRxFirstThenTx)
{
    EXPECT_EQ(ClassifyLogLine(GetParam().text, "RX:", "TX:"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourLogColours,
                         testing::Values(ColourCase{"[0] TX: 01 00 ", kLogTrafficCyan},
                                         ColourCase{"[1] RX: 90 41 ff ", kLogAlertRed},
                                         ColourCase{"TX: then RX: in one", kLogAlertRed},
                                         ColourCase{"RX: then TX: in one", kLogAlertRed},
                                         ColourCase{"Send error: -1", kLogPlainWhite},
                                         ColourCase{"tx: rx: lower case", kLogPlainWhite}));

class UpdateLogColours : public testing::TestWithParam<ColourCase>
{
};

TEST_P(UpdateLogColours, PicksErrOverTx)
{
    EXPECT_EQ(ClassifyLogLine(GetParam().text, "ERR", "TX"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateLogColours,
                         testing::Values(ColourCase{"TX block 3", kLogTrafficCyan},
                                         ColourCase{"ERR: Login failed.", kLogAlertRed},
                                         ColourCase{"ERR while TX", kLogAlertRed},
                                         ColourCase{"RS232C selected.", kLogPlainWhite}));
