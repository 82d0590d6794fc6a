#pragma once
// The main frame: title, colour log and the table of camera sources.
#include <wx/frame.h>

#include <vector>

#include "Common/Log.h"
#include "Discovery/MyCameraSource.h"

class wxTextCtrl;
class wxLog;

// What the frame needs of the application that creates it.
class MainFrameOwner
{
public:
    virtual ~MainFrameOwner() = default;
    // Called first thing when the frame closes: the owner forgets the frame.
    virtual void MainFrameClosing() = 0;
};

class MyLayout2 : public wxFrame, public LogTarget
{
public:
    static constexpr int kMaxSources = 32;

    MyLayout2(MainFrameOwner* owner, const wxString& windowName);
    ~MyLayout2() override;

    // Copies the record into the source table; false (with a log line) when
    // it is full or the ADDRESS is already listed.
    bool AddCameraSource(const MyCameraSource& source, int id);
    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
    const MyCameraSource& GetSource(int index) const { return m_sources[index]; }
    // Index of the first source with that ADDRESS, or -1.
    int FindSource(const wxString& address) const;
    void SetCurrentSource(int index) { m_currentSource = index; }
    int GetCurrentSource() const { return m_currentSource; }

    wxTextCtrl* GetLogControl() const { return m_log; }

    // LogTarget: queues MYEVT_LOG to this frame.
    void QueueLogText(const wxString& text) override;

private:
    void OnLog(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    MainFrameOwner* m_owner;
    wxTextCtrl* m_log = nullptr;
    wxLog* m_previousLog = nullptr;
    std::vector<MyCameraSource> m_sources;
    int m_currentSource = -1;
};
