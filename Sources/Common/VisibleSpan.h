#pragma once
// The part of a line that a view reaches, found from the widths of its
// characters alone: drawing only that part costs the same however long the
// line is past it. No window code.
#include <cstddef>
#include <functional>
#include <string_view>

struct VisibleSpan
{
    size_t begin = 0; // byte offsets into the line
    size_t end = 0;
    int x = 0; // where the character at begin starts, the line starting at 0
};

// Each character's width in pixels, taken as at least 1.
using CharWidths = std::function<int(char32_t)>;

// The characters of the UTF-8 line, laid out from 0, that reach into
// [left, left + width).
VisibleSpan FindVisibleSpan(std::string_view utf8, int left, int width, const CharWidths& widthOf);

// The whole line's width in the same widths.
int LineWidth(std::string_view utf8, const CharWidths& widthOf);
