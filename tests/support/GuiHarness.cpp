/*
 * Runs the wx event loop by hand for GUI tests, answers modal dialogs and reads back what the X
 * server shows. SaveScreenshot chains the parts: DrawAndWait asks for a redraw and pumps until it
 * is painted, ScreenPixels copies the pixels and SaveImage writes them as PNG. ScreenPixels called
 * alone takes the screen as it stands. The pumping uses the active loop and wxTheApp, so the
 * application must exist first.
 */
#include "support/GuiHarness.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace gui {

namespace {

void CountPaint(GdkFrameClock*, gpointer painted)
{
    ++*static_cast<int*>(painted);
}

// Asks GTK to draw the window anew and runs the loop until a frame begun
// after the request has been painted, then until the X server has taken
// every drawing request: what a screenshot reads then is what was drawn.
// A window not on screen draws nothing to wait for.
void DrawAndWait(wxWindow* window)
{
    window->Refresh();
    GtkWidget* widget = window->GetHandle();
    GdkFrameClock* clock = widget && gtk_widget_is_drawable(widget) ? gtk_widget_get_frame_clock(widget) : nullptr;
    if (clock)
    {
        int painted = 0;
        const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(CountPaint), &painted);
        // If no frame is painted, this ends at the default timeout and the function carries on.
        PumpUntil([&] { return painted > 0; });
        // The clock outlives this block, and a later frame would write to painted after it is
        // gone.
        g_signal_handler_disconnect(clock, handler);
    }
    PumpPending();
    gdk_display_sync(gdk_display_get_default());
}

} // namespace

void PumpPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The limit keeps events that always queue new ones from holding the caller here; anything
    // beyond 100 stays queued.
    for (int i = 0; i < 100 && loop && loop->Pending(); ++i)
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        wxTheApp->ProcessPendingEvents();
        // Sleeps up to 5 ms for an event, so waiting doesn't keep the processor busy.
        if (loop)
            loop->DispatchTimeout(5);
        wxTheApp->ProcessIdle();
    }
    return true;
}

wxWindow* FindWindow(const wxString& name, wxWindow* parent)
{
    return wxWindow::FindWindowByName(name, parent);
}

ModalCatcher::ModalCatcher(int answer) : m_answer(answer)
{
    Register();
}

ModalCatcher::~ModalCatcher()
{
    Unregister();
}

int ModalCatcher::Enter(wxDialog* dialog)
{
    Shown shown;
    shown.title = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        shown.message = box->GetMessage();
    // Recorded before the callback runs, so onDialog already finds the dialog in Seen().
    m_seen.push_back(shown);
    // Any result but wxID_NONE becomes the dialog's answer; with wxID_NONE wx shows the dialog
    // after all.
    return onDialog ? onDialog(dialog) : m_answer;
}

wxString SaveScreenshot(wxWindow* window, const wxString& name)
{
    if (!window)
        return wxString();
    DrawAndWait(window);
    return SaveImage(ScreenPixels(window), name);
}

wxString SaveImage(const wxImage& image, const wxString& name)
{
    if (!image.IsOk())
        return wxString();
    // wxPATH_MKDIR_FULL creates missing parent folders and accepts a folder that already exists.
    wxFileName::Mkdir(VELDRAN_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxString(VELDRAN_SCREENSHOT_DIR) + "/" + name + ".png";
    // Added only when missing, as the application may have registered it; wxImage takes ownership.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : wxString();
}

// The root window's pixels, where any window above it shows, cut to the
// screen. Read in the process: a screenshot program started for it cost more
// than most tests.
wxImage ScreenPixels(wxWindow* window)
{
    GdkWindow* root = gdk_get_default_root_window();
    // A window partly off screen gives a smaller image: at x = -10 with width 100, the columns 0
    // to 89 remain.
    const wxRect r = window->GetScreenRect().Intersect(
        wxRect(0, 0, gdk_window_get_width(root), gdk_window_get_height(root)));
    if (r.IsEmpty())
        return wxImage();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, r.x, r.y, r.width, r.height);
    if (!pixbuf)
        return wxImage();
    wxImage image(r.width, r.height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    // Rows may be padded and pixels may have a fourth channel, while wxImage packs three bytes
    // each. With stride 304 and three channels, the pixel at x = 2, y = 1 starts at 304 + 6 = 310.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    unsigned char* out = image.GetData();
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x, out += 3)
            std::copy_n(pixels + size_t(y) * size_t(stride) + size_t(x) * size_t(channels), 3, out);
    g_object_unref(pixbuf);
    return image;
}

bool SameLeavingScrollBar(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    // An image 300 wide is compared over its first 284 columns. At 16 or less nothing is left to
    // compare, so equal sizes are enough; max keeps the count from going negative before the cast
    // to size_t.
    const int columns = std::max(0, a.GetWidth() - 16);
    for (int y = 0; y < a.GetHeight(); ++y)
    {
        const size_t row = size_t(y) * size_t(a.GetWidth()) * 3;
        if (!std::equal(a.GetData() + row, a.GetData() + row + size_t(columns) * 3, b.GetData() + row))
            return false;
    }
    return true;
}

void RedrawWindow(wxWindow* window)
{
    DrawAndWait(window);
}

} // namespace gui
