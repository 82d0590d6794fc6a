// A test's eyes inside the real program: preloaded into it (LD_PRELOAD), it
// writes what the windows show whenever the test asks, so that a test driving
// the program with the real pointer and keys knows where to click and what
// came of it. The program itself is not changed.
//
// VELDRAN_WINDOW_PROBE names a folder. Creating "request" in it makes the
// program write "windows" there (through "windows.tmp", so a reader never
// sees half a file), one line per window:
//   window <class> name=<name> shown=<0|1> rect=<x>,<y>,<w>,<h> label=<label>
// then, for a list, one line per row (screen rectangle of the whole row):
//   row <list name> <index> checked=<0|1> rect=... text=<col 0>|<col 1>|...
// for a choice its entries:
//   choice <name> selection=<n> items=<a>|<b>|...
// and for a text control, or the colour log, its text, line feeds written as \n:
//   text <name> value=<text>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

std::string Escaped(const wxString& text)
{
    std::string out;
    for (char c : std::string(text.utf8_str()))
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string Rect(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

void Describe(wxWindow* window, FILE* out)
{
    const wxRect screen(window->GetScreenPosition(), window->GetSize());
    std::fprintf(out, "window %s name=%s shown=%d rect=%s label=%s\n",
                 wxString(window->GetClassInfo()->GetClassName()).utf8_str().data(), Escaped(window->GetName()).c_str(),
                 window->IsShownOnScreen() ? 1 : 0, Rect(screen).c_str(), Escaped(window->GetLabel()).c_str());
    // wx's own type information: the program's classes have no exported RTTI.
    if (window->IsKindOf(wxCLASSINFO(wxListCtrl)))
    {
        auto* list = static_cast<wxListCtrl*>(window);
        for (long row = 0; row < list->GetItemCount(); ++row)
        {
            wxRect r;
            list->GetItemRect(row, r);
            r.SetPosition(list->ClientToScreen(r.GetPosition()));
            std::string texts;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                texts += (column ? "|" : "") + Escaped(list->GetItemText(row, column));
            std::fprintf(out, "row %s %ld checked=%d rect=%s text=%s\n", Escaped(list->GetName()).c_str(), row,
                         list->HasCheckBoxes() && list->IsItemChecked(row) ? 1 : 0, Rect(r).c_str(), texts.c_str());
        }
    }
    else if (window->IsKindOf(wxCLASSINFO(wxChoice)))
    {
        auto* choice = static_cast<wxChoice*>(window);
        std::string items;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            items += (i ? "|" : "") + Escaped(choice->GetString(i));
        std::fprintf(out, "choice %s selection=%d items=%s\n", Escaped(choice->GetName()).c_str(),
                     choice->GetSelection(), items.c_str());
    }
    else if (window->IsKindOf(wxCLASSINFO(wxTextCtrl)))
    {
        auto* text = static_cast<wxTextCtrl*>(window);
        std::fprintf(out, "text %s value=%s\n", Escaped(text->GetName()).c_str(), Escaped(text->GetValue()).c_str());
    }
    // The colour log draws its lines itself and gives them as its label.
    else if (window->GetName() == "text")
        std::fprintf(out, "text text value=%s\n", Escaped(window->GetLabel()).c_str());
    // Dialogs are children of the frame too: each is described once, as a top-level window.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            Describe(child, out);
}

void WriteWindows(const std::string& folder)
{
    const std::string temporary = folder + "/windows.tmp";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return;
    for (wxWindow* top : wxTopLevelWindows)
        Describe(top, out);
    std::fclose(out);
    std::rename(temporary.c_str(), (folder + "/windows").c_str());
}

// Polls for requests; the windows are read on the GUI thread, also while a
// modal dialog runs its own loop.
void Watch(std::string folder)
{
    const std::string request = folder + "/request";
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (access(request.c_str(), F_OK) != 0)
            continue;
        wxAppConsole* app = wxAppConsole::GetInstance();
        if (!app || !app->IsMainLoopRunning())
            continue;
        unlink(request.c_str());
        app->CallAfter([folder] { WriteWindows(folder); });
    }
}

__attribute__((constructor)) void StartProbe()
{
    const char* folder = std::getenv("VELDRAN_WINDOW_PROBE");
    if (!folder || !*folder)
        return;
    std::thread(Watch, std::string(folder)).detach();
}

} // namespace
