#pragma once
// The borderless main frame's caption bar: logo, "VELDRAN Manager" and the
// minimize, maximize and close buttons. It only raises events: each button
// queues its MYEVT_TITLEBAR_* (id 0, no payload) to the sink, and a double
// click on the bar's empty surface queues MYEVT_TITLEBAR_MAXIMIZE.
//
// Dragging the bar moves the top-level window it sits in by exactly the
// pointer's movement, unless that window's IsMaximized() holds: the frame keeps
// its own maximised state and reports it there.
#include <wx/gdicmn.h>
#include <wx/panel.h>

class wxBitmapButton;

class MyTitlebar : public wxPanel
{
public:
    MyTitlebar(wxWindow* parent, wxEvtHandler* sink, const wxSize& size);
    ~MyTitlebar() override;

    wxBitmapButton* GetMinimizeButton() const { return m_pMinimizeButton; }
    wxBitmapButton* GetMaximizeButton() const { return m_pMaximizeButton; }
    wxBitmapButton* GetCloseButton() const { return m_pCloseButton; }

private:
    void OnSize(wxSizeEvent& event);
    void OnMinimize(wxCommandEvent& event);
    void OnMaximize(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxBitmapButton* AddButton(const wxString& image, void (MyTitlebar::*handler)(wxCommandEvent&));
    void EndDrag();

    wxEvtHandler* m_pSink;
    wxBitmapButton* m_pMinimizeButton = nullptr;
    wxBitmapButton* m_pMaximizeButton = nullptr;
    wxBitmapButton* m_pCloseButton = nullptr;
    // The frame's screen position, read at the press and moved by each drag step.
    wxPoint m_framePos;
    wxPoint m_lastMousePos;
    bool m_dragging = false;
    bool m_mouseCaptured = false;
};
