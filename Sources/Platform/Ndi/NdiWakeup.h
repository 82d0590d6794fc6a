#pragma once
// An eventfd that a poll loop watches so another thread can wake it.
class NdiWakeup
{
public:
    NdiWakeup();
    ~NdiWakeup();
    NdiWakeup(const NdiWakeup&) = delete;
    NdiWakeup& operator=(const NdiWakeup&) = delete;

    int Fd() const { return m_fd; }
    void Signal();
    void Drain();

private:
    int m_fd;
};
