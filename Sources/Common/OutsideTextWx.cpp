/*
 * Carries the byte escaping over to wxString. The two functions that take bytes escape before they
 * decode, because FromUTF8 gives an empty string for malformed input and the escaped form is
 * valid. EscapeOutsideWxText works on characters already decoded and starts a new string only once
 * it meets one to escape.
 */
#include "Common/OutsideTextWx.h"

#include <string>

#include "Common/OutsideText.h"

wxString OutsideTextFromBytes(std::string_view bytes)
{
    const std::string shown = EscapeOutsideText(bytes);
    return wxString::FromUTF8(shown.data(), shown.size());
}

wxString OwnTextFromBytes(std::string_view bytes)
{
    const std::string shown = EscapeOwnText(bytes);
    return wxString::FromUTF8(shown.data(), shown.size());
}

wxString EscapeOutsideWxText(const wxString& text)
{
    wxString::const_iterator first = text.begin();
    while (first != text.end() && !IsEscapedInOutsideText(static_cast<char32_t>((*first).GetValue())))
        ++first;
    if (first == text.end())
        return text;
    wxString out(text.begin(), first);
    for (wxString::const_iterator it = first; it != text.end(); ++it)
    {
        const char32_t code = static_cast<char32_t>((*it).GetValue());
        if (!IsEscapedInOutsideText(code))
        {
            out += *it;
            continue;
        }
        std::string escape;
        AppendOutsideEscape(code, &escape);
        // An escape is made of ASCII characters alone, so FromAscii loses nothing.
        out += wxString::FromAscii(escape.c_str());
    }
    return out;
}
