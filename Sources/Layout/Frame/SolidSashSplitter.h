#pragma once
// A splitter whose sash is one solid rectangle of the sash grey, wherever
// the splitter draws it: when painted, while the sash is dragged (the panes
// follow at once, no tracker line), when the pointer is over it and when a
// pane is split in again. The toolkit's native sash is never drawn.
#include <wx/splitter.h>

class SolidSashSplitter : public wxSplitterWindow
{
public:
    SolidSashSplitter(wxWindow* parent, long style, const wxString& name);

protected:
    void DrawSash(wxDC& dc) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSashMoved(wxSplitterEvent& event);
};
