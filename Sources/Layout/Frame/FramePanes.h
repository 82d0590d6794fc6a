#pragma once
// The main frame's body: three splitters with a grey sash, the camera list
// over the property list on the left, the video area over the colour log on
// the right. The tool bar's pane buttons, bound when the panes are made,
// hide and show the left side and the log; the windows themselves stay, so
// what they show is kept meanwhile.
class MyColourLog;
class MyListCtrl;
class MySimpleWindow;
class MyToolbar;
class wxPanel;
class wxSplitterWindow;
class wxWindow;

class FramePanes
{
public:
    static constexpr int ID_CAMERA_LIST = 6006;
    static constexpr int ID_PROPERTY_LIST = 6007;

    // Builds the panes in frame, sized to its client area. The video area's
    // camera control listens on and sends to the VISCA ports given.
    FramePanes(wxWindow& frame, MyToolbar& toolbar, unsigned short viscaListenPort, unsigned short viscaCameraPort);

    // The outer splitter: what advanced mode covers.
    wxSplitterWindow& MainSplitter() const { return *m_pMainSplitter; }
    wxSplitterWindow& LeftSplitter() const { return *m_pLeftSplitter; }
    wxSplitterWindow& RightSplitter() const { return *m_pRightSplitter; }
    MyListCtrl& CameraList() const { return *m_pCameraList; }
    MyListCtrl& PropertyList() const { return *m_pPropertyList; }
    MySimpleWindow& Video() const { return *m_pVideo; }
    MyColourLog& Log() const { return *m_pLog; }

private:
    // Each press hides the pane when it was shown, shows it when not.
    void ToggleSourcePane();
    void ToggleLogPane();
    void BuildLeftSide(wxWindow& frame);
    void BuildRightSide(unsigned short viscaListenPort, unsigned short viscaCameraPort);

    wxSplitterWindow* m_pMainSplitter = nullptr;
    // The left side: the camera list over the property list.
    wxPanel* m_pLeftPanel = nullptr;
    wxSplitterWindow* m_pLeftSplitter = nullptr;
    MyListCtrl* m_pCameraList = nullptr;
    MyListCtrl* m_pPropertyList = nullptr;
    bool m_sourcePaneShown = true;
    // The right side: the video area over the colour log.
    wxPanel* m_pRightPanel = nullptr;
    wxSplitterWindow* m_pRightSplitter = nullptr;
    MySimpleWindow* m_pVideo = nullptr;
    MyColourLog* m_pLog = nullptr;
    bool m_logPaneShown = true;
};
