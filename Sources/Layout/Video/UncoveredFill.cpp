/*
 * Paints a container's background just where its update region is not covered by a shown child.
 */
#include "Layout/Video/UncoveredFill.h"

#include <wx/dc.h>
#include <wx/region.h>
#include <wx/window.h>

void FillUncovered(wxWindow& window, wxDC& dc)
{
    wxRegion open(window.GetUpdateRegion());
    // Top-level children, such as dialogs, are windows of their own and cover nothing here.
    for (const wxWindow* child : window.GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            open.Subtract(child->GetRect());
    if (open.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(window.GetBackgroundColour()));
    for (wxRegionIterator it(open); it; ++it)
        dc.DrawRectangle(it.GetRect());
}
