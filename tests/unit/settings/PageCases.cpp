/*
 * Attaches a page to a fresh simulated camera and runs one table case on it: simulator commands,
 * the action, then packets and checks.
 */
#include "PageCases.h"

#include "Camera/CameraControl.h"

void PageEngineTest::StartPage(PageTable table, BlockRead read, std::vector<std::string> cameraState,
                               const veldran::test::CamsimConfig& camera, bool serial)
{
    EngineSetup setup;
    setup.camera = camera;
    setup.cameraState = std::move(cameraState);
    setup.serial = serial;
    Start(std::move(table), setup);
    if (read == nullptr)
        return;
    ASSERT_TRUE(read(*m_control, m_record));
    // The block read changed the record after Start saved it, so it is saved again before the
    // reset attach; otherwise labels would be compared with older values.
    m_snapshot.SetSavedValues(*m_record);
    m_engine->SetCamera(m_record, true);
    Drain();
    m_services.sleeps.clear();
    MarkTraffic();
}

void RunPageCase(PageEngineTest& test, const PageCase& c, PageTable table, PageEngineTest::BlockRead read,
                 const veldran::test::CamsimConfig& camera)
{
    test.StartPage(std::move(table), read, c.cameraState, camera);
    for (const std::string& command : c.afterAttach)
        test.Sim(command);
    // Marked again so that the packets compared are those the action caused.
    test.MarkTraffic();
    c.act(test);
    EXPECT_EQ(test.Packets(), c.packets);
    c.check(test);
}
