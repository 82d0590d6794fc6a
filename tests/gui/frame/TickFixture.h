#pragma once
// The frame with a network camera simulator answering its camera table, and
// serial simulators on pseudo-terminals added as the tests need them; the
// browser the web-page button starts is played by the fixture.
#include <cstdint>
#include <memory>
#include <vector>

#include "CamsimProcess.h"
#include "FrameFixture.h"

class CameraInfo;
class MyColourLog;
class MyFullImagePanel;
class MyImagePanel;

class TickTest : public FrameFixture
{
protected:
    void SetUp() override;

    // The log, filled past its height and at its end, taken as the log target.
    MyColourLog* FillTheLogPastItsHeight();
    // The log at its end; then a serial camera on COM3 ticked and identified.
    MyColourLog* TickASerialCameraWithTheLogAtItsEnd();

    MyImagePanel* TileOf(const wxString& address) const;
    // The Full View button for the current camera, then a click that gives the view the keys.
    void OpenFocusedFullView(const wxString& address, MyFullImagePanel** view);
    const CameraInfo* SlotOf(const wxString& address) const;
    bool IsTicked(long row) const;

    static wxString LogText(const MyColourLog* log);
    static bool PortIsFree(int com);
    static const std::vector<uint8_t> kVersionInquiry;

    std::unique_ptr<veldran::test::CamsimProcess> m_network;
    std::vector<wxString> m_urls;
};
