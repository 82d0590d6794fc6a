/*
 * Holds at most one stop per camera address in a plain vector, found by a linear search.
 */
#include "Camera/PendingStops.h"

#include <algorithm>

void PendingStops::Keep(const Stop& stop)
{
    for (Stop& kept : m_stops)
        if (kept.address == stop.address)
        {
            // Overwritten in place, so the camera keeps its turn in TakeAll's order although its
            // stop is newer.
            kept = stop;
            return;
        }
    m_stops.push_back(stop);
}

void PendingStops::Drop(const wxString& address)
{
    m_stops.erase(std::remove_if(m_stops.begin(), m_stops.end(),
                                 [&](const Stop& stop) { return stop.address == address; }),
                  m_stops.end());
}

bool PendingStops::Has(const wxString& address) const
{
    return std::any_of(m_stops.begin(), m_stops.end(), [&](const Stop& stop) { return stop.address == address; });
}

std::vector<PendingStops::Stop> PendingStops::TakeAll()
{
    std::vector<Stop> all;
    all.swap(m_stops);
    return all;
}
