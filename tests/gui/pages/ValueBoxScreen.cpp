/*
 * Proves that a text box's content is visible by comparing screen pixels with and without the
 * text. ShowsWhole reads the empty box first and then the filled one; the columns that differ are
 * the ink, whose position gives the free margins and whose width is held against the same text
 * drawn alone in memory. Both screen reads go through Drawn, which waits for a steady picture and
 * hands back an invalid image on timeout. ExpectWidestTextsShowWhole runs this on each slider
 * row's widest text, scrolling the box into view first because a box scrolled away has no pixels
 * on screen.
 */
#include "ValueBoxScreen.h"

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "Settings/SettingRow.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace std::chrono_literals;

namespace valuebox {
namespace
{
// Clear columns wanted between the text and the box's right edge.
constexpr int kClear = 2;
// A pixel the text changed: well past anti-aliasing noise, short of full ink.
constexpr int kInk = 120;

// The three channel differences added up: 0 for equal pixels, 765 between black and white.
int Difference(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by)
{
    return std::abs(a.GetRed(ax, ay) - b.GetRed(bx, by)) + std::abs(a.GetGreen(ax, ay) - b.GetGreen(bx, by)) +
           std::abs(a.GetBlue(ax, ay) - b.GetBlue(bx, by));
}

// What the X server shows of the window now.
wxImage ScreenOf(wxWindow* window)
{
    const wxRect r = window->GetScreenRect();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (pixbuf == nullptr)
        return wxImage();
    wxImage image(r.width, r.height);
    // Rows may be padded and pixels may carry an alpha byte, so the step sizes come from the
    // pixbuf and not from the width.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
        {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// An invalid image equals nothing, not even another invalid one, so the first read in Drawn cannot
// count as agreeing.
bool Same(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Every pixel but the outermost ring one colour: nothing drawn in the box.
bool Plain(const wxImage& image)
{
    for (int y = 1; y + 1 < image.GetHeight(); ++y)
        for (int x = 1; x + 1 < image.GetWidth(); ++x)
            if (Difference(image, x, y, image, 1, 1) != 0)
                return false;
    return true;
}

// The window once GTK has drawn it: reads until three reads 25 ms apart agree
// and ready holds for them.
wxImage Drawn(wxWindow* window, const std::function<bool(const wxImage&)>& ready)
{
    wxImage last;
    int agreeing = 0;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end)
    {
        widgettest::Settle();
        gui::PumpUntil([] { return false; }, 25ms);
        wxImage now = ScreenOf(window);
        // agreeing counts equal neighbours, so 2 means three equal reads; a change, or a picture
        // that is not ready, starts again from 0.
        agreeing = Same(now, last) && ready(now) ? agreeing + 1 : 0;
        if (agreeing == 2)
            return now;
        last = now;
    }
    return wxImage();
}

// The columns where shown differs from empty, first and last; -1 when none.
std::pair<int, int> InkColumns(const wxImage& shown, const wxImage& empty)
{
    int first = -1, last = -1;
    for (int x = 0; x < shown.GetWidth(); ++x)
        for (int y = 0; y < shown.GetHeight(); ++y)
            if (Difference(shown, x, y, empty, x, y) > kInk)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// How many columns the text inks drawn on its own in the box's font and
// colours, with room all round.
int InkWidthAlone(wxTextCtrl* box, const wxString& text)
{
    const wxSize extent = box->GetTextExtent(text);
    // Leaves ten columns either side and two rows above and below, so glyphs reaching outside
    // their measured extent are still counted.
    wxBitmap bitmap(extent.x + 20, extent.y + 4, 24);
    {
        // The inner scope ends the DC, which deselects the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(box->GetBackgroundColour()));
        dc.Clear();
        dc.SetFont(box->GetFont());
        dc.SetTextForeground(box->GetForegroundColour());
        dc.DrawText(text, 10, 2);
    }
    const wxImage alone = bitmap.ConvertToImage();
    wxImage plain(alone.GetWidth(), alone.GetHeight());
    const wxColour back = box->GetBackgroundColour();
    plain.SetRGB(wxRect(plain.GetSize()), back.Red(), back.Green(), back.Blue());
    const auto [first, last] = InkColumns(alone, plain);
    // Both ends count: ink in columns 10 to 49 is 40 columns wide.
    return first < 0 ? 0 : last - first + 1;
}

wxString WidestText(wxTextCtrl* box, const SettingRow& row, const std::vector<CameraInfo>& records)
{
    wxString widest;
    // Starting at -1 lets even an empty text of width 0 be taken; on equal widths the first one
    // stays.
    int width = -1;
    for (const CameraInfo& record : records)
        for (int position = 0; position <= row.maximum; ++position)
        {
            const wxString text = row.TextOfPosition(record, position);
            const int x = box->GetTextExtent(text).x;
            if (x > width)
            {
                widest = text;
                width = x;
            }
        }
    return widest;
}

void ScrollIntoView(wxScrollHelper* scrolled, wxWindow* view, wxWindow* window)
{
    int unitX = 0, unitY = 0;
    scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0)
        return;
    const int below = window->GetScreenPosition().y - view->GetScreenPosition().y;
    const int rows = view->GetClientSize().y / 3;
    // Puts the box about a third down the view: with below 500, a view 300 high, unit 10 and start
    // 5, the new start is 5 + (500 - 100) / 10 = 45. The -1 leaves the horizontal position alone.
    scrolled->Scroll(-1, std::max(0, scrolled->GetViewStart().y + (below - rows) / unitY));
    widgettest::Settle();
}
} // namespace

std::vector<CameraInfo> ModelVariants(const CameraInfo& record)
{
    std::vector<CameraInfo> records(3, record);
    records[1].m_seriesName = "ZQK";
    records[2].m_colorAdjustable = !record.m_colorAdjustable;
    return records;
}

testing::AssertionResult ShowsWhole(wxTextCtrl* box, const wxString& text, ClearOf clear)
{
    box->Enable();
    box->ChangeValue(wxString());
    const wxImage empty = Drawn(box, &Plain);
    if (!empty.IsOk())
        return testing::AssertionFailure() << "the empty box is never drawn plain";
    box->ChangeValue(text);
    // Requiring a difference from empty keeps a read made before the redraw from passing as the
    // text; a text with no visible ink therefore runs into the timeout.
    const wxImage shown = Drawn(box, [&](const wxImage& now) { return !Same(now, empty); });
    if (!shown.IsOk())
        return testing::AssertionFailure() << "\"" << text << "\" is never drawn";
    const auto [first, last] = InkColumns(shown, empty);
    const int width = shown.GetWidth();
    const int inked = last - first + 1;
    const int alone = InkWidthAlone(box, text);
    const int firstAllowed = clear == ClearOf::BothEdges ? kClear : 0;
    // In a box 50 wide the last ink may be in column 47, leaving 48 and 49 clear. One column less
    // ink than alone is accepted. When no column passes kInk, first is -1 and the check fails for
    // either kind of edge.
    if (first < firstAllowed || last > width - 1 - kClear || inked + 1 < alone)
        return testing::AssertionFailure() << "\"" << text << "\" inks columns " << first << ".." << last << " of 0.."
                                           << width - 1 << " (" << alone << " on its own)";
    return testing::AssertionSuccess();
}

std::vector<wxString> ExpectWidestTextsShowWhole(wxWindow* parent, int idBase, const std::vector<SettingRow>& rows,
                                                 const std::vector<CameraInfo>& records, wxScrollHelper* scrolled,
                                                 wxWindow* view, ClearOf clear)
{
    std::vector<wxString> checked;
    for (const SettingRow& row : rows)
    {
        auto* box = row.kind == RowKind::Slider
                        ? dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(row.id + idBase + 1, parent))
                        : nullptr;
        // Other row kinds and missing boxes are skipped without a failure, so the returned list is
        // what tells the caller which texts were checked.
        if (box == nullptr)
            continue;
        const wxString widest = WidestText(box, row, records);
        checked.push_back(widest);
        ScrollIntoView(scrolled, view, box);
        EXPECT_TRUE(ShowsWhole(box, widest, clear)) << row.name;
    }
    return checked;
}

} // namespace valuebox
