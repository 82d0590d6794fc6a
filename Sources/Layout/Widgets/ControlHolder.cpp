#include "Layout/Widgets/ControlHolder.h"

#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

void ControlHolder::ReleaseAllIn(wxWindow& window)
{
    // Taken first: a stop's wait lets the event loop run, which may take a
    // window away meanwhile.
    std::vector<wxWeakRef<wxWindow>> children;
    for (wxWindow* child : window.GetChildren())
        children.emplace_back(child);
    if (auto* held = dynamic_cast<ControlHolder*>(&window))
        held->ReleaseHeld();
    for (const wxWeakRef<wxWindow>& child : children)
        if (child)
            ReleaseAllIn(*child.get());
}
