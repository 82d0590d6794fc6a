#pragma once
// One operator action on a freshly attached simulated camera and what follows
// from it, for the case tables of the page tests.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"

class CameraControl;

class PageEngineTest : public EngineTest
{
public:
    using BlockRead = bool (*)(CameraSender&, CameraInfo*);

    // Starts the page on the simulator; read (when given) is the page's block
    // read, after which the record becomes the saved values again.
    void StartPage(PageTable table, BlockRead read, std::vector<std::string> cameraState = {},
                   const veldran::test::CamsimConfig& camera = {}, bool serial = false);

    using EngineTest::Choose;
    using EngineTest::Click;
    using EngineTest::ClickLabel;
    using EngineTest::Drain;
    using EngineTest::MarkTraffic;
    using EngineTest::Packets;
    using EngineTest::Reattach;
    using EngineTest::Record;
    using EngineTest::Sim;
    using EngineTest::SimValue;
    using EngineTest::Slide;
    using EngineTest::m_engine;
    using EngineTest::m_log;
    using EngineTest::m_services;
    using EngineTest::m_snapshot;
    using EngineTest::m_view;
};

struct PageCase
{
    const char* name;
    std::vector<std::string> cameraState; // before the camera is added
    std::vector<std::string> afterAttach; // simulator commands once attached
    std::function<void(PageEngineTest&)> act;
    std::vector<std::string> packets; // what reached the simulator, in order
    std::function<void(PageEngineTest&)> check;
};

inline std::ostream& operator<<(std::ostream& os, const PageCase& c)
{
    return os << c.name;
}

// Runs a case: attach, the simulator commands, the action, then the packets and checks.
void RunPageCase(PageEngineTest& test, const PageCase& c, PageTable table, PageEngineTest::BlockRead read,
                 const veldran::test::CamsimConfig& camera = {});

#define PAGE_ACT(body) [](PageEngineTest & p) { body; }
#define PAGE_CHECK(body) [](PageEngineTest & p) { body; }
