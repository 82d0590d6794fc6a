/*
 * Works one byte at a time, so each byte of a UTF-8 letter gets its own escape.
 */
#include "Update/PrintableBytes.h"

wxString PrintableBytes(const unsigned char* data, std::size_t size)
{
    wxString text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char c = data[i];
        switch (c)
        {
        // Doubled, so a backslash and an n sent by the peer never look like LF.
        case '\\': text += "\\\\"; break;
        case '\r': text += "\\r"; break;
        case '\n': text += "\\n"; break;
        case '\t': text += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7F)
                text += wxUniChar(c);
            else
                text += wxString::Format("\\x%02x", c);
        }
    }
    return text;
}
