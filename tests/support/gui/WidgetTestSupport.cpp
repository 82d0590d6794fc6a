/*
 * Drives real widgets on a real X display and reads back what they did. Each input helper sends
 * its event and then calls Settle, so its effects have been dispatched before the test looks at
 * them. A test shows a frame first, since focus and screen positions need a realised GDK window.
 * Waits that run out fail through ASSERT_TRUE, which leaves only the helper itself; the calling
 * test goes on. Rendering and look comparison work on the widgets directly, without input.
 */
#include "support/gui/WidgetTestSupport.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "Common/Events.h"
#include "support/GuiHarness.h"

// gtest finds PrintTo by argument-dependent lookup, so the overloads for wx types sit in the
// global namespace beside them. The int casts keep the channels from printing as characters.
void PrintTo(const wxColour& colour, std::ostream* os)
{
    *os << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}

void PrintTo(const wxPoint& point, std::ostream* os)
{
    *os << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const wxSize& size, std::ostream* os)
{
    *os << size.x << "x" << size.y;
}

namespace widgettest {

namespace {
// One a call: a simulator outliving the toolkit would talk to a closed display.
wxUIActionSimulator Input()
{
    return wxUIActionSimulator();
}

// Null until the window is realised, which ShowOnScreen checks for while it waits.
GdkWindow* GdkOf(wxWindow* window)
{
    return gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
}
}

TestFrame::TestFrame(const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "widget test", pos, size, wxBORDER_NONE)
{
}

void PrintTo(const SliderEvent& e, std::ostream* os)
{
    *os << "{id " << e.id << ", " << e.value << ", \"" << e.reason.utf8_str() << "\"}";
}

Recorder::Recorder(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    SetBackgroundColour(wxColour(36, 36, 36));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(this, 1, wxEXPAND);
    parent->SetSizer(sizer);
    // Command events climb from child to parent, so binding on the panel catches those its
    // children leave unhandled. No handler skips, so the events stop here.
    Bind(MYEVT_SLIDER, [this](wxCommandEvent& e) { sliders.push_back({e.GetId(), e.GetInt(), e.GetString()}); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { buttons.push_back(e.GetId()); });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { comboChoices.push_back(e.GetSelection()); });
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++textEvents; });
}

void Settle()
{
    // Handlers run by the pump can send new requests, whose events arrive only after another sync;
    // one round would miss them.
    for (int round = 0; round < 3; ++round)
    {
        gdk_display_sync(gdk_display_get_default());
        gui::PumpPending();
    }
}

void ShowOnScreen(wxTopLevelWindow* frame)
{
    frame->Show();
    ASSERT_TRUE(gui::PumpUntil([&] {
        GdkWindow* window = GdkOf(frame);
        // Viewable alone is not enough: the position wx holds and the one the server reports must
        // agree, or client coordinates would turn into wrong screen points.
        return window && gdk_window_is_viewable(window) && ScreenOrigin(frame) == frame->GetPosition();
    }));
    Settle();
}

void ShowBarsAtTop(wxTopLevelWindow* frame, std::initializer_list<wxWindow*> bars)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* bar : bars)
        sizer->Add(bar, 0, wxEXPAND);
    sizer->AddStretchSpacer();
    frame->SetSizer(sizer);
    ShowOnScreen(frame);
}

void FocusFrame(wxTopLevelWindow* frame)
{
    gdk_window_focus(GdkOf(frame), GDK_CURRENT_TIME);
    ASSERT_TRUE(gui::PumpUntil([&] { return frame->IsActive(); }));
    Settle();
}

void PointerToScreen(const wxPoint& point)
{
    Input().MouseMove(point);
    // The press that follows goes wherever the pointer is, so the move must have taken effect
    // first.
    ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == point; }));
    Settle();
}

void PointerTo(wxWindow* window, const wxPoint& point)
{
    PointerToScreen(window->ClientToScreen(point));
}

void LeftDown()
{
    Input().MouseDown();
    Settle();
}

void LeftUp()
{
    Input().MouseUp();
    Settle();
}

void Click(wxWindow* window, const wxPoint& point)
{
    PointerTo(window, point);
    LeftDown();
    LeftUp();
}

void RightClick(wxWindow* window, const wxPoint& point)
{
    PointerTo(window, point);
    Input().MouseDown(wxMOUSE_BTN_RIGHT);
    Input().MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
}

void DoubleClick(wxWindow* window, const wxPoint& point)
{
    PointerTo(window, point);
    Input().MouseDblClick();
    Settle();
}

void KeyDown(int keyCode)
{
    Input().KeyDown(keyCode);
    Settle();
}

void KeyUp(int keyCode)
{
    Input().KeyUp(keyCode);
    Settle();
}

void Wheel(int notches)
{
    // X reports the wheel as buttons: 4 scrolls up, 5 down. Wheel(-3) thus becomes three clicks of
    // button 4.
    const int button = notches > 0 ? 5 : 4;
    const wxString command = wxString::Format("xdotool click --repeat %d --delay 20 %d", std::abs(notches), button);
    wxArrayString out, err;
    // Without wxEXEC_NODISABLE a synchronous wxExecute disables the program's windows while it
    // waits, and the wheel events would reach disabled widgets.
    ASSERT_EQ(wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE), 0) << command;
    Settle();
}

wxPoint ScreenOrigin(wxWindow* window)
{
    gint x = 0, y = 0;
    gdk_window_get_origin(GdkOf(window), &x, &y);
    return wxPoint(x, y);
}

// The plain function pointer and void* let the Render template pass any widget type while the
// drawing code stays here.
wxImage RenderWith(const wxSize& size, void (*draw)(void*, wxDC&), void* widget)
{
    wxBitmap bitmap(size, 24);
    {
        // The inner scope ends the DC, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        draw(widget, dc);
    }
    return bitmap.ConvertToImage();
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

namespace
{
struct ControlLook
{
    wxString kind;
    wxRect rect;
    wxString label;
    bool shown;
    bool enabled;
    bool operator!=(const ControlLook& o) const
    {
        return kind != o.kind || rect != o.rect || label != o.label || shown != o.shown || enabled != o.enabled;
    }
};

// Lists children depth first, each parent before its own children: a panel with two buttons
// followed by a label gives panel 0, buttons 1 and 2, label 3. Those are the numbers SameLook
// reports. Rectangles are relative to the parent.
void CollectLooks(wxWindow* window, std::vector<ControlLook>& looks)
{
    for (wxWindow* child : window->GetChildren())
    {
        // Dialogs and popup frames are children too, but are not part of the picture inside the
        // window.
        if (child->IsTopLevel())
            continue;
        // IsThisEnabled gives the child's own flag, so a disabled parent does not mark its whole
        // subtree.
        looks.push_back({child->GetClassInfo()->GetClassName(), child->GetRect(), child->GetLabel(), child->IsShown(),
                         child->IsThisEnabled()});
        CollectLooks(child, looks);
    }
}
} // namespace

testing::AssertionResult SameLook(wxWindow* window, wxWindow* other)
{
    // The two roots are compared by size only; their labels and positions may differ.
    if (window->GetSize() != other->GetSize())
        return testing::AssertionFailure() << "sizes differ";
    std::vector<ControlLook> a, b;
    CollectLooks(window, a);
    CollectLooks(other, b);
    if (a.size() != b.size())
        return testing::AssertionFailure() << a.size() << " against " << b.size() << " children";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return testing::AssertionFailure()
                   << "child " << i << " " << a[i].kind << " \"" << a[i].label << "\" at " << a[i].rect.x << ","
                   << a[i].rect.y << " " << a[i].rect.width << "x" << a[i].rect.height << " against " << b[i].kind
                   << " \"" << b[i].label << "\" at " << b[i].rect.x << "," << b[i].rect.y << " " << b[i].rect.width
                   << "x" << b[i].rect.height;
    return testing::AssertionSuccess() << a.size() << " children alike";
}

} // namespace widgettest
