#pragma once
// Where the update loader of a camera or controller listens once it has been
// switched into update mode. The senders take host and port as parameters;
// these are only the values the program passes.
#include <wx/string.h>

#define DEFAULT_UPDATE_ADDRESS "192.168.0.10"

constexpr unsigned short DEFAULT_UPDATE_HTTP_PORT = 80;
constexpr unsigned short DEFAULT_UPDATE_TFTP_PORT = 69;
// The update-mode datagram goes to the device's VISCA-over-IP port.
constexpr unsigned short DEFAULT_UPDATE_COMMAND_PORT = 52381;

// Where an update run sends: the loader's fixed host and ports for the
// transfers, and the port of the update-mode datagram (its host is the one
// the operator types).
struct UpdateEndpoints
{
    wxString loaderHost = DEFAULT_UPDATE_ADDRESS;
    unsigned short httpPort = DEFAULT_UPDATE_HTTP_PORT;
    unsigned short tftpPort = DEFAULT_UPDATE_TFTP_PORT;
    unsigned short commandPort = DEFAULT_UPDATE_COMMAND_PORT;
};
