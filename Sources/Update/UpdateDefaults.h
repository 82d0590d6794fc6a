#pragma once
// Where the update loader of a camera or controller listens once it has been
// switched into update mode. The senders take host and port as parameters;
// these are only the values the program passes.

#define DEFAULT_UPDATE_ADDRESS "192.168.0.10"

constexpr unsigned short DEFAULT_UPDATE_HTTP_PORT = 80;
constexpr unsigned short DEFAULT_UPDATE_TFTP_PORT = 69;
