// The toolkit started once per test process, for its sockets.
#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/socket.h>

namespace {
class WxNetEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_init = new wxInitializer;
        ASSERT_TRUE(m_init->IsOk());
        ASSERT_TRUE(wxSocketBase::Initialize());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the sockets stop before the toolkit they run on.
        wxSocketBase::Shutdown();
        delete m_init;
    }

private:
    wxInitializer* m_init = nullptr;
};

// Initialised before main, so the environment is registered before the tests run. GoogleTest owns
// and deletes it.
testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new WxNetEnvironment);
}
