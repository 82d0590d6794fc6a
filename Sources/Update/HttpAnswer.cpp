/*
 * Judges a web server's raw answer without parsing it in full: the status comes from fixed
 * offsets, the Location value from a walk over the header lines. Pieces meant for the log pass
 * through one helper that cuts and escapes them.
 */
#include "Update/HttpAnswer.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "Update/PrintableBytes.h"

namespace {
// from must not lie beyond the end of bytes, or the subtraction below would wrap.
wxString Logged(const std::string& bytes, std::size_t from, std::size_t to)
{
    to = std::min(to, from + HttpAnswer::kMaxLogged);
    return PrintableBytes(reinterpret_cast<const unsigned char*>(bytes.data()) + from, to - from);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the status code's three digits stand in "HTTP/1.x 200".
constexpr std::size_t kCodeAt = 9;
constexpr std::size_t kCodeEnd = kCodeAt + 3;
}

int HttpAnswer::Status() const
{
    // "HTTP/1.x", one space, three digits, then the reason or the line's end:
    // a number further on (a header, the body) is no status.
    if (m_bytes.size() < kCodeEnd || m_bytes.compare(0, 7, "HTTP/1.") != 0 || !IsDigit(m_bytes[7]) ||
        m_bytes[8] != ' ')
        return 0;
    int status = 0;
    for (std::size_t i = kCodeAt; i < kCodeEnd; ++i)
    {
        if (!IsDigit(m_bytes[i]))
            return 0;
        status = status * 10 + (m_bytes[i] - '0');
    }
    // Rejects a fourth digit: "HTTP/1.1 2000" gives 0, while an answer that ends right after "200"
    // gives 200.
    const bool lineGoesOn = m_bytes.size() > kCodeEnd;
    if (lineGoesOn && m_bytes[kCodeEnd] != ' ' && m_bytes[kCodeEnd] != '\r' && m_bytes[kCodeEnd] != '\n')
        return 0;
    return status;
}

wxString HttpAnswer::FirstLine() const
{
    // Without a line break the search gives npos, which the minimum turns into the full size.
    return Logged(m_bytes, 0, std::min(m_bytes.find_first_of("\r\n"), m_bytes.size()));
}

wxString HttpAnswer::Location() const
{
    static const std::string name = "location:";
    // Header lines run from the status line to the first empty line.
    std::size_t start = m_bytes.find('\n');
    // ++start steps over the line feed; when the last line has none, start is the full size by
    // then and the loop ends.
    while (start != std::string::npos && ++start < m_bytes.size())
    {
        std::size_t end = std::min(m_bytes.find('\n', start), m_bytes.size());
        std::size_t lineEnd = end;
        if (lineEnd > start && m_bytes[lineEnd - 1] == '\r')
            --lineEnd;
        if (lineEnd == start)
            break;
        const bool isLocation =
            lineEnd - start >= name.size() &&
            std::equal(name.begin(), name.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        if (isLocation)
        {
            // For "Location: /a" starting at 20, value moves from 29 to 30 and lineEnd is 32,
            // which leaves "/a".
            std::size_t value = start + name.size();
            while (value < lineEnd && (m_bytes[value] == ' ' || m_bytes[value] == '\t'))
                ++value;
            while (lineEnd > value && (m_bytes[lineEnd - 1] == ' ' || m_bytes[lineEnd - 1] == '\t'))
                --lineEnd;
            return Logged(m_bytes, value, lineEnd);
        }
        start = end;
    }
    return wxString();
}
