// The least a wxWidgets program does to put a window on the screen: the
// yardstick of the start-up bench.
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal");
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(MinimalApp);

int main(int argc, char** argv)
{
    setenv("GDK_BACKEND", "x11", 1);
    return wxEntry(argc, argv);
}
