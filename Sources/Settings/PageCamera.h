#pragma once
// The camera a settings page's steps work on. Each event (a slider, button,
// combo, label click, REVERT) is one operation: it takes the attached camera
// when it starts and every send, re-read and store of it goes to that camera
// to its end, though another camera may be attached during a reply wait.
// The controls follow it only while that camera is still the one attached;
// once its slot no longer holds it, sends fail and stores are dropped.
// Operations nest when an event is handled inside another's wait; outside
// any, the steps work on the attached camera.
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "Camera/OperationCamera.h"

class CameraInfo;
class SettingsView;

class PageCamera
{
public:
    // attached and address are the page's binding, read at every step;
    // controls are the page's.
    PageCamera(CameraInfo* const& attached, const wxString& address, SettingsView& controls);
    ~PageCamera();

    PageCamera(const PageCamera&) = delete;
    PageCamera& operator=(const PageCamera&) = delete;

    // An operation starts on the attached camera (none without a record),
    // inside the one under way.
    void Begin();
    // The innermost operation ends.
    void End();
    // Runs the step on the attached camera as if no operation were under way:
    // a camera attached during a wait is shown at once.
    void AsAttached(const std::function<void()>& step);

    // The camera sends go to: the innermost operation's, or the attached one.
    OperationCamera Camera() const;
    // The operation's record while its slot still holds its camera, else a
    // stand-in (its copy from the start) whose stores are dropped; outside an
    // operation the attached one.
    CameraInfo* Record() const;
    // The operation's camera is still attached, so the controls show it.
    bool Shown() const;
    // The controls while they show the operation's camera; otherwise a view
    // that keeps nothing.
    SettingsView& View() const;

private:
    struct Taken;

    Taken* Innermost() const;

    CameraInfo* const& m_attached;
    const wxString& m_address;
    SettingsView& m_controls;
    // Operations under way, the innermost last; the first m_hidden are set
    // aside by AsAttached.
    std::vector<std::unique_ptr<Taken>> m_runs;
    size_t m_hidden = 0;
};
