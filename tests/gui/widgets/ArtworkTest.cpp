/*
 * Checks the embedded images against a table written out by hand, which gives each one's name,
 * size and ink. One test loads each listed image and looks at its most opaque pixel, another
 * compares the names in the table with the embedded ones in both directions, and the last asks for
 * names that don't exist. An image added, renamed or redrawn therefore needs a change in
 * AllImages, and a new total where the count is checked.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <set>
#include <string>
#include <vector>

#include "Layout/Widgets/Artwork.h"
#include "support/gui/WidgetTestSupport.h"

namespace {

// How the most opaque pixel of an image looks: its colour and alpha. Colour
// images and single-colour keys are checked for that colour at full alpha.
struct Ink
{
    unsigned char r, g, b, alpha;
};

struct ImageCase
{
    std::string name;
    int width, height;
    Ink ink;
};

// The normal and hover states share one colour and differ in opacity alone: 178 of 255 is about 70
// percent and 204 is 80 percent.
constexpr Ink kToolbarNormal{15, 15, 15, 178};
constexpr Ink kToolbarHover{15, 15, 15, 204};
constexpr Ink kToolbarPressed{36, 36, 37, 255};
constexpr Ink kTitleNormal{120, 120, 122, 255};
constexpr Ink kTitleHover{36, 36, 37, 255};
constexpr Ink kTitlePressed{28, 28, 28, 255};
constexpr Ink kLight{232, 232, 232, 255};
constexpr Ink kDark{36, 36, 37, 255};
// Alpha 0 marks an image whose ink is not checked. It can't clash with a real entry, as a visible
// ink has an alpha above 0.
constexpr Ink kAnyColour{0, 0, 0, 0};

// The total is 12 toolbar buttons in 3 states, 1 logo, 3 title bar buttons in 3 states and 8
// single images: 36 + 1 + 9 + 8 = 54.
std::vector<ImageCase> AllImages()
{
    std::vector<ImageCase> all;
    const struct
    {
        const char* name;
        int width;
    } toolbar[] = {{"rescan", 18},      {"serial", 33},         {"firmware", 23},      {"web", 18},
                   {"high", 43},        {"source-pane", 18},    {"log-pane", 18},      {"osd", 37},
                   {"enter-advanced", 18}, {"exit-advanced", 18}, {"full-view", 18}, {"info", 18}};
    auto add = [&](const std::string& name, int w, int h, Ink ink) { all.push_back({name, w, h, ink}); };
    for (const auto& button : toolbar)
    {
        // The parts join to names such as "toolbar-serial-normal.png", which must match the
        // embedded names exactly. All toolbar images are 18 high.
        add(std::string("toolbar-") + button.name + "-normal.png", button.width, 18, kToolbarNormal);
        add(std::string("toolbar-") + button.name + "-hover.png", button.width, 18, kToolbarHover);
        add(std::string("toolbar-") + button.name + "-pressed.png", button.width, 18, kToolbarPressed);
    }
    add("titlebar-logo.png", 29, 29, kAnyColour);
    const struct
    {
        const char* name;
        int width, height;
    } titlebar[] = {{"minimize", 13, 13}, {"maximize", 17, 17}, {"close", 16, 17}};
    for (const auto& button : titlebar)
    {
        add(std::string("titlebar-") + button.name + "-normal.png", button.width, button.height, kTitleNormal);
        add(std::string("titlebar-") + button.name + "-hover.png", button.width, button.height, kTitleHover);
        add(std::string("titlebar-") + button.name + "-pressed.png", button.width, button.height, kTitlePressed);
    }
    add("keypad-up.png", 35, 21, kLight);
    add("keypad-down.png", 35, 21, kLight);
    add("keypad-left.png", 21, 35, kLight);
    add("keypad-right.png", 22, 35, kLight);
    add("keypad-enter.png", 30, 30, kLight);
    add("keypad-back.png", 44, 13, kLight);
    add("chevron-down.png", 19, 13, kDark);
    add("chevron-up.png", 19, 13, kLight);
    return all;
}

TEST(EmbeddedArtwork, EveryImageDecodesAtItsSizeAndInk)
{
    for (const ImageCase& c : AllImages())
    {
        SCOPED_TRACE(c.name);
        const wxBitmap bitmap = artwork::Load(c.name);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(c.width, c.height));

        const wxImage image = bitmap.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        // The ground around the drawing is transparent.
        EXPECT_EQ(image.GetAlpha(0, 0), 0);
        if (c.ink.alpha == 0)
            continue;
        // The search starts at the corner just found transparent and moves on strictly greater
        // alpha, so the first of several equal pixels wins. The most opaque pixel avoids the
        // softened edges, whose alpha is lower than the ink's.
        int bestX = 0, bestY = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetAlpha(x, y) > image.GetAlpha(bestX, bestY))
                    bestX = x, bestY = y;
        // Cairo keeps colours premultiplied, so a translucent ink comes back off by one.
        EXPECT_NEAR(image.GetAlpha(bestX, bestY), c.ink.alpha, 1);
        // For example, red 15 at alpha 178 is stored as 15 * 178 / 255, about 10, and comes back
        // as 10 * 255 / 178, about 14.
        EXPECT_NEAR(image.GetRed(bestX, bestY), c.ink.r, 1);
        EXPECT_NEAR(image.GetGreen(bestX, bestY), c.ink.g, 1);
        EXPECT_NEAR(image.GetBlue(bestX, bestY), c.ink.b, 1);
    }
}

TEST(EmbeddedArtwork, HoldsExactlyTheListedImages)
{
    std::set<wxString> listed, embedded;
    for (const ImageCase& c : AllImages())
        listed.insert(wxString(c.name));
    for (std::size_t i = 0; i < artwork::Count(); ++i)
        embedded.insert(artwork::NameAt(i));
    // A set swallows duplicates, so its size shows that no name is listed twice. The count at the
    // end does the same for the embedded images.
    EXPECT_EQ(listed.size(), 54u);
    EXPECT_EQ(embedded, listed);
    EXPECT_EQ(artwork::Count(), 54u);
}

TEST(EmbeddedArtwork, AnUnknownNameGivesAnEmptyBitmap)
{
    EXPECT_FALSE(artwork::Load("toolbar-nothing-normal.png").IsOk());
    EXPECT_FALSE(artwork::Load("").IsOk());
}

} // namespace
