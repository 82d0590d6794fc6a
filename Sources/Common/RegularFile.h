#pragma once
// A file named from outside, opened for reading only when it is a regular
// file. What stands at the path is looked at first: a named pipe, a device,
// a socket or a folder is never opened, so the open can neither wait for a
// writer, nor make a device (a pseudo-terminal), nor take a controlling
// terminal. No window code and no wx: the network runtime uses it too.
#include <string>

#include <sys/stat.h>

class RegularFile
{
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The open descriptor, -1 when none.
    int Fd() const { return m_fd; }
    // Hands the descriptor over to the caller, who closes it.
    int Release();

    // What stands at the path (S_IFREG, S_IFIFO, ...), 0 when the path could
    // not be looked at.
    mode_t Type() const { return m_looked ? (m_status.st_mode & S_IFMT) : 0; }
    // Of the open file, else of what stands at the path; only with a Type().
    const struct stat& Status() const { return m_status; }
    // Why the path could not be looked at or the file not opened (an errno);
    // 0 when it is open or when it is no regular file.
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_looked = false;
    struct stat m_status {};
    int m_error = 0;
};

// What stands at a path that is no regular file, for the operator: "a named
// pipe", "a character device", "a directory"...
const char* FileTypeName(mode_t type);
