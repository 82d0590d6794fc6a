#pragma once
// The settings pages' services in the program: the modal OK / Cancel box
// over the page, a blocking sleep and the colour log.
#include "Settings/PageServices.h"

class wxWindow;

class DialogPageServices : public PageServices
{
public:
    explicit DialogPageServices(wxWindow* parent);

    bool Confirm(const wxString& text, const wxString& caption) override;
    void Sleep(int milliseconds) override;
    void Log(const wxString& text) override;

private:
    wxWindow* m_parent;
};
