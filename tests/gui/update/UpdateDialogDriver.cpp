/*
 * Drives the update dialog from inside its own modal loop, because ShowModal blocks the caller
 * until the dialog ends. A scenario is queued on the dialog with CallAfter, waits in the loop
 * until the dialog is on screen, then runs. RunModal queues it for a dialog the test shows itself,
 * and the DialogAnswers hook does so for one that another window shows. The log reader turns the
 * text pane into lines a test can compare.
 */
#include "UpdateDialogDriver.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "Layout/Update/MyUpdateDlg.h"
#include "support/gui/WidgetTestSupport.h"

namespace updatetest {

void PrintTo(const LogLine& line, std::ostream* os)
{
    *os << '"' << line.text.utf8_string() << "\" in ";
    ::PrintTo(line.colour, os);
}

std::vector<LogLine> LogLines(wxTextCtrl* pane)
{
    std::vector<LogLine> lines;
    const wxString all = pane->GetValue();
    long start = 0;
    // A final newline adds no empty line: for two letters and a newline, start becomes 3, which is
    // the length, and the loop ends.
    while (start < static_cast<long>(all.length()))
    {
        long end = all.find('\n', static_cast<size_t>(start));
        if (end == static_cast<long>(wxString::npos))
            end = static_cast<long>(all.length());
        const wxString line = all.Mid(static_cast<size_t>(start), static_cast<size_t>(end - start));
        wxTextAttr style;
        pane->GetStyle(start + 1, style);
        // "[yy-mm-dd hh:mm:ss] " is 20 characters.
        lines.push_back({line.Mid(20), style.GetTextColour()});
        start = end + 1;
    }
    return lines;
}

namespace {
void Schedule(MyUpdateDlg* dialog, const std::function<void()>& scenario)
{
    // The scenario is captured by value, as the caller's function object may be gone when the
    // queued call runs.
    dialog->CallAfter([dialog, scenario] {
        gui::PumpUntil([dialog] { return dialog->IsShownOnScreen(); });
        widgettest::Settle();
        scenario();
        // A scenario may have closed the dialog itself, so EndModal is called only while the
        // dialog is still modal.
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
}
}

DialogAnswers::DialogAnswers(const wxString& chosen) : path(chosen)
{
    onDialog = [this](wxDialog* dialog) -> int {
        if (auto* update = dynamic_cast<MyUpdateDlg*>(dialog))
        {
            if (scenario)
                Schedule(update, [this, update] { scenario(update); });
            return wxID_NONE;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            // The chooser takes the path in once it has read the folder.
            files->SetPath(path);
            EXPECT_TRUE(gui::PumpUntil([&] { return files->GetPath() == path; })) << files->GetPath();
            return wxID_OK;
        }
        return wxID_OK;
    };
}

std::vector<wxString> DialogAnswers::Boxes() const
{
    std::vector<wxString> boxes;
    for (const Shown& shown : Seen())
        if (!shown.message.empty())
            boxes.push_back(shown.message);
    return boxes;
}

void RunModal(MyUpdateDlg* dialog, const std::function<void()>& scenario)
{
    Schedule(dialog, scenario);
    dialog->ShowModal();
}

void Press(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    widgettest::Click(window, wxPoint(size.x / 2, size.y / 2));
}

void ChooseFile(MyUpdateDlg* dialog)
{
    Press(dialog->GetOpenButton());
}

} // namespace updatetest
