/*
 * Feeds text to a bounded store of coloured log lines and reads it back. Append splits its text at
 * line feeds and returns how many old lines that call pushed out, while Dropped keeps the running
 * total. Index 0 is the oldest line still held, so indexes shift when a full store takes another
 * line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ColourLogLines.h"

namespace {

std::vector<std::string> Texts(const ColourLogLines& lines)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < lines.Count(); ++i)
        texts.push_back(lines.At(i).text);
    return texts;
}

struct SplitCase
{
    const char* text;
    std::vector<std::string> lines;
};

class ColourLogLinesSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(ColourLogLinesSplit, EachLineFeedEndsALineAndTheLastAddsNone)
{
    ColourLogLines lines(10);
    // No case gives more than three lines, so the bound of 10 pushes nothing out and the return
    // value stays 0.
    EXPECT_EQ(lines.Append(GetParam().text, kLogTrafficCyan), 0u);
    EXPECT_EQ(Texts(lines), GetParam().lines);
    for (size_t i = 0; i < lines.Count(); ++i)
        EXPECT_EQ(lines.At(i).colour, kLogTrafficCyan);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourLogLinesSplit,
                         testing::Values(SplitCase{"[26-03-07 09:05:04] TX: 81 01 \n", {"[26-03-07 09:05:04] TX: 81 01 "}},
                                         SplitCase{"no line feed", {"no line feed"}},
                                         SplitCase{"a\nb\n", {"a", "b"}},
                                         SplitCase{"a\n\nb", {"a", "", "b"}},
                                         SplitCase{"\n", {""}},
                                         SplitCase{"", {""}}));

TEST(ColourLogLines, KeepsTheNewestUpToItsBoundAndCountsWhatWent)
{
    ColourLogLines lines(5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(lines.Append("line " + std::to_string(i), kLogPlainWhite), 0u);
    EXPECT_EQ(lines.Count(), 5000u);
    EXPECT_EQ(lines.Dropped(), 0u);

    EXPECT_EQ(lines.Append("line 5000", kLogAlertRed), 1u);
    // Two lines in one call on a full store push out two. The return value counts this call alone;
    // Dropped adds it to the earlier one, 1 + 2 = 3.
    EXPECT_EQ(lines.Append("line 5001\nline 5002\n", kLogAlertRed), 2u);
    EXPECT_EQ(lines.Count(), 5000u);
    EXPECT_EQ(lines.Dropped(), 3u);
    EXPECT_EQ(lines.At(0).text, "line 3");
    EXPECT_EQ(lines.At(4999).text, "line 5002");
    EXPECT_EQ(lines.At(4999).colour, kLogAlertRed);
    EXPECT_EQ(lines.At(4996).colour, kLogPlainWhite);
}

TEST(ColourLogLines, TextGivesTheLinesAskedForEachWithItsLineFeed)
{
    ColourLogLines lines(3);
    for (const char* text : {"one", "two", "three", "four"})
        lines.Append(text, kLogPlainWhite);
    EXPECT_EQ(lines.Text(), "two\nthree\nfour\n");
    EXPECT_EQ(lines.Text(1, 1), "three\n");
    EXPECT_EQ(lines.Text(1, 9), "three\nfour\n");
    // The second argument is the last index, inclusive, and not a count: a count of 1 from index 2
    // would give "four".
    EXPECT_EQ(lines.Text(2, 1), "");
    EXPECT_EQ(lines.Text(5, 7), "");
    EXPECT_EQ(ColourLogLines(3).Text(), "");
}

} // namespace
