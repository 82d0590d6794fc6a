#pragma once
// Moves the calling thread, and the threads it starts from then on, into a
// network namespace of its own with only loopback, up; back on destruction.
// What is sent there reaches no other test. The namespace goes with its last
// thread and socket: threads started inside are joined before the end.
//
//   PrivateLoopback net;
//   if (!net.Failure().empty()) GTEST_SKIP() << net.Failure();
#include <string>

class PrivateLoopback
{
public:
    PrivateLoopback();
    ~PrivateLoopback();
    PrivateLoopback(const PrivateLoopback&) = delete;
    PrivateLoopback& operator=(const PrivateLoopback&) = delete;

    // Empty when the thread is in the namespace, else why not.
    const std::string& Failure() const { return m_failure; }

private:
    int m_home = -1;
    bool m_moved = false;
    std::string m_failure;
};
