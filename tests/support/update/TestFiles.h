#pragma once
// Scratch folders and files with recognisable contents.
#include <cstddef>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// size bytes that differ from block to block and within a block (seeded).
std::vector<unsigned char> PatternBytes(std::size_t size, unsigned seed = 1);
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
// Empty when the file cannot be read.
std::vector<unsigned char> ReadBytes(const std::string& path);
