/*
 * Gives tests a scratch folder that lasts as long as its object, repeatable seeded bytes, and
 * whole-file writes and reads to compare them with.
 */
#include "support/update/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "veldran-XXXXXX").string();
    // mkdtemp puts the folder's real name into templ in place of the six X's; when it fails,
    // m_path stays empty and the destructor removes nothing.
    if (mkdtemp(templ.data()))
        m_path = templ;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::vector<unsigned char> PatternBytes(std::size_t size, unsigned seed)
{
    std::vector<unsigned char> bytes(size);
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : bytes)
    {
        x = x * 1103515245u + 12345u;
        // The low bits of this generator repeat after a few steps, so the byte is taken from bits
        // 16 to 23.
        b = static_cast<unsigned char>(x >> 16);
    }
    return bytes;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
