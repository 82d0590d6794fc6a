/*
 * Keeps a bounded queue of coloured lines. Append splits the text, then trims from the front and
 * adds the number removed to m_dropped. That sum keeps a line's overall number steady while its
 * index shifts.
 */
#include "Common/ColourLogLines.h"

ColourLogLines::ColourLogLines(size_t maxLines) : m_maxLines(maxLines) {}

size_t ColourLogLines::Append(const std::string& text, LogRgb colour)
{
    // "a\nb\n" gives a and b: after the last line feed start equals the size and the loop ends.
    for (size_t start = 0; start < text.size();)
    {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        m_lines.push_back({text.substr(start, stop - start), colour});
        start = stop + 1;
    }
    if (text.empty())
        m_lines.push_back({std::string(), colour});
    size_t gone = 0;
    while (m_lines.size() > m_maxLines)
    {
        m_lines.pop_front();
        ++gone;
    }
    m_dropped += gone;
    return gone;
}

std::string ColourLogLines::Text(size_t first, size_t last) const
{
    std::string text;
    for (size_t i = first; i <= last && i < m_lines.size(); ++i)
        text += m_lines[i].text + '\n';
    return text;
}

std::string ColourLogLines::Text() const
{
    // Without the empty check, size() - 1 would wrap round to the largest size_t.
    return m_lines.empty() ? std::string() : Text(0, m_lines.size() - 1);
}
