#include "Common/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

RegularFile::RegularFile(const std::string& path)
{
    if (::stat(path.c_str(), &m_status) != 0)
    {
        m_error = errno;
        return;
    }
    m_looked = true;
    if (!S_ISREG(m_status.st_mode))
        return;
    // Something else may have taken the name since it was looked at: such
    // an open still returns at once and takes no terminal, and what it
    // opened is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        m_error = errno;
        return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
    {
        m_error = errno;
        ::close(fd);
        return;
    }
    m_status = opened;
    if (!S_ISREG(opened.st_mode))
    {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RegularFile::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

const char* FileTypeName(mode_t type)
{
    switch (type & S_IFMT)
    {
    case S_IFDIR: return "a directory";
    case S_IFIFO: return "a named pipe";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "not a regular file";
    }
}
