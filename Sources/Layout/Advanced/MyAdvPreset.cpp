#include "Layout/Advanced/MyAdvPreset.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Advanced/SettingsComparison.h"

namespace
{
// In the order of ComparedRows().
const char* const kRowNames[COMPARED_ROW_COUNT] = {
    "FOCUS MODE", "NEAR LIMIT", "D-ZOOM", "ZOOM SPEED", "WB MODE", "R.GAIN", "B.GAIN", "AE MODE",
    "GAIN LIMIT", "EXP.COMP.", "SHUTTER", "IRIS", "GAIN", "BRIGHT", "SLOW SHUTTER", "BLC", "WDR",
    "HR MODE", "STABILIZER", "DAY/NIGHT", "THRESHOLD", "FLIP", "DEFOG", "PICTURE EFFECT",
    "HIGH SENSITIVITY", "NR", "GAMMA", "APERTURE", "FREEZE"};
} // namespace

MyAdvPreset::MyAdvPreset(wxWindow* holder, int idBase)
    : wxPanel(holder, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (int row = 0; row < COMPARED_ROW_COUNT; ++row)
    {
        auto* label = new wxStaticText(this, idBase + ComparedRows()[row], kRowNames[row], wxDefaultPosition,
                                       wxSize(380, 26));
        label->SetForegroundColour(wxColour(220, 220, 220));
        sizer->Add(label, 0, wxALL, 2);
    }
    SetSizerAndFit(sizer);
}

void MyAdvPreset::SetCamera(CameraInfo* record)
{
    m_pCamera = record;
    Refresh();
}
