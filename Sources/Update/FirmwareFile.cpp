/*
 * Guards one C file handle: opening first closes what was open, a refused file is closed before
 * the refusal is posted, and the destructor closes the rest.
 */
#include "Update/FirmwareFile.h"

#include <sys/stat.h>

#include <wx/crt.h>

#include "Update/UpdateLog.h"

FirmwareFile::~FirmwareFile()
{
    Close();
}

bool FirmwareFile::Open(const wxString& path)
{
    Close();
    m_file = wxFopen(path, "rb");
    struct stat info;
    // A folder opens for reading here and then reads nothing.
    if (m_file && (fstat(fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode)))
        Close();
    if (!m_file)
    {
        PostUpdateFailure(m_log, wxString::Format("ERR: File open error. %s", path));
        return false;
    }
    m_size = info.st_size;
    return true;
}

bool FirmwareFile::OpenForTransfer(const wxString& path, std::int64_t maxSize)
{
    if (!Open(path))
        return false;
    if (m_size == 0)
    {
        Close();
        PostUpdateFailure(m_log, wxString::Format("ERR: Zero file size. %s", path));
        return false;
    }
    // A file of exactly maxSize bytes still passes.
    if (m_size > maxSize)
    {
        Close();
        PostUpdateFailure(m_log, wxString::Format("ERR: File too large. %s", path));
        return false;
    }
    return true;
}

void FirmwareFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    // Cleared so that a second Close, such as the destructor's, does nothing and Size() gives 0.
    m_file = nullptr;
    m_size = 0;
}

std::size_t FirmwareFile::Read(void* buffer, std::size_t size)
{
    // With an element size of 1 the result counts bytes, also for a short read.
    return m_file ? std::fread(buffer, 1, size, m_file) : 0;
}
