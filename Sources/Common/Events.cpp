/*
 * Defines the event types and two ways to deliver one. QueueCommandEvent allocates an event and
 * hands it to the target's queue, to be handled later by the event loop. ProcessCommandEvent
 * builds its event on the stack and returns once the handlers have run. Both do nothing when the
 * target is null.
 */
#include "Common/Events.h"

// wxDEFINE_EVENT makes each type with wxNewEventType during static initialisation.

wxDEFINE_EVENT(MYEVT_SOURCE_FOUND, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_DETECTION_ENDED, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_STOP_DETECTION, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_RESTART_DETECTION, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_SELECT_CAMERA, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_FULL_VIEW, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_LOG, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_TITLEBAR_MINIMIZE, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_TITLEBAR_MAXIMIZE, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_TITLEBAR_CLOSE, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_CAMERA_ADDRESS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_CAMERA_DELETE, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_CAMERA_FW_UPDATE, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_SLIDER, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_WEB_SHOW_LOGIN, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_WEB_REQUEST_FAILED, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_WEB_LOGGED_IN, wxCommandEvent);
wxDEFINE_EVENT(MYEVT_WEB_UPLOAD_DONE, wxCommandEvent);

void QueueCommandEvent(wxEvtHandler* target, wxEventType type, const wxString& text, int value, int id,
                       wxObject* origin)
{
    if (!target)
        return;
    auto* event = new wxCommandEvent(type, id);
    // Clone makes a deep copy, so the queued text shares no buffer with the caller's string when
    // another thread handles the event.
    event->SetString(text.Clone());
    event->SetInt(value);
    event->SetEventObject(origin);
    // The queue owns the event from here on and deletes it after handling, so it must not be
    // touched again.
    wxQueueEvent(target, event);
}

void ProcessCommandEvent(wxEvtHandler* target, wxEventType type, const wxString& text)
{
    if (!target)
        return;
    wxCommandEvent event(type, 0);
    event.SetString(text);
    target->SafelyProcessEvent(event);
}
