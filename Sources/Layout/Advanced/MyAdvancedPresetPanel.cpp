#include "Layout/Advanced/MyAdvancedPresetPanel.h"

#include <wx/dcclient.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Advanced/ApplyPacing.h"
#include "Advanced/CameraSettingsApply.h"
#include "Advanced/CameraSettingsRead.h"
#include "Advanced/OperationGuard.h"
#include "Advanced/SettingsComparison.h"
#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Layout/Advanced/MyAdvPreset.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// The real pause and the progress dialog of an apply.
class DialogPacing : public ApplyPacing
{
public:
    DialogPacing()
        : m_dialog("Please wait", "Processing", 100, nullptr, wxPD_AUTO_HIDE | wxPD_SMOOTH)
    {
    }
    void Pause(int milliseconds) override { wxMilliSleep(static_cast<unsigned long>(milliseconds)); }
    void SetProgress(int percent) override { m_dialog.Update(percent); }

private:
    wxProgressDialog m_dialog;
};
} // namespace

MyAdvancedPresetPanel::MyAdvancedPresetPanel(MyAdvancedPanel* column, int columnNumber, OperationGuard& guard)
    : wxScrolledWindow(column, wxID_ANY, wxDefaultPosition, wxSize(412, -1),
                       wxHSCROLL | wxVSCROLL, "scrolledWindow"),
      m_pColumn(column), m_guard(guard)
{
    CreateControls(columnNumber);
    Bind(wxEVT_PAINT, &MyAdvancedPresetPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvancedPresetPanel::OnSize, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
          wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &MyAdvancedPresetPanel::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &MyAdvancedPresetPanel::OnMouseWheel, this);
}

MyAdvancedPresetPanel::~MyAdvancedPresetPanel()
{
    if (m_pPeer)
    {
        m_pPeer->m_pPeer = nullptr;
        m_pPeer->EndCompare();
    }
}

void MyAdvancedPresetPanel::CreateControls(int columnNumber)
{
    SetBackgroundColour(palette::kBackground);
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Montserrat SemiBold"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The four editors' ids never meet.
    m_idBase = MyAdvPreset::IdBaseOfColumn(columnNumber);
    m_pEditor = new MyAdvPreset(this, wxDefaultSize, m_idBase);
    m_pEditor->SetFont(GetFont());
    sizer->Add(m_pEditor, 1, wxALL | wxALIGN_CENTER_HORIZONTAL, 2);
    SetSizer(sizer);
    Layout();
    SetScrollbars(10, 10, 1, 1);
    // The column gives it what is left below the buttons; it scrolls the rest.
    SetMinSize(wxSize(412, 200));
    FitInside();
    Refresh();
}

void MyAdvancedPresetPanel::Attach(CameraInfo* live, CameraControl* control)
{
    // A slot released or taken by a camera not identified yet leaves the
    // column without a camera, not with the one it had.
    m_pLive = live && live->m_identified ? live : nullptr;
    m_pControl = control;
    m_pEditor->SetControl(m_pLive ? control : nullptr);
    m_pEditor->SetCamera(m_pLive);
}

bool MyAdvancedPresetPanel::ReadFromCamera()
{
    if (!m_pLive || !m_pLive->m_identified || !m_pControl)
        return false;
    std::unique_ptr<OperationGuard::Hold> hold = m_guard.TryBegin();
    if (!hold)
        return false;
    wxBusyCursor busy;
    // No editor or keypad of any column sends meanwhile.
    wxWindow* window = m_pColumn->GetParent();
    const bool wasEnabled = window->IsEnabled();
    window->Disable();
    const bool read = ReadCameraSettings(*m_pControl, *m_pLive, *hold);
    window->Enable(wasEnabled);
    m_pEditor->SetCamera(m_pLive);
    return read;
}

ApplyResult MyAdvancedPresetPanel::ApplyToCamera(const CameraInfo& record)
{
    if (!m_pLive || !m_pControl || !m_pLive->m_transport)
        return ApplyResult();
    std::unique_ptr<OperationGuard::Hold> hold = m_guard.TryBegin();
    if (!hold)
        return ApplyResult();
    ApplyResult result;
    {
        DialogPacing pacing;
        result = ApplyCameraSettings(*m_pControl, *m_pLive, record, pacing, *hold);
    }
    m_pEditor->SetCamera(m_pLive);
    return result;
}

void MyAdvancedPresetPanel::Compare(const CameraInfo& otherRecord, MyAdvancedPresetPanel* other)
{
    if (!m_pLive || !other || other == this)
        return;
    // Either side may be in another comparison: end it, or its red labels
    // would outlive it.
    EndCompare();
    other->EndCompare();
    m_comparing = other->m_comparing = true;
    m_pPeer = other;
    other->m_pPeer = this;
    // Both start from their top, rows and bars together, so each row stands
    // level with its counterpart; a bar moved alone would leave its rows
    // where they were until the first scroll made them jump. From here each
    // scroll of either brings the other along (OnScroll).
    Scroll(0, 0);
    other->Scroll(0, 0);
    const std::vector<int> differing = DifferingRows(*m_pLive, otherRecord);
    m_pEditor->PaintCompared(differing, true);
    other->m_pEditor->PaintCompared(differing, true);
    Refresh();
    other->Refresh();
}

void MyAdvancedPresetPanel::EndCompare()
{
    if (!m_comparing)
        return;
    m_comparing = false;
    m_pEditor->ClearCompared();
    Refresh();
    MyAdvancedPresetPanel* peer = m_pPeer;
    m_pPeer = nullptr;
    if (peer)
        peer->EndCompare();
}

void MyAdvancedPresetPanel::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    event.Skip();
}

void MyAdvancedPresetPanel::OnSize(wxSizeEvent& event)
{
    Refresh();
    Update();
    event.Skip();
}

void MyAdvancedPresetPanel::OnScroll(wxScrollWinEvent& event)
{
    // The peer follows once this holder has taken the step, so both show the
    // same rows after every step, the first one included.
    event.Skip();
    if (m_pPeer)
        CallAfter(&MyAdvancedPresetPanel::FollowedByPeer);
}

void MyAdvancedPresetPanel::OnMouseWheel(wxMouseEvent& event)
{
    event.Skip();
    if (m_pPeer)
        CallAfter(&MyAdvancedPresetPanel::FollowedByPeer);
}

void MyAdvancedPresetPanel::FollowedByPeer()
{
    if (!m_pPeer)
        return;
    const wxPoint start = GetViewStart();
    if (m_pPeer->GetViewStart() != start)
        m_pPeer->Scroll(start);
}
