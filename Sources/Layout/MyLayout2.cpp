#include "Layout/MyLayout2.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "Common/Events.h"
#include "Layout/LogPane.h"
#include "Layout/PrivateFonts.h"

namespace {
const wxColour kLogBackground(36, 36, 36);
}

MyLayout2::MyLayout2(MainFrameOwner* owner, const wxString& windowName)
    : wxFrame(nullptr, wxID_ANY, "VELDRAN Manager", wxDefaultPosition, wxSize(1024, 768),
              wxDEFAULT_FRAME_STYLE, windowName),
      m_owner(owner)
{
    const wxArrayString missingFonts = AddPrivateFonts();

    m_log = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2, wxDefaultValidator, "log");
    m_log->SetBackgroundColour(kLogBackground);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_log, 1, wxEXPAND);
    SetSizer(sizer);
    SetMinSize(wxSize(1024, 768));

    m_previousLog = wxLog::SetActiveTarget(new wxLogTextCtrl(m_log));
    for (const wxString& path : missingFonts)
        wxLogWarning("Cannot add the font file \"%s\".", path);

    Bind(MYEVT_LOG, &MyLayout2::OnLog, this);
    Bind(wxEVT_CLOSE_WINDOW, &MyLayout2::OnCloseWindow, this);
}

MyLayout2::~MyLayout2()
{
    SetLogTarget(nullptr);
    delete wxLog::SetActiveTarget(m_previousLog);
}

void MyLayout2::QueueLogText(const wxString& text)
{
    QueueCommandEvent(this, MYEVT_LOG, text);
}

void MyLayout2::OnLog(wxCommandEvent& event)
{
    AppendLogLine(*m_log, event.GetString(), "RX:", "TX:");
    event.Skip();
}

bool MyLayout2::AddCameraSource(const MyCameraSource& source, int)
{
    if (GetSourceCount() >= kMaxSources)
    {
        PostLogMessage("Too many cameras.");
        return false;
    }
    if (FindSource(source.m_address) >= 0)
        return false;
    m_sources.push_back(source);
    return true;
}

int MyLayout2::FindSource(const wxString& address) const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].m_address == address)
            return static_cast<int>(i);
    return -1;
}

void MyLayout2::OnCloseWindow(wxCloseEvent&)
{
    // First step of closing: no log text or announcement may reach this frame
    // from here on, whichever thread sends it.
    SetLogTarget(nullptr);
    if (m_owner)
        m_owner->MainFrameClosing();
    m_owner = nullptr;
    Destroy();
}
