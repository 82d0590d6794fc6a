#include "Common/OutsideText.h"

namespace {
const char kHex[] = "0123456789abcdef";

// The length of the UTF-8 sequence at text[at] (its code point in *code), or 0
// when none starts there: overlong forms, surrogates and values past U+10FFFF
// are no UTF-8.
size_t Utf8Sequence(std::string_view text, size_t at, char32_t* code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80)
        length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000;
    if (length == 0 || at + length > text.size())
        return 0;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

void AppendHexByte(unsigned char c, std::string* out)
{
    *out += "\\x";
    *out += kHex[c >> 4];
    *out += kHex[c & 15];
}
}

bool IsEscapedInOutsideText(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AppendOutsideEscape(char32_t code, std::string* out)
{
    if (code < 0x80)
    {
        AppendHexByte(static_cast<unsigned char>(code), out);
        return;
    }
    std::string digits;
    for (; code != 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), kHex[code & 15]);
    *out += "\\u{" + digits + "}";
}

size_t AppendOutsideChar(std::string_view text, size_t at, std::string* out)
{
    char32_t code = 0;
    const size_t length = Utf8Sequence(text, at, &code);
    if (length == 0)
        AppendHexByte(static_cast<unsigned char>(text[at]), out);
    else if (IsEscapedInOutsideText(code))
        AppendOutsideEscape(code, out);
    else
        out->append(text.substr(at, length));
    return at + (length == 0 ? 1 : length);
}

std::string EscapeOutsideText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();)
        at = AppendOutsideChar(bytes, at, &out);
    return out;
}
