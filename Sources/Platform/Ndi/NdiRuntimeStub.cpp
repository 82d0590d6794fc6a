// Stand-in runtime: always available, never finds a source.
#include "Platform/Ndi/NdiRuntime.h"

#include <chrono>
#include <thread>

// Carries no data, but each finder still needs a distinct non-null handle, which allocating this
// empty type provides.
struct NDIlib_find_instance_type
{
};

bool NDIlib_initialize() { return true; }
void NDIlib_destroy() {}

NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t*)
{
    return new NDIlib_find_instance_type;
}

bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t, uint32_t timeoutMs)
{
    // Sleeps through the whole time-out so that a caller's polling loop does not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

const NDIlib_source_t* NDIlib_find_get_current_sources(NDIlib_find_instance_t, uint32_t* count)
{
    // The zero goes with the null array, so a loop over the sources runs no times.
    if (count)
        *count = 0;
    return nullptr;
}

void NDIlib_find_destroy(NDIlib_find_instance_t finder) { delete finder; }
