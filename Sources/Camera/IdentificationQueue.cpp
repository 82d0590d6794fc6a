/*
 * Keeps two lists: cameras that can be asked, served from the front, and cameras whose line is
 * gone. An address moves from the first to the second with WaitForLine and back to the end of the
 * first with Resume, and stands at most once in the first. CountAttempt, Unanswered, PopFront and
 * WaitForLine read the front unchecked, so the queue must not be empty.
 */
#include "Camera/IdentificationQueue.h"

#include <algorithm>

void IdentificationQueue::Add(const wxString& address)
{
    // Otherwise a later Resume would handle the camera again. One already in m_waiting keeps its
    // place and its attempts.
    m_waitingForLine.erase(std::remove(m_waitingForLine.begin(), m_waitingForLine.end(), address),
                           m_waitingForLine.end());
    if (!Has(address))
        m_waiting.push_back({address, 0});
}

bool IdentificationQueue::Has(const wxString& address) const
{
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [&](const Waiting& waiting) { return waiting.address == address; });
}

int IdentificationQueue::CountAttempt()
{
    return ++m_waiting.front().attempts;
}

bool IdentificationQueue::Unanswered()
{
    Waiting front = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    // With kAttempts at 11, a count of 10 goes to the back and is kept; a count of 11 drops the
    // camera.
    if (front.attempts >= kAttempts)
        return false;
    m_waiting.push_back(front);
    return true;
}

void IdentificationQueue::PopFront()
{
    m_waiting.erase(m_waiting.begin());
}

void IdentificationQueue::WaitForLine()
{
    m_waitingForLine.push_back(Front());
    PopFront();
}

bool IdentificationQueue::Resume(const std::function<bool(const wxString& address)>& lineBack)
{
    bool resumed = false;
    // lineBack must not change this queue, or the iterator would no longer hold.
    for (auto it = m_waitingForLine.begin(); it != m_waitingForLine.end();)
    {
        if (!lineBack(*it))
        {
            ++it;
            continue;
        }
        if (!Has(*it))
            m_waiting.push_back({*it, 0});
        it = m_waitingForLine.erase(it);
        resumed = true;
    }
    return resumed;
}

bool IdentificationQueue::Drop(const wxString& address)
{
    const auto before = m_waiting.size() + m_waitingForLine.size();
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [&](const Waiting& waiting) { return waiting.address == address; }),
                    m_waiting.end());
    m_waitingForLine.erase(std::remove(m_waitingForLine.begin(), m_waitingForLine.end(), address),
                           m_waitingForLine.end());
    return m_waiting.size() + m_waitingForLine.size() != before;
}

void IdentificationQueue::Clear()
{
    m_waiting.clear();
    m_waitingForLine.clear();
}
