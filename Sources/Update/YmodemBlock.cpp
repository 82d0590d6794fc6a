/*
 * Builds complete YMODEM blocks in memory and keeps no state between them. Header and Data fill a
 * field of fixed length, then Frame puts three bytes before it and the CRC after it.
 */
#include "Update/YmodemBlock.h"

#include <algorithm>
#include <string>

std::uint16_t YmodemBlock::Crc16(const unsigned char* data, std::size_t size)
{
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        // The byte enters at the top, highest bit first: a lone 0x01 gives 0x0100, reaches 0x8000
        // after seven shifts and ends as 0x1021.
        crc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::vector<unsigned char> YmodemBlock::Frame(unsigned char start, unsigned char number,
                                              const unsigned char* field, std::size_t fieldSize)
{
    std::vector<unsigned char> block(3 + fieldSize + 2);
    block[0] = start;
    block[1] = number;
    block[2] = static_cast<unsigned char>(255 - number);
    std::copy(field, field + fieldSize, block.begin() + 3);
    // Covers the field with its padding, not the three bytes before it.
    const std::uint16_t crc = Crc16(field, fieldSize);
    block[3 + fieldSize] = static_cast<unsigned char>(crc >> 8);
    block[4 + fieldSize] = static_cast<unsigned char>(crc);
    return block;
}

std::vector<unsigned char> YmodemBlock::Header(long long fileSize)
{
    // The zeros end the size text: for 5000, 12 + 1 + 4 bytes are filled and 111 stay zero.
    unsigned char field[kShortData] = {};
    // The loader wants this name whatever the local file is called.
    const std::string text = std::string("firmware.bin") + '\0' + std::to_string(fileSize);
    std::copy(text.begin(), text.end(), field);
    return Frame(kSoh, 0, field, sizeof field);
}

std::vector<unsigned char> YmodemBlock::Data(unsigned long n, const unsigned char* bytes, std::size_t size)
{
    unsigned char field[kLongData];
    // 128 bytes still fit the short field; 129 take the long one with 895 pad bytes.
    const std::size_t fieldSize = size > kShortData ? kLongData : kShortData;
    std::copy(bytes, bytes + size, field);
    std::fill(field + size, field + fieldSize, kPad);
    return Frame(fieldSize == kLongData ? kStx : kSoh, static_cast<unsigned char>(n), field, fieldSize);
}
