/*
 * Adds up character widths along a UTF-8 line to find the bytes a view reaches, or the width of
 * the whole line. Both go through Measure, so their figures agree. Measure returns at least one
 * byte and one pixel, so the loops move on even at a bad byte or a zero width.
 */
#include "Common/VisibleSpan.h"

#include <algorithm>

#include "Common/OutsideText.h"

namespace {
// The character at utf8[at] (a byte that is no UTF-8 counts as one): its
// length in bytes, and its width in *advance.
size_t Measure(std::string_view utf8, size_t at, const CharWidths& widthOf, int* advance)
{
    // Utf8Sequence leaves code alone when it fails, so a bad byte is measured as U+FFFD.
    char32_t code = 0xFFFD;
    const size_t length = std::max<size_t>(1, Utf8Sequence(utf8, at, &code));
    *advance = std::max(1, widthOf(code));
    return length;
}
} // namespace

VisibleSpan FindVisibleSpan(std::string_view utf8, int left, int width, const CharWidths& widthOf)
{
    VisibleSpan span;
    size_t at = 0;
    while (at < utf8.size())
    {
        int advance = 0;
        const size_t length = Measure(utf8, at, widthOf, &advance);
        // A character that crosses left is kept. With widths of 10, left 15 and width 20, begin is
        // at the second character with x 10, and end falls after the fourth.
        if (span.x + advance > left)
            break;
        at += length;
        span.x += advance;
    }
    span.begin = at;
    for (int x = span.x; at < utf8.size() && x < left + width;)
    {
        int advance = 0;
        at += Measure(utf8, at, widthOf, &advance);
        x += advance;
    }
    span.end = at;
    return span;
}

int LineWidth(std::string_view utf8, const CharWidths& widthOf)
{
    int width = 0;
    for (size_t at = 0; at < utf8.size();)
    {
        int advance = 0;
        at += Measure(utf8, at, widthOf, &advance);
        width += advance;
    }
    return width;
}
