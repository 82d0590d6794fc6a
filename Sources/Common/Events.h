#pragma once
// The program's custom event types. Every one is a wxCommandEvent, window id 0
// unless noted; handlers accept any id. All are queued with wxQueueEvent but
// MYEVT_SELECT_CAMERA, which is handled at once (ProcessCommandEvent).
#include <wx/event.h>

wxDECLARE_EVENT(MYEVT_SOURCE_FOUND, wxCommandEvent);        // string: NDI source name -> app
wxDECLARE_EVENT(MYEVT_DETECTION_ENDED, wxCommandEvent);     // discovery thread ended -> app
wxDECLARE_EVENT(MYEVT_STOP_DETECTION, wxCommandEvent);      // rescan, first -> app
wxDECLARE_EVENT(MYEVT_RESTART_DETECTION, wxCommandEvent);   // rescan, after clearing -> app
wxDECLARE_EVENT(MYEVT_SELECT_CAMERA, wxCommandEvent);       // string: ADDRESS -> app
wxDECLARE_EVENT(MYEVT_FULL_VIEW, wxCommandEvent);           // string: ADDRESS -> app
wxDECLARE_EVENT(MYEVT_LOG, wxCommandEvent);                 // string: one log text; int: its LogKind -> main frame
wxDECLARE_EVENT(MYEVT_TITLEBAR_MINIMIZE, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_TITLEBAR_MAXIMIZE, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_TITLEBAR_CLOSE, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_CAMERA_ADDRESS_CHANGED, wxCommandEvent);  // int: list row
wxDECLARE_EVENT(MYEVT_CAMERA_DELETE, wxCommandEvent);           // int: list row
wxDECLARE_EVENT(MYEVT_CAMERA_FW_UPDATE, wxCommandEvent);        // int: list row
wxDECLARE_EVENT(MYEVT_SLIDER, wxCommandEvent);              // id: slider; int: value; string: reason
wxDECLARE_EVENT(MYEVT_WEB_SHOW_LOGIN, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_WEB_REQUEST_FAILED, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_WEB_LOGGED_IN, wxCommandEvent);
wxDECLARE_EVENT(MYEVT_WEB_UPLOAD_DONE, wxCommandEvent);

// Queues a command event of the given type to the handler (never processed synchronously).
// The origin becomes the event object, so a handler up the window tree can tell
// which of several windows sent it.
void QueueCommandEvent(wxEvtHandler* target, wxEventType type, const wxString& text = wxString(),
                       int value = 0, int id = 0, wxObject* origin = nullptr);
// Has the handler take a command event of the given type at once, before the
// caller goes on: for operator input that the input after it must find done.
void ProcessCommandEvent(wxEvtHandler* target, wxEventType type, const wxString& text = wxString());
