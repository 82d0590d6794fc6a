#pragma once
// What the loader's web server wrote back on one connection, read as far as
// the client judges it: the status line and where a redirect points. Only a
// 2xx status says the request was taken.
#include <cstddef>
#include <string>

#include <wx/string.h>

class HttpAnswer
{
public:
    // Logged pieces of the answer are cut to this many bytes.
    static constexpr std::size_t kMaxLogged = 256;

    explicit HttpAnswer(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool IsEmpty() const { return m_bytes.empty(); }
    // The code of the status line the answer begins with ("HTTP/1.x", one
    // space, three digits, then a space or the line's end); 0 when the answer
    // begins otherwise, so is not HTTP.
    int Status() const;
    bool IsSuccess() const { return Status() / 100 == 2; }
    bool Contains(const char* text) const { return m_bytes.find(text) != std::string::npos; }
    // The first line, escaped for a log line.
    wxString FirstLine() const;
    // The value of the Location header, escaped; empty when there is none.
    wxString Location() const;

private:
    std::string m_bytes;
};
