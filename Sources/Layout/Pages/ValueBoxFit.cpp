#include "Layout/Pages/ValueBoxFit.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Settings/PageTable.h"

namespace
{
// Records that between them give every text a row can show: the near-limit
// scale follows the series, the colour rows' scale the colour flag.
std::vector<CameraInfo> ModelVariants()
{
    std::vector<CameraInfo> records(3);
    records[1].m_seriesName = "ZQK";
    records[2].m_colorAdjustable = !records[0].m_colorAdjustable;
    return records;
}

// A borderless box draws its text from its left edge, without padding (the
// theme's framed padding is dropped with the frame); this many pixels stay
// clear between the text and the right edge.
constexpr int kClear = 2;

// Widths of texts in one font. Measuring is the costly part, so a text is
// first judged by its characters' own widths, measured once each.
class FontWidths
{
public:
    explicit FontWidths(wxTextCtrl* box)
        : m_box(box)
    {
    }

    int Exact(const wxString& text) { return Known(m_texts, text); }
    int Estimate(const wxString& text)
    {
        int width = 0;
        for (const wxUniChar c : text)
            width += Known(m_characters, wxString(c));
        return width;
    }

private:
    int Known(std::map<wxString, int>& known, const wxString& text)
    {
        auto width = known.find(text);
        if (width == known.end())
            width = known.emplace(text, m_box->GetTextExtent(text).x).first;
        return width->second;
    }

    wxTextCtrl* m_box;
    std::map<wxString, int> m_characters;
    std::map<wxString, int> m_texts;
};

// Kerning narrows a text below its characters' sum, and widens it by no more than this.
constexpr int kKerningSlack = 4;

// The widest text the row shows for any model at any position, as the box
// draws it; only texts whose estimate comes near the widest are measured whole.
int WidestText(const SettingRow& row, const std::vector<CameraInfo>& records, FontWidths& widths)
{
    std::map<wxString, int> estimates;
    for (const CameraInfo& record : records)
        for (int position = 0; position <= row.maximum; ++position)
        {
            const wxString text = row.TextOfPosition(record, position);
            if (estimates.find(text) == estimates.end())
                estimates.emplace(text, widths.Estimate(text));
        }
    std::vector<std::pair<int, wxString>> byEstimate;
    for (const auto& [text, estimate] : estimates)
        byEstimate.emplace_back(estimate, text);
    std::sort(byEstimate.begin(), byEstimate.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (const auto& [estimate, text] : byEstimate)
    {
        if (estimate + kKerningSlack < widest)
            break;
        widest = std::max(widest, widths.Exact(text));
    }
    return widest;
}
} // namespace

namespace
{
// Clear pixels each side of the text in a padded box.
constexpr int kPadding = 3;

void PadBothSides(wxTextCtrl* box)
{
    GtkWidget* entry = static_cast<GtkWidget*>(box->GetHandle());
    if (entry == nullptr || !GTK_IS_ENTRY(entry))
        return;
    GtkCssProvider* css = gtk_css_provider_new();
    const std::string rule = "entry { padding-left: " + std::to_string(kPadding) +
                             "px; padding-right: " + std::to_string(kPadding) + "px; }";
    gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(entry), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}
} // namespace

bool FitValueBoxes(wxWindow& parent, const PageTable& table, int idBase, BoxFit fit)
{
    // The widest text of a row in a font, once per program: the advanced
    // columns' editors share one table, and the texts of a row stay as built.
    static std::map<std::tuple<wxString, int, int, std::string>, int> s_widest;
    const std::vector<CameraInfo> records = ModelVariants();
    std::map<wxString, FontWidths> widthsByFont;
    const int padding = fit == BoxFit::OneWidth ? 2 * kPadding : 0;
    std::vector<std::pair<wxTextCtrl*, int>> boxes; // with the width each needs
    int shared = 0;
    for (const SettingRow& row : table.rows)
    {
        if (row.kind != RowKind::Slider)
            continue;
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(row.id + idBase + 1, &parent));
        if (box == nullptr)
            continue;
        const wxString font = box->GetFont().GetNativeFontInfoDesc();
        const auto key = std::make_tuple(font, row.id, row.maximum, std::string(row.name));
        auto widest = s_widest.find(key);
        if (widest == s_widest.end())
        {
            FontWidths& widths = widthsByFont.try_emplace(font, box).first->second;
            widest = s_widest.emplace(key, WidestText(row, records, widths)).first;
        }
        // The size it was built with: a window not laid out on screen yet may
        // still be 0 x 0.
        const int needed = std::max(widest->second + kClear + padding, box->GetMinSize().x);
        boxes.emplace_back(box, needed);
        shared = std::max(shared, needed);
    }
    bool resized = false;
    for (const auto& [box, needed] : boxes)
    {
        const wxSize built = box->GetMinSize();
        const int width = fit == BoxFit::OneWidth ? shared : needed;
        if (fit == BoxFit::OneWidth)
            PadBothSides(box);
        if (width == built.x)
            continue;
        box->SetInitialSize(wxSize(width, built.y));
        resized = true;
    }
    return resized;
}
