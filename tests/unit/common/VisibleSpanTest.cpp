// The part of a long line that the colour log lays out: what reaches into
// the view, however long the line is past it.
#include <gtest/gtest.h>

#include <string>

#include "Common/VisibleSpan.h"

namespace {

int SevenWide(char32_t)
{
    return 7;
}

struct SpanCase
{
    const char* what;
    int left;
    size_t begin, end;
    int x;
};

void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << c.what;
}

class VisibleSpanOfALongLine : public testing::TestWithParam<SpanCase>
{
};

TEST_P(VisibleSpanOfALongLine, CoversTheViewAndNoMore)
{
    const std::string line(100000, 'x');
    const SpanCase& c = GetParam();
    const VisibleSpan span = FindVisibleSpan(line, c.left, 700, SevenWide);
    EXPECT_EQ(span.begin, c.begin);
    EXPECT_EQ(span.end, c.end);
    EXPECT_EQ(span.x, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VisibleSpanOfALongLine,
    testing::Values(SpanCase{"at its start, the margin before it", -3, 0, 100, 0},
                    SpanCase{"scrolled to a character's edge", 70000, 10000, 10100, 70000},
                    SpanCase{"scrolled into a character", 70003, 10000, 10101, 70000},
                    SpanCase{"its end in view", 699900, 99985, 100000, 699895},
                    SpanCase{"scrolled past its end", 800000, 100000, 100000, 700000}),
    [](const testing::TestParamInfo<SpanCase>& info) { return "Case" + std::to_string(info.index); });

// Characters of several bytes are taken whole, and those of no width still
// count a pixel each, so no run of them makes the part laid out grow.
TEST(VisibleSpan, TakesWholeCharactersAndBoundsWidthlessOnes)
{
    std::string line;
    for (int i = 0; i < 1000; ++i)
        line += "\xc3\xa9";
    const VisibleSpan span = FindVisibleSpan(line, 14, 21, SevenWide);
    EXPECT_EQ(span.begin, 4u);
    EXPECT_EQ(span.end, 10u);
    EXPECT_EQ(span.x, 14);
    EXPECT_EQ(LineWidth(line, SevenWide), 7000);

    const std::string marks(30000, '\x01');
    const VisibleSpan narrow = FindVisibleSpan(marks, 0, 700, [](char32_t) { return 0; });
    EXPECT_EQ(narrow.end - narrow.begin, 700u);
}

} // namespace
