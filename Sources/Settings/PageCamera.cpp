/*
 * Keeps a stack of running operations and answers, for the innermost one, which camera, record and
 * view its steps may use. Begin pushes, End pops, and the getters work out their answer afresh on
 * each call, so a camera change during a wait takes effect at the next step.
 */
#include "Settings/PageCamera.h"

#include "Camera/CameraInfo.h"
#include "Settings/SettingsView.h"

namespace
{
// Where the controls' updates of an operation go once they show another camera.
class DroppingView : public SettingsView
{
public:
    // False tells the caller that no slider was moved.
    bool SetSliderPosition(int, int) override { return false; }
    void SetSliderMaximum(int, int) override {}
    void SelectButton(int) override {}
    void SetComboChoices(int, const std::vector<wxString>&) override {}
    void SetComboText(int, const wxString&) override {}
    void SetValueText(int, const wxString&) override {}
    void SetLabelColour(int, LabelColour) override {}
    void Enable(int, bool) override {}
};

DroppingView g_droppingView;
} // namespace

// The camera an operation started on, and a copy of that camera's record to
// take the stores once the slot no longer holds it.
struct PageCamera::Taken
{
    explicit Taken(CameraInfo* record)
        : camera(record)
    {
        if (record != nullptr)
            standIn = *record;
    }

    const OperationCamera camera;
    CameraInfo standIn;
};

PageCamera::PageCamera(CameraInfo* const& attached, const wxString& address, SettingsView& controls)
    : m_attached(attached)
    , m_address(address)
    , m_controls(controls)
{
}

PageCamera::~PageCamera() = default;

void PageCamera::Begin()
{
    m_runs.push_back(std::make_unique<Taken>(m_attached));
}

void PageCamera::End()
{
    m_runs.pop_back();
}

void PageCamera::AsAttached(const std::function<void()>& step)
{
    const size_t hidden = m_hidden;
    // With two operations under way this hides both; a Begin inside the step makes a third, which
    // Innermost does see.
    m_hidden = m_runs.size();
    step();
    m_hidden = hidden;
}

PageCamera::Taken* PageCamera::Innermost() const
{
    return m_runs.size() > m_hidden ? m_runs.back().get() : nullptr;
}

OperationCamera PageCamera::Camera() const
{
    const Taken* run = Innermost();
    return run != nullptr ? run->camera : OperationCamera(m_attached);
}

CameraInfo* PageCamera::Record() const
{
    Taken* run = Innermost();
    if (run == nullptr)
        return m_attached;
    return run->camera.Present() ? run->camera.Record() : &run->standIn;
}

bool PageCamera::Shown() const
{
    const Taken* run = Innermost();
    return run == nullptr || (run->camera.Present() && run->camera.Is(m_attached, m_address));
}

SettingsView& PageCamera::View() const
{
    return Shown() ? m_controls : g_droppingView;
}
