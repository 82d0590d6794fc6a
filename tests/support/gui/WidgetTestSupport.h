#pragma once
// What the widget and bar tests share: a frame to put widgets in, a recorder of
// their events, real pointer and keyboard input through XTest, and rendering a
// widget into an image to look at its pixels.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <initializer_list>
#include <ostream>
#include <vector>

// Colours print as rgb(r, g, b) in failures.
void PrintTo(const wxColour& colour, std::ostream* os);
void PrintTo(const wxPoint& point, std::ostream* os);
void PrintTo(const wxSize& size, std::ostream* os);

namespace widgettest {

// A borderless shown frame on the private display; its maximised state is ours to set.
class TestFrame : public wxFrame
{
public:
    explicit TestFrame(const wxPoint& pos = wxPoint(100, 100), const wxSize& size = wxSize(640, 400));
    bool IsMaximized() const override { return maximized; }
    bool maximized = false;
};

struct SliderEvent
{
    int id;
    int value;
    wxString reason;
    bool operator==(const SliderEvent& o) const
    {
        return id == o.id && value == o.value && reason == o.reason;
    }
};
void PrintTo(const SliderEvent& e, std::ostream* os);

// A dark panel filling its frame that records the events its children raise.
class Recorder : public wxPanel
{
public:
    explicit Recorder(wxWindow* parent);
    std::vector<SliderEvent> sliders;
    std::vector<int> buttons;      // ids of wxEVT_BUTTON
    std::vector<int> comboChoices; // selections of wxEVT_COMBOBOX
    int textEvents = 0;
};

// Shows the frame and waits until it is on screen where it says it is.
void ShowOnScreen(wxTopLevelWindow* frame);
// Stacks the bars along the top of the frame, the rest left empty, and shows it.
void ShowBarsAtTop(wxTopLevelWindow* frame, std::initializer_list<wxWindow*> bars);
// Gives the frame the X keyboard focus (there is no window manager to do it).
void FocusFrame(wxTopLevelWindow* frame);
// Waits until the X server has handled every request so far and every event it
// produced has been dispatched, then handles what that queued.
void Settle();

// Whether two windows look alike child by child, in tree order: kind, place
// and size, text, shown and enabled; the first difference says where.
testing::AssertionResult SameLook(wxWindow* window, wxWindow* other);

// Real input; points are in window client coordinates.
void PointerTo(wxWindow* window, const wxPoint& point);
void PointerToScreen(const wxPoint& point);
void LeftDown();
void LeftUp();
void Click(wxWindow* window, const wxPoint& point);
void RightClick(wxWindow* window, const wxPoint& point);
void DoubleClick(wxWindow* window, const wxPoint& point);
void KeyDown(int keyCode);
void KeyUp(int keyCode);
// Wheel notches over whatever is under the pointer, down (positive) or up.
void Wheel(int notches);

// The window's real position on the screen, asked of the X server.
wxPoint ScreenOrigin(wxWindow* window);

// Renders window->Draw(dc) at the window's client size.
template <typename Widget>
wxImage Render(Widget* widget);
wxImage RenderWith(const wxSize& size, void (*draw)(void*, wxDC&), void* widget);
wxColour Pixel(const wxImage& image, int x, int y);

template <typename Widget>
wxImage Render(Widget* widget)
{
    return RenderWith(widget->GetClientSize(), [](void* w, wxDC& dc) { static_cast<Widget*>(w)->Draw(dc); },
                      widget);
}

} // namespace widgettest
