#include "Layout/Advanced/MyAdvancedWindow.h"

#include "Camera/CameraControl.h"

MyAdvancedWindow::MyAdvancedWindow(wxWindow* parent, const wxPoint& pos, const wxSize& size,
                                   const wxString& name)
    : wxScrolledWindow(parent, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL, name)
{
    SetScrollRate(10, 10);
    SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Montserrat"));
    SetBackgroundColour(wxColour(36, 36, 36));
    Hide();
}

void MyAdvancedWindow::AttachCameras(MyImagePanel* const (&tiles)[MyGridPanel::kTileCount],
                                     const CameraControl* table)
{
    for (int i = 0; i < MyGridPanel::kTileCount; ++i)
        m_borrowed[i] = table && table->m_cameras[i].m_identified ? tiles[i] : nullptr;
    Show();
    Update();
}

void MyAdvancedWindow::DetachCameras()
{
    for (MyImagePanel*& tile : m_borrowed)
        tile = nullptr;
    Hide();
}
