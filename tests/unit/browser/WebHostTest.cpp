// The web page of a network camera: which addresses become a URL.
#include <gtest/gtest.h>

#include "Platform/Browser/WebHost.h"

namespace {

struct Case
{
    const char* address;
    const char* url; // empty: refused
};

// An empty fixture is enough, as each case carries all its data and nothing is set up or shared.
class WebPageUrlTest : public testing::TestWithParam<Case>
{
};

TEST_P(WebPageUrlTest, MakesTheUrlOnlyForAPlainHost)
{
    EXPECT_EQ(WebPageUrl(GetParam().address), wxString(GetParam().url)) << GetParam().address;
}

// A port is dropped from the URL, and an IPv6 address gets brackets whether it came with them or
// not. The colons of a bare ::1 are not taken for a port.
INSTANTIATE_TEST_SUITE_P(Addresses, WebPageUrlTest,
    testing::Values(
        Case{"192.168.0.20:5961", "http://192.168.0.20"},
        Case{"10.0.0.7", "http://10.0.0.7"},
        Case{"cam-3.studio:5961", "http://cam-3.studio"},
        Case{"CAMERA1:5961", "http://CAMERA1"},
        Case{"[fe80::1]:5961", "http://[fe80::1]"},
        Case{"::1", "http://[::1]"},
        Case{"2001:db8::20", "http://[2001:db8::20]"},
        Case{"a;reboot:5961", ""},
        Case{"$(reboot):5961", ""},
        Case{"`id`:80", ""},
        Case{"cam|sh:80", ""},
        Case{"two words:80", ""},
        Case{"-e:80", ""},
        Case{"cam-.studio:80", ""},
        Case{"a..b:80", ""},
        Case{".cam:80", ""},
        Case{"1.2.3:80", ""},
        Case{"999.1.1.1:80", ""},
        Case{"[fe80::1:80", ""},
        Case{"[cam;x]:80", ""},
        Case{":5961", ""},
        Case{"", ""}));

TEST(WebHost, DnsNameLimits)
{
    const wxString label63(63, 'a');
    EXPECT_TRUE(IsWebHost(label63 + ".example"));
    EXPECT_FALSE(IsWebHost(wxString(64, 'a') + ".example"));
    wxString name253;
    // Each pass adds a 63-letter label and its dot, 64 characters. Three passes reach 192, a
    // fourth would make 256, so the last label gets 61 letters.
    while (name253.length() + 64 <= 253)
        name253 += label63 + ".";
    name253 += wxString(253 - name253.length(), 'b');
    ASSERT_EQ(name253.length(), 253u);
    EXPECT_TRUE(IsWebHost(name253));
    // The last label is now 62 letters, still within the label limit, so only the total of 254 can
    // refuse the name.
    EXPECT_FALSE(IsWebHost(name253 + "b"));
}

TEST(WebHost, HostIsTheTextBeforeTheColon)
{
    EXPECT_EQ(HostOfAddress("192.168.0.20:5961"), "192.168.0.20");
    EXPECT_EQ(HostOfAddress("camhost"), "camhost");
    // The brackets go too, which is why the URL cases above must show them put back.
    EXPECT_EQ(HostOfAddress("[::1]:5961"), "::1");
}

} // namespace
