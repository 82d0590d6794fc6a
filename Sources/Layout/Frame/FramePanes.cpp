/*
 * Builds the frame's body from nested splitters: the two lists one above the other on the left,
 * the video above the log on the right. Both sides are built before the main split, which needs
 * their finished panels. The pane buttons later unsplit and split these same splitters, and one
 * flag for each pane records what the clicks asked for.
 */
#include "Layout/Frame/FramePanes.h"

#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <functional>

#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyColourLog.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Frame/SolidSashSplitter.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/Palette.h"

namespace {
// A positive position is the size of the left or top pane, so this asks for 100 pixels on the
// left; the main splitter's minimum pane size of 360 still applies.
constexpr int kMainSash = 100;
// A negative position measures the right or bottom pane, here 100 pixels of log, subject to that
// splitter's minimum of 200.
constexpr int kLogSash = -100;

// A pane button: hides the splitter's pane when it is shown, splits again
// (split) when not; the flag follows the click even where the splitter
// already was as asked.
void TogglePane(wxSplitterWindow* splitter, wxWindow* pane, bool& shown, const std::function<void()>& split)
{
    if (shown && splitter->IsSplit())
        splitter->Unsplit(pane);
    else if (!shown && !splitter->IsSplit())
        split();
    shown = !shown;
    splitter->Refresh();
    splitter->Update();
}

// A panel in parent holding just a splitter, which fills it.
wxSplitterWindow* SplitterInPanel(wxWindow* parent, int minimumPaneSize, wxPanel*& panel)
{
    panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* splitter = new SolidSashSplitter(panel, wxBORDER_NONE, "splitter");
    splitter->SetMinimumPaneSize(minimumPaneSize);
    // With gravity 1.0 the first pane takes all the space gained or lost on a resize, and the
    // lower one keeps its height.
    splitter->SetSashGravity(1.0);
    sizer->Add(splitter, 1, wxEXPAND | wxALL);
    return splitter;
}

// A panel in parent holding just the list, with a margin.
MyListCtrl* ListInPanel(wxWindow* parent, int id, wxPanel*& panel)
{
    // The splitter needs the panel and the caller fills the list, so one comes back by reference
    // and the other as the result.
    panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* list = new MyListCtrl(panel, id, wxDefaultSize);
    sizer->Add(list, 1, wxEXPAND | wxALL, 2);
    return list;
}
} // namespace

FramePanes::FramePanes(wxWindow& frame, MyToolbar& toolbar, unsigned short viscaListenPort,
                       unsigned short viscaCameraPort)
{
    m_pMainSplitter = new SolidSashSplitter(&frame, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "splitter");
    m_pMainSplitter->SetMinimumPaneSize(360);
    m_pMainSplitter->SetSize(frame.GetClientSize());
    // Gravity 0.0 gives all extra width to the right side; the lists keep theirs.
    m_pMainSplitter->SetSashGravity(0.0);

    BuildLeftSide(frame);
    BuildRightSide(viscaListenPort, viscaCameraPort);
    m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, kMainSash);

    m_pMainSplitter->SetBackgroundColour(palette::kSplitterGround);
    // These are the ticks that make RunMenuCommand refuse; the property list gets none.
    m_pCameraList->EnableCheckBoxes();
    // Both handlers hold this, so the object must last as long as the buttons can be pressed.
    toolbar.m_pSourcePaneButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleSourcePane(); });
    toolbar.m_pLogPaneButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleLogPane(); });
}

void FramePanes::BuildLeftSide(wxWindow& frame)
{
    m_pLeftSplitter = SplitterInPanel(m_pMainSplitter, 400, m_pLeftPanel);
    m_pLeftSplitter->SetSize(frame.GetClientSize());

    wxPanel* listPanel = nullptr;
    wxPanel* propertyPanel = nullptr;
    m_pCameraList = ListInPanel(m_pLeftSplitter, ID_CAMERA_LIST, listPanel);
    m_pPropertyList = ListInPanel(m_pLeftSplitter, ID_PROPERTY_LIST, propertyPanel);
    // MyListCtrl uses these columns by number: 0 for ADDRESS, 1 for NAME, 2 for the code. It takes
    // a third column to be the code, so the property list must stay at two.
    m_pCameraList->AppendColumn("ADDRESS", wxLIST_FORMAT_LEFT, 160);
    m_pCameraList->AppendColumn("NAME", wxLIST_FORMAT_LEFT, 120);
    m_pCameraList->AppendColumn("CLASS/ID", wxLIST_FORMAT_LEFT, 400);
    m_pPropertyList->AppendColumn("PROPERTY", wxLIST_FORMAT_LEFT, 80);
    m_pPropertyList->AppendColumn("VALUE", wxLIST_FORMAT_LEFT, 140);
    // The 2 pixels asked for lie below the minimum of 400 set above, so the minimum decides the
    // camera list's height where there is room for it.
    m_pLeftSplitter->SplitHorizontally(listPanel, propertyPanel, 2);
}

void FramePanes::BuildRightSide(unsigned short viscaListenPort, unsigned short viscaCameraPort)
{
    m_pRightSplitter = SplitterInPanel(m_pMainSplitter, 200, m_pRightPanel);
    m_pVideo = new MySimpleWindow(m_pRightSplitter, "MySimplePanel", viscaListenPort, viscaCameraPort);

    m_pLog = new MyColourLog(m_pRightSplitter, wxID_ANY, wxSize(-1, 140), wxBORDER_NONE, "text");
    m_pLog->SetBackgroundColour(palette::kBackground);
    m_pLog->SetForegroundColour(*wxWHITE);
    m_pLog->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial"));
    m_pRightSplitter->SplitHorizontally(m_pVideo, m_pLog, kLogSash);
}

void FramePanes::ToggleSourcePane()
{
    // Splits again at the starting position, so a sash the operator has dragged does not return to
    // where it was.
    TogglePane(m_pMainSplitter, m_pLeftPanel, m_sourcePaneShown,
               [this] { m_pMainSplitter->SplitVertically(m_pLeftPanel, m_pRightPanel, kMainSash); });
}

void FramePanes::ToggleLogPane()
{
    // The video stays the first pane, so hiding the log gives it the whole right side.
    TogglePane(m_pRightSplitter, m_pLog, m_logPaneShown,
               [this] { m_pRightSplitter->SplitHorizontally(m_pVideo, m_pLog, kLogSash); });
}
