/*
 * Reads decimal numbers out of texts: each public function checks its input and picks a start
 * position, then one shared digit scanner does the rest.
 */
#include "Platform/SerialPorts/PortEntry.h"

#include <climits>

namespace {
int DigitsFrom(const wxString& text, size_t at)
{
    long long value = 0;
    // Tested after every digit, so value never exceeds INT_MAX before the next multiplication and
    // long long cannot overflow.
    for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at)
        if ((value = value * 10 + (text[at] - '0')) > INT_MAX)
            return INT_MAX;
    return static_cast<int>(value);
}
}

int PortNumberOfEntry(const wxString& entry)
{
    if (!entry.Contains(":"))
        return -1;
    // Index 3 is just past "COM": "COM12:ttyS0" gives 12.
    return DigitsFrom(entry, 3);
}

int LeadingNumber(const wxString& text)
{
    size_t at = 0;
    while (at < text.length() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return DigitsFrom(text, at);
}

int WholeNumber(const wxString& text)
{
    const wxString number = wxString(text).Trim(true).Trim(false);
    if (number.empty() || number.find_first_not_of("0123456789") != wxString::npos)
        return 0;
    return DigitsFrom(number, 0);
}
