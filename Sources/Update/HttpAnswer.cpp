#include "Update/HttpAnswer.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "Update/PrintableBytes.h"

namespace {
wxString Logged(const std::string& bytes, std::size_t from, std::size_t to)
{
    to = std::min(to, from + HttpAnswer::kMaxLogged);
    return PrintableBytes(reinterpret_cast<const unsigned char*>(bytes.data()) + from, to - from);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

int HttpAnswer::Status() const
{
    if (m_bytes.compare(0, 5, "HTTP/") != 0)
        return 0;
    const std::size_t blank = m_bytes.find(' ');
    if (blank == std::string::npos || m_bytes.size() < blank + 4)
        return 0;
    int code = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i)
    {
        if (!IsDigit(m_bytes[i]))
            return 0;
        code = code * 10 + (m_bytes[i] - '0');
    }
    // "HTTP/1.0 2000" is no status line.
    if (m_bytes.size() > blank + 4 && IsDigit(m_bytes[blank + 4]))
        return 0;
    return code;
}

wxString HttpAnswer::FirstLine() const
{
    return Logged(m_bytes, 0, std::min(m_bytes.find_first_of("\r\n"), m_bytes.size()));
}

wxString HttpAnswer::Location() const
{
    static const std::string name = "location:";
    // Header lines run from the status line to the first empty line.
    std::size_t start = m_bytes.find('\n');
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
