/*
 * Runs a settings engine against a simulated camera and plays the operator, with maps and lists in
 * place of windows and dialogs. Start builds the simulator, the camera record and the engine in
 * that order, and the operator methods then call the engine's handlers. Sliders moved by the
 * engine queue a report in the view, and Drain hands these back to the engine afterwards, as an
 * event loop would. Tests compare the view, the recorded services and the packets received since
 * the last mark.
 */
#include "EngineFixture.h"

#include <wx/utils.h>

#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "SimCameraSource.h"

using namespace veldran::test;

void RecordingSettingsView::Describe(const PageTable& table, int idBase)
{
    for (const SettingRow& row : table.rows)
    {
        // Without a maximum here SetSliderPosition refuses the slider, so this must run before the
        // engine places anything.
        if (row.kind == RowKind::Slider || row.kind == RowKind::Jog)
            maxima[row.id + idBase] = row.maximum;
        if (row.kind == RowKind::Switch && row.choices.size() == 2)
        {
            // A two-way switch has its buttons at the row id plus 1 and plus 2. Row 10 at base 150
            // pairs 161 with 162, and pressing one releases the other.
            partners[row.id + idBase + 1] = row.id + idBase + 2;
            partners[row.id + idBase + 2] = row.id + idBase + 1;
        }
    }
}

bool RecordingSettingsView::SetSliderPosition(int id, int position)
{
    const auto max = maxima.find(id);
    // An unknown slider or a position out of range leaves the old position and queues no report.
    if (max == maxima.end() || position < 0 || position > max->second)
        return false;
    positions[id] = position;
    // Queued and not delivered at once, so the engine is not entered again while it is still
    // placing controls.
    reports.emplace_back(id, position);
    return true;
}

void RecordingSettingsView::SetSliderMaximum(int id, int maximum)
{
    maxima[id] = maximum;
}

void RecordingSettingsView::SelectButton(int id)
{
    pressed.insert(id);
    const auto partner = partners.find(id);
    if (partner != partners.end())
        pressed.erase(partner->second);
}

void RecordingSettingsView::SetComboChoices(int id, const std::vector<wxString>& list)
{
    choices[id] = list;
}

void RecordingSettingsView::SetComboText(int id, const wxString& text)
{
    comboText[id] = text;
}

void RecordingSettingsView::SetValueText(int id, const wxString& text)
{
    valueText[id] = text;
}

void RecordingSettingsView::SetLabelColour(int id, LabelColour colour)
{
    labels[id] = colour;
}

void RecordingSettingsView::Enable(int id, bool on)
{
    enabled[id] = on;
}

bool RecordingSettingsView::IsEnabled(int id) const
{
    const auto it = enabled.find(id);
    // A control the engine never touched counts as enabled.
    return it == enabled.end() || it->second;
}

std::string RecordingSettingsView::Colour(int labelId) const
{
    const auto it = labels.find(labelId);
    if (it == labels.end())
        return "grey";
    return it->second == LabelColour::Red ? "red" : "white";
}

bool RecordingServices::Confirm(const wxString& text, const wxString& caption)
{
    // The box is recorded before the callback runs and the answer is read after it, so the
    // callback can inspect the question and change the reply.
    boxes.emplace_back(text, caption);
    if (whileAsking)
        whileAsking();
    return answer;
}

void RecordingServices::Sleep(int milliseconds)
{
    sleeps.push_back(milliseconds);
    // The wait really happens, so packet arrival times show the pauses.
    wxMilliSleep(milliseconds);
}

void RecordingServices::Log(const wxString& text)
{
    log.push_back(text);
}

void EngineTest::Start(PageTable table, const EngineSetup& setup)
{
    std::string error;
    m_camera = CamsimProcess::Start(veldran::test::TableCamsimConfig(setup.serial, setup.camera), &error);
    ASSERT_TRUE(m_camera) << error;
    // State goes in before the camera is added, so the first read already sees it.
    for (const std::string& state : setup.cameraState)
        Sim(state);
    m_control = std::make_unique<CameraControl>(0, static_cast<unsigned short>(m_camera->UdpPort()));
    // The sequence number is a global and would otherwise carry over from an earlier test in the
    // same process.
    g_viscaSequence = 0;
    // A fatal failure inside a helper returns only from that helper; the wrapper makes Start stop
    // too.
    ASSERT_NO_FATAL_FAILURE(veldran::test::AddSimCamera(*m_camera, setup.serial, m_port, *m_control, m_record));
    ASSERT_TRUE(m_record->m_identified);
    m_snapshot.SetSavedValues(*m_record);

    // The view must read the table before it is moved into the engine.
    m_view.Describe(table, setup.idBase);
    m_engine = std::make_unique<SettingsEngine>(std::move(table), *m_control, m_view, m_services,
                                                PageState{m_address, m_record, m_snapshot}, setup.idBase);
    m_engine->SetCamera(m_record, true);
    // Attaching moves sliders, so their reports are delivered before sleeps and traffic are
    // cleared and the test starts from a quiet state.
    Drain();
    m_services.sleeps.clear();
    MarkTraffic();
}

void EngineTest::Reattach()
{
    m_engine->SetCamera(m_record, false);
    Drain();
}

void EngineTest::Drain()
{
    while (!m_view.reports.empty())
    {
        const auto [id, position] = m_view.reports.front();
        // Taken off before the call, because the handler may queue further reports, which this
        // loop then delivers too.
        m_view.reports.pop_front();
        m_engine->OnSlider(id, position, wxString());
    }
}

std::vector<std::string> EngineTest::Packets() const
{
    return m_camera->PacketsSince(m_mark);
}

std::vector<int64_t> EngineTest::ArrivalTimes() const
{
    std::vector<int64_t> times;
    m_camera->PacketsSince(m_mark, &times);
    return times;
}

void EngineTest::MarkTraffic()
{
    m_mark = m_camera->ReceivedCount();
}

void EngineTest::Sim(const std::string& command)
{
    ASSERT_EQ(m_camera->MustControl(command), "") << command;
}

int EngineTest::SimValue(const std::string& name)
{
    // Base 0 accepts decimal and hex: "ok 0x1a" gives 26. An answer with nothing after the prefix
    // gives -999.
    const std::string answer = m_camera->Control("get " + name);
    // "ok VALUE"
    return answer.size() > 3 ? std::stoi(answer.substr(3), nullptr, 0) : -999;
}

void EngineTest::Slide(int id, int position, const wxString& reason)
{
    // Written straight into the map, since an operator's move must not queue a report as
    // SetSliderPosition does.
    m_view.positions[id] = position; // where the operator left it
    m_engine->OnSlider(id, position, reason);
    Drain();
}

void EngineTest::Click(int id)
{
    m_engine->OnButton(id);
    Drain();
}

void EngineTest::Choose(int id, const wxString& text)
{
    m_view.comboText[id] = text;
    m_engine->OnCombo(id, text);
    Drain();
}

void EngineTest::ClickLabel(int id)
{
    m_engine->OnLabelClicked(id);
    Drain();
}
