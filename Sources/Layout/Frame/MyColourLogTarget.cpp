/*
 * Hands each toolkit message to the colour log as its own line.
 */
#include "Layout/Frame/MyColourLogTarget.h"

#include "Layout/Frame/MyColourLog.h"

void MyColourLogTarget::DoLogText(const wxString& message)
{
    m_log.AppendText(message + "\n");
}
