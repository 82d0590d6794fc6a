/*
 * Passes the text wxLog hands it to the colour log.
 */
#include "Layout/MyColourLogTarget.h"

#include "Layout/MyColourLog.h"

void MyColourLogTarget::DoLogText(const wxString& message)
{
    m_log.AppendText(message + "\n");
}
