#pragma once
// The colour log's lines as the program keeps them, apart from any window:
// the newest last, at most a fixed number, each with its colour.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Common/LogRgb.h"

class ColourLogLines
{
public:
    struct Line
    {
        std::string text; // UTF-8, without its line feed
        LogRgb colour;
    };

    explicit ColourLogLines(size_t maxLines);

    // Adds each line of the UTF-8 text in the colour (a line feed ends a line;
    // one at the very end adds no empty line). Once more lines are held than
    // the bound, the oldest go. Returns how many went.
    size_t Append(const std::string& text, LogRgb colour);

    size_t Count() const { return m_lines.size(); }
    // 0 is the oldest line held.
    const Line& At(size_t index) const { return m_lines[index]; }
    // How many lines have gone since the start: the number of the line at
    // index i is Dropped() + i for as long as it is held.
    uint64_t Dropped() const { return m_dropped; }

    // The lines first to last (indices, both included), each followed by a
    // line feed; empty when first is past last or past the end.
    std::string Text(size_t first, size_t last) const;
    std::string Text() const;

private:
    size_t m_maxLines;
    std::deque<Line> m_lines;
    uint64_t m_dropped = 0;
};
