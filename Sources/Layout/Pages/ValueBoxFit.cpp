#include "Layout/Pages/ValueBoxFit.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Settings/PageTable.h"

namespace
{
// The room the box's theme keeps left and right of its text (padding and
// border; a borderless box may still have some).
struct Margins
{
    int left = 0;
    int right = 0;
};

Margins TextMargins(wxTextCtrl* box)
{
    GtkStyleContext* style = gtk_widget_get_style_context(static_cast<GtkWidget*>(box->GetHandle()));
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{};
    GtkBorder border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    return {padding.left + border.left, padding.right + border.right};
}

// Records that between them give every text a row can show: the near-limit
// scale follows the series, the colour rows' scale the colour flag.
std::vector<CameraInfo> ModelVariants()
{
    std::vector<CameraInfo> records(3);
    records[1].m_seriesName = "ZQK";
    records[2].m_colorAdjustable = !records[0].m_colorAdjustable;
    return records;
}

// Clear pixels between the text and the box's right edge.
constexpr int kClear = 2;

int WidthAround(const Margins& margins, int textWidth)
{
    return margins.left + textWidth + std::max(margins.right, kClear);
}

// The widest text the row shows for any model at any position, as the box
// draws it. known holds the widths measured so far in the box's font: the
// rows of a page share most of their texts (numbers), and measuring is the
// costly part.
int WidestText(wxTextCtrl* box, const SettingRow& row, const std::vector<CameraInfo>& records,
               std::map<wxString, int>& known)
{
    int widest = 0;
    for (const CameraInfo& record : records)
        for (int position = 0; position <= row.maximum; ++position)
        {
            const wxString text = row.TextOfPosition(record, position);
            auto width = known.find(text);
            if (width == known.end())
                width = known.emplace(text, box->GetTextExtent(text).x).first;
            widest = std::max(widest, width->second);
        }
    return widest;
}
} // namespace

bool FitValueBoxes(wxWindow& parent, const PageTable& table, int idBase)
{
    const std::vector<CameraInfo> records = ModelVariants();
    std::map<wxString, std::map<wxString, int>> widthsByFont;
    bool widened = false;
    for (const SettingRow& row : table.rows)
    {
        if (row.kind != RowKind::Slider)
            continue;
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(row.id + idBase + 1, &parent));
        if (box == nullptr)
            continue;
        std::map<wxString, int>& known = widthsByFont[box->GetFont().GetNativeFontInfoDesc()];
        const int width = WidthAround(TextMargins(box), WidestText(box, row, records, known));
        if (width <= box->GetSize().x)
            continue;
        box->SetInitialSize(wxSize(width, box->GetSize().y));
        widened = true;
    }
    return widened;
}
