#pragma once
// A settings engine over a page table, against one simulated camera, with a
// plain recording view and recorded services; no display.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Platform/Serial/SerialPort.h"
#include "Settings/PageServices.h"
#include "Settings/SettingsEngine.h"
#include "Settings/SettingsView.h"
#include "support/RecordingLog.h"

// The controls as the engine left them. A slider moved by code reports its
// position back later, as the real slider's queued event does.
class RecordingSettingsView : public SettingsView
{
public:
    // Slider ranges and button pairs of the table (at the id base).
    void Describe(const PageTable& table, int idBase);

    bool SetSliderPosition(int id, int position) override;
    void SetSliderMaximum(int id, int maximum) override;
    void SelectButton(int id) override;
    void SetComboChoices(int id, const std::vector<wxString>& choices) override;
    void SetComboText(int id, const wxString& text) override;
    void SetValueText(int id, const wxString& text) override;
    void SetLabelColour(int id, LabelColour colour) override;
    void Enable(int id, bool on) override;

    bool IsEnabled(int id) const;
    bool IsPressed(int id) const { return pressed.count(id) > 0; }
    // "white", "red" or "grey" (never painted).
    std::string Colour(int labelId) const;

    std::deque<std::pair<int, int>> reports; // slider id, position
    std::map<int, int> positions;
    std::map<int, int> maxima;
    std::map<int, int> partners;
    std::set<int> pressed;
    std::map<int, std::vector<wxString>> choices;
    std::map<int, wxString> comboText;
    std::map<int, wxString> valueText;
    std::map<int, LabelColour> labels;
    std::map<int, bool> enabled;
};

class RecordingServices : public PageServices
{
public:
    bool Confirm(const wxString& text, const wxString& caption) override;
    void Sleep(int milliseconds) override;
    void Log(const wxString& text) override;

    bool answer = true;
    // Runs while the question is open, as the box's own event loop would.
    std::function<void()> whileAsking;
    std::vector<std::pair<wxString, wxString>> boxes; // text, caption
    std::vector<int> sleeps;
    std::vector<wxString> log;
};

struct EngineSetup
{
    veldran::test::CamsimConfig camera;
    std::vector<std::string> cameraState; // "set NAME VALUE" before the camera is added
    int idBase = 0;
    bool serial = false; // the camera on a pseudo-terminal line instead of UDP
};

class EngineTest : public ::testing::Test
{
protected:
    // Starts the simulator, adds its camera to the table (block 0 read), takes
    // that record as the saved values, attaches it with a reset.
    void Start(PageTable table, const EngineSetup& setup = {});
    // Re-attaches the record (after a test changed it), without a reset.
    void Reattach();
    // Delivers the sliders' reports, as the event loop would.
    void Drain();
    // The VISCA packets the simulator received since the last mark.
    std::vector<std::string> Packets() const;
    // When each packet since the mark arrived, in microseconds.
    std::vector<int64_t> ArrivalTimes() const;
    void MarkTraffic();
    void Sim(const std::string& command);
    int SimValue(const std::string& name);

    // The operator's actions (window ids).
    void Slide(int id, int position, const wxString& reason = "MouseReleased");
    void Click(int id);
    void Choose(int id, const wxString& text);
    void ClickLabel(int id);

    CameraInfo& Record() { return *m_record; }

    RecordingLog m_log;
    RecordingSettingsView m_view;
    RecordingServices m_services;
    std::unique_ptr<veldran::test::CamsimProcess> m_camera;
    std::unique_ptr<SerialPort> m_port; // outlives the transports that write to it
    std::unique_ptr<CameraControl> m_control;
    wxString m_address;
    CameraInfo* m_record = nullptr;
    CameraInfo m_snapshot;
    std::unique_ptr<SettingsEngine> m_engine;
    size_t m_mark = 0;
};
