#pragma once
// The stops of released controls (keys, overlay knobs, jog sliders) that the
// command sender turned away because another exchange was in flight: one per
// camera, kept until it can go out. No window code.
#include <vector>

#include <wx/string.h>

class PendingStops
{
public:
    struct Stop
    {
        wxString address; // the camera's
        int id = 0;
        int p1 = 0;
        int p9 = 0;
        int p10 = 0;
    };

    // Keeps the stop; a newer one for the same camera replaces the older.
    void Keep(const Stop& stop);
    // Forgets the camera's stop (it went out another way).
    void Drop(const wxString& address);
    bool Has(const wxString& address) const;
    bool Empty() const { return m_stops.empty(); }
    // Every stop, oldest first; the list is empty afterwards.
    std::vector<Stop> TakeAll();

private:
    std::vector<Stop> m_stops;
};
