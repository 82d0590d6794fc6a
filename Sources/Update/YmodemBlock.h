#pragma once
// The blocks of the update loader's YMODEM: a header block 0 naming
// "firmware.bin" and the size, and numbered data blocks of 128 (SOH) or
// 1,024 (STX) bytes padded with 0x1A, each closed by a CRC-16/XMODEM.
#include <cstddef>
#include <cstdint>
#include <vector>

class YmodemBlock
{
public:
    static constexpr unsigned char kSoh = 0x01;
    static constexpr unsigned char kStx = 0x02;
    static constexpr unsigned char kEot = 0x04;
    static constexpr unsigned char kAck = 0x06;
    static constexpr unsigned char kNak = 0x15;
    static constexpr unsigned char kCan = 0x18;
    static constexpr unsigned char kPad = 0x1A;
    static constexpr std::size_t kShortData = 128;
    static constexpr std::size_t kLongData = 1024;

    // The number of 1,024-byte blocks that hold size bytes, rounded up;
    // right up to the largest int (adding 1,023 first would overflow).
    static constexpr int Count(int size)
    {
        return size / static_cast<int>(kLongData) + (size % static_cast<int>(kLongData) != 0 ? 1 : 0);
    }
    // Polynomial 0x1021, initial 0, no reflection, no final XOR.
    static std::uint16_t Crc16(const unsigned char* data, std::size_t size);
    // Block 0: "firmware.bin", 0x00, the size in decimal, zeros; 133 bytes.
    static std::vector<unsigned char> Header(long long fileSize);
    // Block number n (sent modulo 256) holding 1 to 1,024 bytes: an SOH
    // block for up to 128 bytes, else an STX block.
    static std::vector<unsigned char> Data(unsigned long n, const unsigned char* bytes, std::size_t size);

private:
    static std::vector<unsigned char> Frame(unsigned char start, unsigned char number,
                                            const unsigned char* field, std::size_t fieldSize);
};
