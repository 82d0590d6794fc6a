#include "support/GuiHarness.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace gui {

void PumpPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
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
    m_seen.push_back(shown);
    return onDialog ? onDialog(dialog) : m_answer;
}

wxString SaveScreenshot(wxWindow* window, const wxString& name)
{
    if (!window)
        return wxString();
    window->Refresh();
    window->Update();
    PumpPending();
    wxFileName::Mkdir(VELDRAN_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxString(VELDRAN_SCREENSHOT_DIR) + "/" + name + ".png";
    const wxRect r = window->GetScreenRect();
    const wxString command = wxString::Format("import -window root -crop %dx%d+%d+%d +repage %s",
                                              r.width, r.height, r.x, r.y, path);
    wxArrayString out, err;
    if (wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return wxString();
    return wxFileName::FileExists(path) ? path : wxString();
}

} // namespace gui
