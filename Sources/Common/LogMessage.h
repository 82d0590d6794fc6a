#pragma once
// A log text with the kind of line the program says it is. How the line looks
// follows from the kind alone, so no text in it can change that.
#include <wx/string.h>

#include <utility>

enum class LogKind
{
    Plain,
    Sent,     // traffic the program sent
    Received, // traffic the program received
};

class LogMessage
{
public:
    explicit LogMessage(wxString text, LogKind kind = LogKind::Plain) : m_text(std::move(text)), m_kind(kind) {}

    const wxString& Text() const { return m_text; }
    LogKind Kind() const { return m_kind; }

private:
    wxString m_text;
    LogKind m_kind;
};
