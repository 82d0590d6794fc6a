#include "Camera/IdentificationQueue.h"

#include <algorithm>

void IdentificationQueue::Add(const wxString& address)
{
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
    if (front.attempts >= kAttempts)
        return false;
    m_waiting.push_back(front);
    return true;
}

void IdentificationQueue::PopFront()
{
    m_waiting.erase(m_waiting.begin());
}

bool IdentificationQueue::Drop(const wxString& address)
{
    const auto before = m_waiting.size();
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [&](const Waiting& waiting) { return waiting.address == address; }),
                    m_waiting.end());
    return m_waiting.size() != before;
}
