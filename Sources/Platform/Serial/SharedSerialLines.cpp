/*
 * Keeps one table from COM number to open port, agreed baud rate and user count. Acquire finds or
 * creates an entry, Hold adds a user to an existing one, and Release counts down until the entry
 * is erased and its port destroyed. Callers receive bare pointers while the table keeps ownership,
 * so each successful Acquire or Hold needs one Release, and a pointer must not be used after the
 * last of them.
 */
#include "Platform/Serial/SharedSerialLines.h"

#include <map>
#include <memory>

namespace
{
struct OpenLine
{
    std::unique_ptr<SerialPort> port;
    int baudRate = 0;
    int users = 0;
};

std::map<int, OpenLine>& Lines()
{
    static std::map<int, OpenLine> lines;
    return lines;
}

void Report(SharedSerialLines::Failure* why, SharedSerialLines::Failure failure)
{
    if (why)
        *why = failure;
}
} // namespace

SerialPort* SharedSerialLines::Acquire(int comNumber, int baudRate, Failure* why)
{
    Report(why, Failure::kNone);
    auto it = Lines().find(comNumber);
    if (it != Lines().end())
    {
        // Compared before the port is touched, so a request at another rate cannot disturb the
        // present users.
        if (it->second.baudRate != baudRate)
        {
            Report(why, Failure::kOtherRate);
            return nullptr;
        }
        // A line that failed is opened again for the newcomer; the users it
        // has keep the same object and talk through the new descriptor.
        SerialPort& port = *it->second.port;
        if (!port.StillWorks() && !port.Reopen())
        {
            Report(why, Failure::kUnavailable);
            return nullptr;
        }
        // Counted only once the line works: a null result leaves the count as it was and needs no
        // Release.
        ++it->second.users;
        return &port;
    }
    std::unique_ptr<SerialPort> port = SerialPort::Open(comNumber);
    if (!port)
    {
        Report(why, Failure::kUnavailable);
        return nullptr;
    }
    if (!port->SetLine(baudRate))
    {
        Report(why, Failure::kSetup);
        return nullptr;
    }
    port->Purge();
    // The entry is made only after opening and setup succeeded; on an earlier return the local
    // pointer closes the port and the table stays unchanged.
    OpenLine& line = Lines()[comNumber];
    line.port = std::move(port);
    line.baudRate = baudRate;
    line.users = 1;
    return line.port.get();
}

bool SharedSerialLines::Hold(SerialPort* line)
{
    for (auto& entry : Lines())
    {
        if (entry.second.port.get() == line)
        {
            ++entry.second.users;
            return true;
        }
    }
    return false;
}

void SharedSerialLines::Release(SerialPort* line)
{
    for (auto it = Lines().begin(); it != Lines().end(); ++it)
    {
        if (it->second.port.get() != line)
            continue;
        if (--it->second.users == 0)
        {
            it->second.port->Purge();
            // Erasing destroys the port and invalidates the iterator, so the loop must not go on.
            Lines().erase(it);
        }
        return;
    }
}

int SharedSerialLines::Users(int comNumber)
{
    const auto it = Lines().find(comNumber);
    return it == Lines().end() ? 0 : it->second.users;
}

int SharedSerialLines::BaudRate(int comNumber)
{
    const auto it = Lines().find(comNumber);
    return it == Lines().end() ? 0 : it->second.baudRate;
}
