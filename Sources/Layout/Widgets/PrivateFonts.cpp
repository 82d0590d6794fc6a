/*
 * Finds each listed font file under one of several root folders and registers it with wxWidgets
 * for this program alone. A font that fails does not stop the others; its path goes into the
 * returned list.
 */
#include "Layout/Widgets/PrivateFonts.h"

#include <wx/filename.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace {
const char* const kFontFiles[] = {
    "Fonts/Montserrat-Regular.ttf",
    "Fonts/Montserrat-SemiBold.ttf",
    "Fonts/Montserrat-Black.ttf",
    "Fonts/Montserrat-Bold.ttf",
};

wxString Locate(const wxString& relative)
{
    const wxString roots[] = {
        wxGetCwd(),
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
        VELDRAN_SOURCE_ROOT,
    };
    // The first root that has the file wins, so the order of the array is the priority.
    for (const wxString& root : roots)
    {
        const wxFileName candidate(root + "/" + relative);
        if (candidate.FileExists())
            return candidate.GetFullPath();
    }
    // Found nowhere: the relative name goes back, and AddPrivateFonts lists it as failed.
    return relative;
}
}

wxArrayString AddPrivateFonts()
{
    wxArrayString failed;
    for (const char* file : kFontFiles)
    {
        const wxString path = Locate(file);
        // The caller reports failures once the colour log exists; a modal error
        // box here would stall an unattended start.
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !wxFont::AddPrivateFont(path))
            failed.Add(path);
    }
    return failed;
}
