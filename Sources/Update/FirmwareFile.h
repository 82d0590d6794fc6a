#pragma once
// The firmware file a transfer sends: opened for reading once, its size taken
// at opening, read front to back. Refusals go to the colour log, and to the
// update log of the transfer when it has one.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <wx/string.h>

class UpdateLog;

class FirmwareFile
{
public:
    explicit FirmwareFile(UpdateLog* log = nullptr) : m_log(log) {}
    ~FirmwareFile();
    FirmwareFile(const FirmwareFile&) = delete;
    FirmwareFile& operator=(const FirmwareFile&) = delete;

    // Opens a regular file for reading; false after "ERR: File open error. %s".
    bool Open(const wxString& path);
    // Open, then refuses an empty file ("ERR: Zero file size. %s") and one of
    // more than maxSize bytes ("ERR: File too large. %s"); a refused file is
    // closed again.
    bool OpenForTransfer(const wxString& path, std::int64_t maxSize);
    void Close();

    // In bytes, as measured when the file was opened.
    std::int64_t Size() const { return m_size; }
    // Up to size bytes from the current position; the count read (0 at the
    // end or on a read error).
    std::size_t Read(void* buffer, std::size_t size);

private:
    UpdateLog* m_log;
    std::FILE* m_file = nullptr;
    std::int64_t m_size = 0;
};
