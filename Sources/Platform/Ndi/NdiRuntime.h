#pragma once
// The NDI calls the program makes, under the runtime's own names.
#include <cstdint>

struct NDIlib_source_t
{
    const char* p_ndi_name = nullptr;    // UTF-8
    const char* p_url_address = nullptr; // "host:port"
};

struct NDIlib_find_create_t
{
    bool show_local_sources = true;
    const char* p_groups = nullptr;
    const char* p_extra_ips = nullptr;
};

struct NDIlib_find_instance_type;
using NDIlib_find_instance_t = NDIlib_find_instance_type*;

bool NDIlib_initialize();
void NDIlib_destroy();

NDIlib_find_instance_t NDIlib_find_create_v2(const NDIlib_find_create_t* settings);
bool NDIlib_find_wait_for_sources(NDIlib_find_instance_t finder, uint32_t timeoutMs);
// The array stays valid until the next call on the same finder.
const NDIlib_source_t* NDIlib_find_get_current_sources(NDIlib_find_instance_t finder, uint32_t* count);
void NDIlib_find_destroy(NDIlib_find_instance_t finder);
