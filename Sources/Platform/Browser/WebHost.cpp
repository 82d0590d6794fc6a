/*
 * Turns the address a source came with into the URL of its page in two steps: HostOfAddress cuts
 * the host out without judging it, then IsWebHost decides whether it may stand in a URL.
 */
#include "Platform/Browser/WebHost.h"

#include <arpa/inet.h>

namespace {
bool IsIpv4(const wxString& host)
{
    in_addr out;
    return inet_pton(AF_INET, host.utf8_str(), &out) == 1;
}

bool IsIpv6(const wxString& host)
{
    in6_addr out;
    return inet_pton(AF_INET6, host.utf8_str(), &out) == 1;
}

bool IsLabelChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool IsDnsName(const wxString& host)
{
    if (host.empty() || host.length() > 253)
        return false;
    size_t start = 0;
    // Set anew for each label, so after the loop it speaks of the last one: "12.cam" passes,
    // "cam.12" does not.
    bool lastAllDigits = false;
    // With "<=" a trailing dot yields one more, empty label, so "cam." is refused.
    while (start <= host.length())
    {
        size_t end = host.find('.', start);
        if (end == wxString::npos)
            end = host.length();
        const size_t length = end - start;
        if (length < 1 || length > 63 || host[start] == '-' || host[end - 1] == '-')
            return false;
        lastAllDigits = true;
        for (size_t i = start; i < end; ++i)
        {
            if (!IsLabelChar(host[i]))
                return false;
            if (host[i] < '0' || host[i] > '9')
                lastAllDigits = false;
        }
        start = end + 1;
    }
    return !lastAllDigits;
}
}

wxString HostOfAddress(const wxString& address)
{
    if (address.StartsWith("["))
    {
        const size_t close = address.find(']');
        return close == wxString::npos ? wxString() : address.Mid(1, close - 1);
    }
    // Must come before the cut at the first colon, which would turn "fe80::1" into "fe80", a valid
    // DNS name.
    if (IsIpv6(address))
        return address;
    return address.BeforeFirst(':');
}

bool IsWebHost(const wxString& host)
{
    return IsIpv4(host) || IsIpv6(host) || IsDnsName(host);
}

wxString WebPageUrl(const wxString& address)
{
    const wxString host = HostOfAddress(address);
    if (!IsWebHost(host))
        return wxString();
    return IsIpv6(host) ? "http://[" + host + "]" : "http://" + host;
}
