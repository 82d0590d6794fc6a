#pragma once
// Our wire formats, little-endian throughout.
//
// Discovery, UDP. Sources are published by one responder per process, bound to
// a free port of [kDiscoveryFirstPort, kDiscoveryFirstPort + kDiscoveryPorts),
// the first free one; finders query the ports of that range on each host they
// look at (how often each: NdiDiscoveryClient.h). A query of another group is
// answered by an announce without entries.
//   "VNDS" u8 version=1, u8 kind (1 query, 2 announce), u16 entry count,
//   u64 runtime instance, u8 group length, group,
//   per entry: u16 name length, name (UTF-8), u8 URL length, URL ("host:port").
//
// Video and PTZ, one TCP connection per receiver. Every message starts with
// "VNDV" u8 kind, 3 zero bytes, then a body of a fixed size per kind:
//   hello   (receiver first): u8 version=1, u8 bandwidth (100 highest, else
//           lowest), u8 colour format (2), u8 zero
//   video   (sender): u32 width, height, frame format, FourCC, stride,
//           rate numerator, rate denominator, payload length, i64 timestamp;
//           then the payload (stride == width * 4, length == stride * height)
//   ptz     (receiver): u8 kind (1 pan-tilt speed, 2 zoom speed, 3 focus),
//           3 zero bytes, f32 first, f32 second
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiFrame.h"
#include "Platform/Ndi/NdiPtzCall.h"

namespace NdiWire {

constexpr uint16_t kDiscoveryFirstPort = 29360;
constexpr int kDiscoveryPorts = 64;
constexpr size_t kMaxDatagram = 16384;
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxUrl = 64;
constexpr size_t kMaxGroup = 64;

enum DatagramKind : uint8_t
{
    kQuery = 1,
    kAnnounce = 2,
};

struct Datagram
{
    DatagramKind kind = kQuery;
    uint64_t instance = 0;
    std::string group;
    std::vector<std::pair<std::string, std::string>> entries; // name, URL
};

std::vector<uint8_t> EncodeDatagram(const Datagram& datagram);
// Empty when the datagram is well formed, else why not.
std::string DecodeDatagram(const uint8_t* data, size_t size, Datagram* out);

enum MessageKind : uint8_t
{
    kHello = 1,
    kVideo = 2,
    kPtz = 3,
};

constexpr size_t kPreambleSize = 8;
constexpr size_t kHelloBodySize = 4;
constexpr size_t kVideoBodySize = 40;
constexpr size_t kPtzBodySize = 12;

struct Hello
{
    uint8_t bandwidth = 100;
    uint8_t colorFormat = 2;
};

struct VideoHeader
{
    uint32_t width = 0, height = 0, formatType = 1, fourCC = 0, stride = 0, rateN = 0, rateD = 0, length = 0;
    int64_t timestamp = 0;
};

void EncodePreamble(uint8_t* out, MessageKind kind);
// Empty when the preamble is ours; the kind is then set.
std::string DecodePreamble(const uint8_t* in, MessageKind* kind);

std::vector<uint8_t> EncodeHello(const Hello& hello);
std::string DecodeHello(const uint8_t* body, Hello* out);

// Preamble and body for a packed frame.
std::vector<uint8_t> EncodeVideoHeader(const NdiFrame& frame);
// Checks every limit before anything is allocated for the payload.
std::string DecodeVideoHeader(const uint8_t* body, VideoHeader* out);

std::vector<uint8_t> EncodePtz(const NdiPtzCall& call);
std::string DecodePtz(const uint8_t* body, NdiPtzCall* out);

} // namespace NdiWire
