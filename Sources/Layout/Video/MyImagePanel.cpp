#include "Layout/Video/MyImagePanel.h"

MyImagePanel::MyImagePanel(wxWindow* parent, wxWindowID, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, wxID_ANY, pos, size, style, "panel")
{
    SetBackgroundColour(*wxBLACK);
}

void MyImagePanel::SetCameraSource(const MyCameraSource* source)
{
    if (source)
        m_source = *source;
    else
        m_source.Clear();
}

void MyImagePanel::CloseSource()
{
    m_source.Clear();
    m_bSelected = false;
    Refresh();
}
