/*
 * Runs one video tile: it takes picture notices from its receive thread, lays out and paints the
 * picture, and sends mouse drags to the camera. A notice goes through ShowNewPicture, which paints
 * either the enlarged view or this tile and then the borrowing tiles. Lender and borrower point at
 * each other, so BorrowPicture and ReturnPicture must change both sides together. Code that needs
 * the shown picture goes through Video(), while starting, stopping and freeing act on the tile's
 * own m_video and are barred while m_bBorrowed is set.
 */
#include "Layout/Video/MyImagePanel.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "Camera/CameraInfo.h"
#include "Common/DebugTrace.h"
#include "Common/Events.h"
#include "Common/Log.h"
#include "Layout/Video/MyFullImagePanel.h"
#include "Layout/Video/PaintContext.h"
#include "Layout/Video/PtzSteering.h"
#include "Layout/Widgets/Palette.h"

wxBEGIN_EVENT_TABLE(MyImagePanel, MyPtzPanel)
    EVT_TIMER(ID_TILE_REPAINT_TIMER, MyImagePanel::OnRepaintTimer)
wxEND_EVENT_TABLE()

wxDEFINE_EVENT(MYEVT_TILE_PICTURE_RETURNED, wxCommandEvent);

MyImagePanel::MyImagePanel(wxWindow* parent, wxWindowID, const wxPoint& pos, const wxSize& size, long style)
    : MyPtzPanel(parent, pos, size, style),
      m_textFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Montserrat")
{
    Bind(MYEVT_TILE_PICTURE, &MyImagePanel::OnPictureNotice, this);
    m_video.SetNoticeSink(this);
}

MyImagePanel::~MyImagePanel()
{
    // Borrowers are detached first, since they reach the video through a pointer to this tile that
    // would otherwise dangle. A tile that is borrowing only hands the picture back and leaves the
    // lender's thread running.
    DetachBorrowers();
    StopRepaintTimer();
    if (m_pLender)
        ReturnPicture();
    else
        m_video.StopRecvThread();
}

void MyImagePanel::SetCameraSource(const MyCameraSource* source)
{
    if (source)
        m_source = *source;
    else
        m_source.Clear();
}

MyTileVideo* MyImagePanel::Video()
{
    // m_bBorrowed outlives the lender pointer: ReturnPicture clears only the pointer, so the tile
    // then has no video at all instead of falling back to its own m_video. CloseSource resets the
    // flag.
    if (m_bBorrowed)
        return m_pLender ? m_pLender->Video() : nullptr;
    return &m_video;
}

void MyImagePanel::ShowPictureAt(int width, int height)
{
    if (MyTileVideo* video = Video())
        video->SetViewSize(width, height);
}

bool MyImagePanel::StartRecvThread()
{
    if (m_bBorrowed)
        return false;
    return m_video.StartRecvThread(m_source.m_address, m_source.m_highBandwidth, m_source.m_name);
}

void MyImagePanel::RequestRecvThreadStop()
{
    if (!m_bBorrowed)
        m_video.RequestRecvThreadStop();
}

void MyImagePanel::StopRecvThread()
{
    if (!m_bBorrowed)
        m_video.StopRecvThread();
}

void MyImagePanel::StartRepaintTimer()
{
    if (!m_pTimer)
        m_pTimer = new wxTimer(this, ID_TILE_REPAINT_TIMER);
    m_pTimer->Start(kRepaintMs);
}

void MyImagePanel::StopRepaintTimer()
{
    if (!m_pTimer)
        return;
    m_pTimer->Stop();
    delete m_pTimer;
    m_pTimer = nullptr;
}

void MyImagePanel::BorrowPicture(MyImagePanel* lender)
{
    // A lender that is itself borrowing is refused. Together with the check for this tile, that
    // keeps the lending links free of loops, in which Video() and ShowNewPicture would call each
    // other without end.
    if (!lender || lender == this || lender->m_bBorrowed)
        return;
    if (m_pLender)
        ReturnPicture();
    // Link, flag, image size and source are all set before CalcLayout, which needs them: it
    // returns without a source, and its layout uses the copied size. The lender no longer reports
    // its own size once it has a borrower, so a borrower's size counts from here on.
    m_pLender = lender;
    lender->m_borrowers.push_back(this);
    m_bBorrowed = true;
    m_imageWidth = lender->m_imageWidth;
    m_imageHeight = lender->m_imageHeight;
    SetCameraSource(&lender->m_source);
    CalcLayout();
    m_bSelected = false;
    m_pControl = lender->m_pControl;
    m_surface.Reset();
    StartRepaintTimer();
}

void MyImagePanel::ReturnPicture()
{
    // The lender's camera goes with the picture.
    ReleaseHeld();
    StopRepaintTimer();
    if (m_pLender)
    {
        std::vector<MyImagePanel*>& list = m_pLender->m_borrowers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // When the last borrower has gone and no enlarged view is open, nobody else reports a
        // drawn size, so the lender's own window size is put back.
        if (list.empty() && !m_pLender->m_pFullView)
            m_pLender->ShowPictureAt(m_pLender->GetClientSize().x, m_pLender->GetClientSize().y);
    }
    // Remembered before the pointer is cleared, so the event goes out once per loan and a second
    // call stays silent. By the time it is sent the tile has neither lender nor source.
    const bool returned = m_pLender != nullptr;
    m_pLender = nullptr;
    m_surface.Reset();
    SetCameraSource(nullptr);
    m_bSelected = false;
    if (returned)
    {
        // Whatever shows the picture elsewhere must let it go now.
        wxCommandEvent event(MYEVT_TILE_PICTURE_RETURNED, GetId());
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
}

void MyImagePanel::DetachBorrowers()
{
    // Each ReturnPicture erases its tile from m_borrowers, so the last entry is read anew every
    // round. Iterating over the vector would use iterators that the erase has invalidated.
    while (!m_borrowers.empty())
        m_borrowers.back()->ReturnPicture();
}

void MyImagePanel::CloseSource()
{
    ReleaseHeld();
    DetachBorrowers();
    if (HasSource())
    {
        StopRepaintTimer();
        if (m_source.m_type == CAMERA_TYPE_IP && !m_bBorrowed)
        {
            // The thread has to end before the frames are freed, because it writes into them.
            m_video.StopRecvThread();
            m_video.ReleaseFrames();
        }
        m_source.Clear();
    }
    if (m_pLender)
        ReturnPicture();
    m_surface.Reset();
    m_pFullView = nullptr;
    m_bSelected = false;
    // Reset only after the checks above have used it to leave the lender's thread and frames
    // alone. From here the tile can take a camera of its own.
    m_bBorrowed = false;
    m_overlay.Close();
    Refresh();
}

bool MyImagePanel::FollowImageSize()
{
    MyTileVideo* video = Video();
    if (!video)
        return false;
    int width, height;
    video->GetImageSize(&width, &height);
    // A width of 0 means no picture has come yet; the last known size and its layout then stay in
    // force.
    if (width == 0 || (width == m_imageWidth && height == m_imageHeight))
        return false;
    m_imageWidth = width;
    m_imageHeight = height;
    m_source.m_videoWidth = width;
    m_source.m_videoHeight = height;
    CalcLayout();
    return true;
}

void MyImagePanel::CalcLayout()
{
    if (!HasSource())
        return;
    const wxSize size = GetClientSize();
    if (m_source.m_type == CAMERA_TYPE_IP)
    {
        // The enlarged view and borrowing tiles say themselves how big they draw it.
        if (!m_pFullView && m_borrowers.empty())
            ShowPictureAt(size.x, size.y);
        if (m_imageWidth > 0)
            m_overlay.m_layout.Calc(size.x, size.y, m_imageWidth, m_imageHeight);
    }
    else
    {
        // A serial tile has no image, so its own size stands in for one: a 320 x 240 tile is laid
        // out as if it showed a 320 x 240 picture.
        m_overlay.m_layout.Calc(size.x, size.y, size.x, size.y);
    }
}

// New pictures come with the receive thread's notice; the timer only
// follows a change of the picture's size.
void MyImagePanel::OnRepaintTimer(wxTimerEvent& event)
{
    if (IsNetworkSource() && FollowImageSize())
        Refresh();
    event.Skip();
}

void MyImagePanel::OnPictureNotice(wxThreadEvent&)
{
    m_video.NoticeTaken();
    ShowNewPicture();
}

void MyImagePanel::ShowNewPicture()
{
    if (m_pFullView)
        m_pFullView->ShowNewPicture();
    else if (IsNetworkSource() && IsShownOnScreen())
    {
        FollowImageSize();
        // Painted at once, so the picture goes out before the next one
        // replaces it rather than at the toolkit's next frame tick.
        Refresh(false);
        Update();
    }
    // Runs even when this tile is hidden or the enlarged view was painted instead, as borrowers
    // depend on the lender for news of a picture.
    for (MyImagePanel* borrower : m_borrowers)
        borrower->ShowNewPicture();
}

void MyImagePanel::OnSize(wxSizeEvent&)
{
    CalcLayout();
    Refresh();
    Update();
}

void MyImagePanel::OnMotion(wxMouseEvent& event)
{
    m_overlay.m_bOverlay = true;
    const CameraInfo* record = Target().Record();
    if (!record)
        return;
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY))
    {
        if (!record->m_transport)
            return;
        const MyPtzOverlay::Step step = m_overlay.Drag(event.GetX(), event.GetY());
        if (step.part == MyPtzOverlay::Part::kFocus)
        {
            // Stepped before steering, because the calls below are given the new focus value.
            m_overlay.StepFocus(step.focus);
            DebugTrace(wxString::Format("%d %2.2f\n", m_overlay.m_layout.m_focusKnob.x, m_overlay.m_focusValue));
        }
        if (IsNetworkSource())
            SteerNetwork(step, m_overlay.m_focusValue, Video());
        else
            SteerSerial(step, m_overlay.m_focusValue, Target());
    }
    else
    {
        m_overlay.Hover(event.GetX(), event.GetY());
    }
    Refresh();
}

void MyImagePanel::OnLeftDown(wxMouseEvent& event)
{
    if (!HasSource())
        return;
    const MyPtzOverlay::Part started = m_overlay.Press(event.GetX(), event.GetY());
    // A press on the joystick still selects the camera, as does one beside the knobs; only a zoom
    // or focus drag leaves the selection as it is.
    if (started != MyPtzOverlay::Part::kZoom && started != MyPtzOverlay::Part::kFocus)
        ProcessCommandEvent(wxTheApp, MYEVT_SELECT_CAMERA, m_source.m_address);
    SetFocus();
}

void MyImagePanel::ReleaseKnobs()
{
    // The overlay lets go even on an empty tile, so no knob stays held; a stop is sent only when
    // there is a camera to receive it.
    const MyPtzOverlay::Part released = m_overlay.Release();
    Refresh();
    if (!HasSource())
        return;
    if (IsNetworkSource())
        StopNetwork(released, Video(), Target());
    else
        StopSerial(released, Target());
}

void MyImagePanel::OnLeftDClick(wxMouseEvent&)
{
    // A serial tile matches neither branch, so a double click on it does nothing.
    if (!HasSource())
        PostLogMessage("Empty NDI source");
    else if (IsNetworkSource())
        QueueCommandEvent(wxTheApp, MYEVT_FULL_VIEW, m_source.m_address);
}

void MyImagePanel::Render(wxDC& dc)
{
    if (m_source.m_type == CAMERA_TYPE_IP)
    {
        MyTileVideo* video = Video();
        if (!video)
            return;
        PaintWithFrames(dc, *video, [&](wxGraphicsContext& gc) {
            PaintPicture(gc, *video);
            DrawOverPicture(gc, false);
        });
        return;
    }
    // Declared outside the if so that a context placed in it lives until the drawing is done.
    std::unique_ptr<wxGraphicsContext> owned;
    if (wxGraphicsContext* gc = PaintGraphicsContext(dc, owned))
        DrawOverPicture(*gc, true);
}

void MyImagePanel::DrawOverPicture(wxGraphicsContext& gc, bool address)
{
    m_drawing.Draw(gc, m_overlay);
    if (address)
    {
        const MyTileLayout& l = m_overlay.m_layout;
        gc.SetFont(m_textFont, *wxWHITE);
        // Two steps right of the base and one above it: a base of 20 and a step of 5 put the text
        // at (30, 15).
        gc.DrawText(m_source.m_address, l.m_textBase + 2 * l.m_textStep, l.m_textBase - l.m_textStep);
    }
    if (m_bSelected)
    {
        gc.SetBrush(*wxTRANSPARENT_BRUSH);
        gc.SetPen(wxPen(palette::kSelectedTile, 8));
        const wxSize size = GetClientSize();
        // Drawn last, over picture and overlay. The stroke is centred on the tile's edge, so about
        // 4 of its 8 pixels show inside.
        gc.DrawRectangle(0, 0, size.x, size.y);
    }
}
