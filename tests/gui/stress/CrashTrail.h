#pragma once
// The trail of a stress run, written to a file as the run goes, so that a run
// the process does not survive still shows how it got there: when the process
// dies of a fatal signal, an abort or a sanitizer's report, the whole trail is
// printed on standard error on the way out. One trail a process at a time.
#include <string>

namespace stress {

class CrashTrail
{
public:
    // Starts an empty trail; the header line comes first when it is printed.
    explicit CrashTrail(const std::string& header);
    ~CrashTrail();
    CrashTrail(const CrashTrail&) = delete;
    CrashTrail& operator=(const CrashTrail&) = delete;

    // Safe from any thread.
    void Add(const std::string& line);

private:
    int m_fd = -1;
};

} // namespace stress
