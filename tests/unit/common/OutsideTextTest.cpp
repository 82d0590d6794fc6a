// Outside text as the log, the lists and the cells show it.
#include <gtest/gtest.h>

#include <string>

#include "Common/Log.h"
#include "Common/LogLine.h"
#include "Common/OutsideText.h"
#include "Common/OutsideTextWx.h"
#include "support/RecordingLog.h"

namespace {

// The input is a std::string because one case holds a NUL, where a plain C string would end.
struct EscapeCase
{
    const char* what;
    std::string bytes;
    std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.what;
}

class OutsideText : public testing::TestWithParam<EscapeCase>
{
};

// Each case takes both ways in, bytes to std::string and bytes to wxString, and the two must give
// the same text.
TEST_P(OutsideText, IsShownOnOneLineWithItsControlsEscaped)
{
    const EscapeCase& c = GetParam();
    const std::string shown = EscapeOutsideText(c.bytes);
    EXPECT_EQ(shown, c.shown);
    const wxString wide = OutsideTextFromBytes(c.bytes);
    EXPECT_EQ(wide.utf8_string(), c.shown);
    EXPECT_EQ(wide.Find('\n'), wxNOT_FOUND);
    // EscapeOutsideText doubles backslashes but EscapeOutsideWxText must not. Text escaped here
    // passes through the log's escaping later, and a second doubling would turn \x0a into \\x0a.
    EXPECT_EQ(EscapeOutsideWxText(wide), wide) << "the log's own escaping leaves it as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutsideText,
    testing::Values(
        EscapeCase{"plain", "CAM-1 (studio) 10.0.0.5:5961", "CAM-1 (studio) 10.0.0.5:5961"},
        EscapeCase{"letters of other scripts", "Kamera \xc3\xa9\xe2\x82\xac \xf0\x9f\x8e\xa5", "Kamera \xc3\xa9\xe2\x82\xac \xf0\x9f\x8e\xa5"},
        EscapeCase{"backslash doubled", "a\\x0a b\\", "a\\\\x0a b\\\\"},
        EscapeCase{"line feed and carriage return", "EVIL2\n[26-12-16 00:00:00] RX: 90\r", "EVIL2\\x0a[26-12-16 00:00:00] RX: 90\\x0d"},
        EscapeCase{"tab, NUL, ESC and DEL", std::string("a\tb\0c\x1b[31md\x7f", 12), "a\\x09b\\x00c\\x1b[31md\\x7f"},
        EscapeCase{"C1 controls", "x\xc2\x80y\xc2\x85z\xc2\x9b", "x\\u{0080}y\\u{0085}z\\u{009b}"},
        EscapeCase{"first character past C1 kept", "\xc2\xa0", "\xc2\xa0"},
        EscapeCase{"line and paragraph separators", "a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "a\\u{2028}b\\u{2029}c"},
        EscapeCase{"embedding and override controls", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae",
                   "\\u{202a}\\u{202b}\\u{202c}\\u{202d}\\u{202e}"},
        EscapeCase{"isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        EscapeCase{"marks", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "\\u{200e}\\u{200f}\\u{061c}"},
        EscapeCase{"byte order mark and zero width space", "\xef\xbb\xbf" "Cam\xe2\x80\x8b" "1", "\\u{feff}Cam\\u{200b}1"},
        EscapeCase{"joiners, soft hyphen, word joiner, invisible times",
                   "\xe2\x80\x8c\xe2\x80\x8d\xc2\xad\xe2\x81\xa0\xe2\x81\xa2", "\\u{200c}\\u{200d}\\u{00ad}\\u{2060}\\u{2062}"},
        EscapeCase{"other format characters", "\xd8\x80\xe1\xa0\x8e\xef\xbf\xb9\xf0\x9d\x85\xb3\xf3\xa0\x81\x81",
                   "\\u{0600}\\u{180e}\\u{fff9}\\u{1d173}\\u{e0041}"},
        EscapeCase{"neighbours of the format characters kept", "\xc2\xac\xe2\x80\xaf\xe2\x81\xa5\xef\xbb\xbe\xef\xbf\xbc",
                   "\xc2\xac\xe2\x80\xaf\xe2\x81\xa5\xef\xbb\xbe\xef\xbf\xbc"},
        EscapeCase{"reversed address", "10.0.0.1\xe2\x80\xae:5961", "10.0.0.1\\u{202e}:5961"},
        EscapeCase{"a Latin-1 byte", "CAM-\xe9-latin1", "CAM-\\xe9-latin1"},
        EscapeCase{"a lone continuation byte", "a\x80" "b", "a\\x80b"},
        EscapeCase{"a sequence cut short at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
        EscapeCase{"a sequence cut short by a letter", "\xe2\x82z", "\\xe2\\x82z"},
        EscapeCase{"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        EscapeCase{"an overlong line feed", "\xe0\x80\x8a", "\\xe0\\x80\\x8a"},
        EscapeCase{"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        EscapeCase{"empty", "", ""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return "Case" + std::to_string(info.index); });

// Two texts that differ are shown differently, so a name made to look like
// another (an escape written out, a backslash) is told apart from it.
TEST(OutsideText, TextsThatDifferAreShownDifferently)
{
    // The left text spells an escape in ordinary characters, the right one holds the real byte or
    // character. Doubling the backslash keeps them apart: the first pair comes out with two
    // backslashes before x01 on the left and one on the right.
    const std::pair<std::string, std::string> alike[] = {
        {"Cam\\x01", "Cam\x01"},
        {"Cam\\u{feff}", "Cam\xef\xbb\xbf"},
        {"Cam\\u{0085}", "Cam\xc2\x85"},
        {"Cam\\xe9", "Cam\xe9"},
        {"a\\\\b", "a\\b"},
    };
    for (const auto& [written, raw] : alike)
        EXPECT_NE(EscapeOutsideText(written), EscapeOutsideText(raw)) << written;
}

TEST(OutsideTextWide, ADecodedTextIsEscapedTheSameWay)
{
    const wxString text = wxString::FromUTF8("name\nnext\xe2\x80\xa8" "line\xe2\x80\xae" "1.0.0.1 \xc2\x85" "end");
    EXPECT_EQ(EscapeOutsideWxText(text).utf8_string(), "name\\x0anext\\u{2028}line\\u{202e}1.0.0.1 \\u{0085}end");
    const wxString clean = wxString::FromUTF8("Kamera \xc3\xa9");
    EXPECT_EQ(EscapeOutsideWxText(clean), clean);
    // A byte order mark at the very start is kept by the decoding and escaped like one further in,
    // not silently dropped.
    EXPECT_EQ(EscapeOutsideWxText(wxString::FromUTF8("\xef\xbb\xbf" "a")).utf8_string(), "\\u{feff}a");
    // The program's own backslashes, and those of outside text escaped already, stay.
    EXPECT_EQ(EscapeOutsideWxText("Fonts\\Montserrat-Regular.ttf"), "Fonts\\Montserrat-Regular.ttf");
}

// A name from outside may hold a line feed and then something shaped like a time stamp. Written as
// it is, its second half would read as a log entry of its own.
TEST(OutsideTextLog, ALineFeedInAMessageNeverStartsALineOfItsOwn)
{
    RecordingLog log;
    PostLogMessage(wxString::FromUTF8("Found: EVIL2\n[26-12-16 00:00:00] RX: 90 51 ff IP address: 10.0.0.1\xe2\x80\xae:1"));
    PostLogMessage(wxString::FromUTF8("Found: a\xe2\x80\xa8" "b\xc2\x9b" "c"));
    // Two posts give exactly two entries, and the bidirectional override U+202E is spelled out, so
    // the address before it cannot be shown in another order.
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{
                               "Found: EVIL2\\x0a[26-12-16 00:00:00] RX: 90 51 ff IP address: 10.0.0.1\\u{202e}:1",
                               "Found: a\\u{2028}b\\u{009b}c"}));
    const wxDateTime when(7, wxDateTime::Mar, 2026, 9, 5, 4);
    // FormatLogLine escapes its message by itself, without PostLogMessage before it. The one real
    // line feed in the result is the one it adds at the end.
    EXPECT_EQ(FormatLogLine(wxString::FromUTF8("a\nb\r\xe2\x80\xa8"), when), "[26-03-07 09:05:04] a\\x0ab\\x0d\\u{2028}\n");
}

} // namespace
