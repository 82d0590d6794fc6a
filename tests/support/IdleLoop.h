#pragma once
// An idle queue's event loop played by the test: what the queue posts runs
// when the test says, and an exchange runs while the test switches one on.
#include <functional>
#include <memory>
#include <vector>

#include "Camera/IdleQueue.h"

class TestLoop
{
public:
    IdleQueue::Post Poster()
    {
        return [this](std::function<void()> fn) { m_posted.push_back(std::move(fn)); };
    }
    void Run()
    {
        while (!m_posted.empty())
        {
            std::function<void()> fn = std::move(m_posted.front());
            m_posted.erase(m_posted.begin());
            fn();
        }
    }

private:
    std::vector<std::function<void()>> m_posted;
};

class ExchangeSwitch
{
public:
    explicit ExchangeSwitch(IdleQueue& queue) : m_queue(queue) {}
    ExchangeSwitch& operator=(bool on)
    {
        if (!on)
            m_running.reset();
        else if (!m_running)
            m_running = std::make_unique<IdleQueue::Running>(m_queue);
        return *this;
    }

private:
    IdleQueue& m_queue;
    std::unique_ptr<IdleQueue::Running> m_running;
};
