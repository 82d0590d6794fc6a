/*
 * Answers a page's requests with wxWidgets calls; the sleep blocks the calling thread, so the
 * window handles no events meanwhile.
 */
#include "Layout/Pages/DialogPageServices.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "Common/Log.h"

DialogPageServices::DialogPageServices(wxWindow* parent)
    : m_parent(parent)
{
}

bool DialogPageServices::Confirm(const wxString& text, const wxString& caption)
{
    // Cancelling or dismissing the box yields something other than wxOK, hence false.
    return wxMessageBox(text, caption, wxOK | wxCANCEL | wxICON_EXCLAMATION, m_parent) == wxOK;
}

void DialogPageServices::Sleep(int milliseconds)
{
    wxMilliSleep(milliseconds);
}

void DialogPageServices::Log(const wxString& text)
{
    PostLogMessage(text);
}
