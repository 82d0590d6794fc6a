#pragma once
// Driving the update dialog as the operator does: shown modally, its file
// dialog answered with a path, its buttons pressed with the real pointer.
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <vector>

#include "support/GuiHarness.h"

class MyUpdateDlg;
class wxTextCtrl;
class wxWindow;

namespace updatetest {

const wxColour kOrangeRed(255, 69, 0);
const wxColour kCyan(0, 255, 255);
const wxColour kWhite(255, 255, 255);

struct LogLine
{
    wxString text; // without the time stamp
    wxColour colour;
    bool operator==(const LogLine& o) const { return text == o.text && colour == o.colour; }
};
void PrintTo(const LogLine& line, std::ostream* os);
// The lines of a time-stamped log pane with the colour each was drawn in.
std::vector<LogLine> LogLines(wxTextCtrl* pane);

// Answers the dialogs the update dialog opens: the file dialog with path,
// message boxes with OK (recorded). The update dialog itself is shown.
class DialogAnswers : public gui::ModalCatcher
{
public:
    explicit DialogAnswers(const wxString& path = wxString());
    wxString path;
    // Run inside the modal loop of an update dialog that someone else shows
    // (the main frame), as RunModal does.
    std::function<void(MyUpdateDlg*)> scenario;
    // Message boxes only, in order.
    std::vector<wxString> Boxes() const;
};

// Shows the dialog modally and runs the scenario inside its modal loop once
// the dialog is on screen; the dialog is ended after the scenario if it still runs.
void RunModal(MyUpdateDlg* dialog, const std::function<void()>& scenario);
// A real click in the middle of the window.
void Press(wxWindow* window);
// Picks the firmware file through the Open button and the (answered) file dialog.
void ChooseFile(MyUpdateDlg* dialog);

} // namespace updatetest
