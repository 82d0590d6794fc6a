#pragma once
// The web page of a network camera, made from the address its source came with
// ("192.168.0.20:5961", "[fe80::1]:5961", "cam-3.studio:5961"). The address
// comes from the network, so only a plain host becomes a URL.
#include <wx/string.h>

// The host part of an address: the text inside "[...]", else the whole text
// when it is an IPv6 literal, else the text before the first ":".
wxString HostOfAddress(const wxString& address);

// True for an IPv4 literal (dotted quad), an IPv6 literal or a DNS name
// (letters, digits and hyphens in dot-separated labels of 1 to 63, at most 253
// in all, no label starting or ending with a hyphen, a last label that is not
// all digits).
bool IsWebHost(const wxString& host);

// "http://<host>" ("http://[<host>]" for IPv6) for a valid host; empty otherwise.
wxString WebPageUrl(const wxString& address);
