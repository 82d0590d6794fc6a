/*
 * Turns messages into bytes and back, with every multi-byte integer little-endian whatever the
 * host. Discovery datagrams vary in length and are read through a bounds-checking Cursor. Stream
 * messages have a preamble and a body of fixed size, and their decoders check no length, so the
 * caller must have received the full block first. The preamble is decoded before the body, since
 * its kind selects the body's decoder. Decoders return an empty string on success and otherwise
 * the fault as text.
 */
#include "Platform/Ndi/NdiWire.h"

#include <cstring>

namespace NdiWire {
namespace {

// The two tags differ, so a stream message is never taken for a datagram or the reverse.
const char kDiscoveryMagic[4] = {'V', 'N', 'D', 'S'};
const char kStreamMagic[4] = {'V', 'N', 'D', 'V'};

// Low byte first: 0x1234 is appended as 0x34, 0x12.
void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

void PutU64(uint8_t* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* in)
{
    // The bytes are widened to unsigned before shifting; as a plain int, a top byte of 0x80 or
    // more would reach the sign bit.
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

uint64_t GetU64(const uint8_t* in)
{
    return uint64_t(GetU32(in)) | uint64_t(GetU32(in + 4)) << 32;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    // Copies the bit pattern, since reading a float through an integer pointer breaks the aliasing
    // rules. For 1.0f the result is 0x3F800000.
    std::memcpy(&bits, &f, 4);
    return bits;
}

float BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Reads a discovery datagram front to back, refusing anything past its end.
class Cursor
{
public:
    Cursor(const uint8_t* data, size_t size) : m_p(data), m_left(size) {}
    bool Take(size_t n, const uint8_t** out)
    {
        // Compares with what is left instead of advancing first, so a large n cannot run past the
        // end. A refused call leaves the cursor where it was.
        if (n > m_left)
            return false;
        *out = m_p;
        m_p += n;
        m_left -= n;
        return true;
    }
    bool U8(uint8_t* v)
    {
        const uint8_t* p;
        if (!Take(1, &p))
            return false;
        *v = p[0];
        return true;
    }
    bool U16(uint16_t* v)
    {
        const uint8_t* p;
        if (!Take(2, &p))
            return false;
        *v = uint16_t(p[0] | p[1] << 8);
        return true;
    }
    bool Text(size_t length, size_t limit, std::string* out)
    {
        const uint8_t* p;
        // Empty text is refused, so a group, a name and a URL each need at least one byte.
        if (length == 0 || length > limit || !Take(length, &p))
            return false;
        out->assign(reinterpret_cast<const char*>(p), length);
        return true;
    }
    size_t Left() const { return m_left; }

private:
    // Points into the caller's buffer, which must outlive the cursor.
    const uint8_t* m_p;
    size_t m_left;
};

} // namespace

std::vector<uint8_t> EncodeDatagram(const Datagram& d)
{
    std::vector<uint8_t> out(kDiscoveryMagic, kDiscoveryMagic + 4);
    out.push_back(1);
    out.push_back(d.kind);
    PutU16(out, uint16_t(d.entries.size()));
    out.resize(out.size() + 8);
    // Offset 8 follows the tag (4), version (1), kind (1) and count (2); the resize above made
    // room for these eight bytes.
    PutU64(out.data() + 8, d.instance);
    out.push_back(uint8_t(d.group.size()));
    out.insert(out.end(), d.group.begin(), d.group.end());
    for (const auto& [name, url] : d.entries)
    {
        // Names get a two-byte length and URLs a one-byte length, with no terminator;
        // DecodeDatagram must read them in the same widths and order.
        PutU16(out, uint16_t(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(uint8_t(url.size()));
        out.insert(out.end(), url.begin(), url.end());
    }
    return out;
}

std::string DecodeDatagram(const uint8_t* data, size_t size, Datagram* out)
{
    if (size > kMaxDatagram)
        return "datagram too long";
    Cursor in(data, size);
    const uint8_t* magic;
    uint8_t version = 0, kind = 0, groupLength = 0;
    uint16_t count = 0;
    const uint8_t* instance;
    if (!in.Take(4, &magic) || std::memcmp(magic, kDiscoveryMagic, 4) != 0)
        return "not a discovery datagram";
    if (!in.U8(&version) || version != 1)
        return "unknown discovery version";
    if (!in.U8(&kind) || (kind != kQuery && kind != kAnnounce))
        return "unknown discovery kind";
    // A query only asks, so it may list no entries. The count is bounded here, before it drives
    // the loop below.
    if (!in.U16(&count) || count > kMaxEntries || (kind == kQuery && count != 0))
        return "bad entry count";
    // Writes the group straight into *out while later fields are still unchecked, so after a
    // failure *out may be partly filled and must not be used.
    if (!in.Take(8, &instance) || !in.U8(&groupLength) || !in.Text(groupLength, kMaxGroup, &out->group))
        return "bad group";
    out->kind = DatagramKind(kind);
    out->instance = GetU64(instance);
    out->entries.clear();
    for (uint16_t i = 0; i < count; ++i)
    {
        uint16_t nameLength = 0;
        uint8_t urlLength = 0;
        std::string name, url;
        if (!in.U16(&nameLength) || !in.Text(nameLength, kMaxName, &name) || !in.U8(&urlLength) ||
            !in.Text(urlLength, kMaxUrl, &url))
            return "bad entry";
        out->entries.emplace_back(std::move(name), std::move(url));
    }
    // The entries must use up the datagram exactly; even one extra byte refuses all of it.
    if (in.Left() != 0)
        return "trailing bytes";
    return std::string();
}

void EncodePreamble(uint8_t* out, MessageKind kind)
{
    std::memcpy(out, kStreamMagic, 4);
    out[4] = kind;
    // DecodePreamble refuses a header in which any of these three bytes is not zero.
    out[5] = out[6] = out[7] = 0;
}

std::string DecodePreamble(const uint8_t* in, MessageKind* kind)
{
    if (std::memcmp(in, kStreamMagic, 4) != 0)
        return "garbage instead of a message header";
    // The range check comes before the cast, so *kind only receives values from kHello to kPtz.
    // Whether that kind is acceptable at this point of the stream is left to the caller.
    if (in[4] < kHello || in[4] > kPtz || in[5] || in[6] || in[7])
        return "unknown message kind " + std::to_string(in[4]);
    *kind = MessageKind(in[4]);
    return std::string();
}

std::vector<uint8_t> EncodeHello(const Hello& hello)
{
    std::vector<uint8_t> out(kPreambleSize + kHelloBodySize);
    EncodePreamble(out.data(), kHello);
    // The body starts at offset 8, right after the preamble, so this version byte is body[0] in
    // DecodeHello.
    out[8] = 1;
    out[9] = hello.bandwidth;
    out[10] = hello.colorFormat;
    out[11] = 0;
    return out;
}

std::string DecodeHello(const uint8_t* body, Hello* out)
{
    if (body[0] != 1)
        return "unknown protocol version " + std::to_string(body[0]);
    // 2 is NDIlib_recv_color_format_RGBX_RGBA, the one format delivered. The bandwidth is passed
    // on unchecked; the sender's connection treats all values but 100 as a wish for the proxy.
    if (body[2] != 2 || body[3] != 0)
        return "unsupported colour format " + std::to_string(body[2]);
    out->bandwidth = body[1];
    out->colorFormat = body[2];
    return std::string();
}

std::vector<uint8_t> EncodeVideoHeader(const NdiFrame& frame)
{
    std::vector<uint8_t> out(kPreambleSize + kVideoBodySize);
    EncodePreamble(out.data(), kVideo);
    uint8_t* b = out.data() + kPreambleSize;
    // Eight 32-bit fields fill offsets 0 to 31 and the 64-bit timestamp follows at 32, 40 bytes in
    // all. DecodeVideoHeader reads the same offsets, so both must change together.
    PutU32(b + 0, uint32_t(frame.width));
    PutU32(b + 4, uint32_t(frame.height));
    PutU32(b + 8, uint32_t(frame.formatType));
    PutU32(b + 12, frame.fourCC);
    PutU32(b + 16, uint32_t(frame.Stride()));
    PutU32(b + 20, uint32_t(frame.rateN));
    PutU32(b + 24, uint32_t(frame.rateD));
    PutU32(b + 28, uint32_t(frame.Bytes()));
    PutU64(b + 32, uint64_t(frame.timestamp));
    return out;
}

std::string DecodeVideoHeader(const uint8_t* b, VideoHeader* out)
{
    // Decoded into a local, so *out changes only when every check has passed.
    VideoHeader h;
    h.width = GetU32(b + 0);
    h.height = GetU32(b + 4);
    h.formatType = GetU32(b + 8);
    h.fourCC = GetU32(b + 12);
    h.stride = GetU32(b + 16);
    h.rateN = GetU32(b + 20);
    h.rateD = GetU32(b + 24);
    h.length = GetU32(b + 28);
    h.timestamp = int64_t(GetU64(b + 32));
    // The unsigned comparisons come first so that a huge value such as 0xFFFFFFFF is refused
    // before the cast could make it negative.
    if (h.width < 1 || h.height < 1 || h.width > uint32_t(NdiFrame::kMaxSide) ||
        h.height > uint32_t(NdiFrame::kMaxSide) || !NdiFrame::SizeAllowed(int(h.width), int(h.height)))
        return "frame size " + std::to_string(h.width) + "x" + std::to_string(h.height) + " beyond limits";
    // Rows carry no padding on the wire: a width of 640 needs a stride of 2560.
    if (h.stride != h.width * 4)
        return "stride " + std::to_string(h.stride) + " does not match width " + std::to_string(h.width);
    // Multiplied in 64 bits so that the product cannot wrap and match by accident. For 640x480 it
    // is 2560 * 480 = 1228800.
    if (uint64_t(h.length) != uint64_t(h.stride) * h.height)
        return "payload length " + std::to_string(h.length) + " does not match the frame size";
    if (h.formatType > 3)
        return "unknown frame format " + std::to_string(h.formatType);
    if (h.fourCC != NDIlib_FourCC_type_RGBX && h.fourCC != NDIlib_FourCC_type_RGBA)
        return "unsupported FourCC";
    *out = h;
    return std::string();
}

std::vector<uint8_t> EncodePtz(const NdiPtzCall& call)
{
    std::vector<uint8_t> out(kPreambleSize + kPtzBodySize);
    EncodePreamble(out.data(), kPtz);
    uint8_t* b = out.data() + kPreambleSize;
    b[0] = uint8_t(call.kind);
    b[1] = b[2] = b[3] = 0;
    PutU32(b + 4, FloatBits(call.first));
    // Written for every kind of request, which keeps the body at one size and lets the reader
    // fetch it before looking at the kind.
    PutU32(b + 8, FloatBits(call.second));
    return out;
}

std::string DecodePtz(const uint8_t* b, NdiPtzCall* out)
{
    // Checks the kind before the cast, so the handler never sees a request outside kPanTiltSpeed
    // to kFocus; the two floats pass through as sent.
    if (b[0] < NdiPtzCall::kPanTiltSpeed || b[0] > NdiPtzCall::kFocus || b[1] || b[2] || b[3])
        return "unknown PTZ request " + std::to_string(b[0]);
    out->kind = NdiPtzCall::Kind(b[0]);
    out->first = BitsFloat(GetU32(b + 4));
    out->second = BitsFloat(GetU32(b + 8));
    return std::string();
}

} // namespace NdiWire
