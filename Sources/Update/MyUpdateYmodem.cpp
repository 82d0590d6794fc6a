#include "Update/MyUpdateYmodem.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Common/Log.h"
#include "Platform/Serial/SerialPort.h"
#include "Update/FirmwareFile.h"
#include "Update/PrintableBytes.h"
#include "Update/UpdateLog.h"
#include "Update/YmodemBlock.h"

namespace {
constexpr unsigned char kWakeUp = '1';
constexpr unsigned char kRequest = 'C';
constexpr unsigned char kCanAnswer = 'a';
constexpr int kHandshakeAttempts = 10;
constexpr int kHeaderAckReads = 11;
constexpr int kBlockAckReads = 17;
constexpr int kEotPauseMs = 100;
// Counted from the first EOT; lrzsz answers after one second.
constexpr int kFirstEotAnswerMs = 2000;
constexpr int kLastEotAnswerMs = 1000;

// One byte within the port's read time-out: 1 when one came, 0 when none, -1 on a failure.
int ReadByte(SerialPort& port, unsigned char& byte)
{
    return port.Read(&byte, 1);
}
}

MyUpdateYmodem::MyUpdateYmodem(UpdateLog* log, UpdateClock& clock) : m_log(log), m_clock(clock)
{
}

void MyUpdateYmodem::Send(const wxString& path, int comPort, wxString /*portText*/)
{
    FirmwareFile file(m_log);
    if (!file.OpenForTransfer(path, kMaxFileSize))
        return;

    std::unique_ptr<SerialPort> port = SerialPort::Open(comPort);
    if (port && !port->SetLine(kBaudRate))
        port.reset();
    if (port)
        port->Purge();
    // Without a port the first write fails and ends the transfer.
    const auto close = [&] {
        if (port)
            port->Purge();
        port.reset();
        file.Close();
    };

    m_clock.Sleep(1000);
    PostLogMessage("Connecting...");
    if (!port || !WriteByte(*port, kWakeUp))
    {
        PostUpdateFailure(m_log, "ERR: Fail to write.");
        return close();
    }
    for (int i = 0; i < 10; ++i)
    {
        m_clock.RunEventLoop();
        m_clock.Sleep(100);
    }
    if (!Handshake(*port))
        return close();

    const std::vector<unsigned char> header = YmodemBlock::Header(file.Size());
    if (!port->Write(header.data(), static_cast<int>(header.size())))
    {
        PostUpdateFailure(m_log, "ERR: Fail to write.");
        return close();
    }
    if (!WaitForHeaderAck(*port))
    {
        PostUpdateFailure(m_log, "ERR: in waiting a packet request.");
        return close();
    }

    PostLogMessage("Update started.");
    const wxString result =
        SendData(file, static_cast<int>(file.Size()), *port) ? "The update succeeded." : "The update failed.";
    if (m_log)
        m_log->AppendLog(result);
    PostLogMessage(result);
    close();
}

bool MyUpdateYmodem::Handshake(SerialPort& port)
{
    unsigned char kept[kHandshakeBuffer];
    int count = 0;
    bool otherBefore = false;
    for (int attempt = 0; attempt < kHandshakeAttempts; ++attempt)
    {
        if (otherBefore)
        {
            count = 0;
            if (!WriteByte(port, kWakeUp))
            {
                PostUpdateFailure(m_log, "ERR: Fail to write.");
                return false;
            }
        }
        otherBefore = false;
        bool accepted = false;
        unsigned char byte;
        while (!accepted && ReadByte(port, byte) == 1)
        {
            if (byte == kRequest)
            {
                // A 'C' after two or more other bytes is noise of the loader's start.
                if (count <= 1)
                    accepted = true;
                else
                    count = 0;
                continue;
            }
            otherBefore = true;
            if (byte == YmodemBlock::kCan)
            {
                if (!WriteByte(port, kCanAnswer))
                {
                    PostUpdateFailure(m_log, "ERR: Fail to write.");
                    return false;
                }
                break;
            }
            // A full buffer drops what comes on; the 'C' rule needs only the count.
            if (count < kHandshakeBuffer)
                kept[count++] = byte;
        }
        m_clock.RunEventLoop();
        if (accepted)
        {
            if (count > 0)
                PostLogMessage(PrintableBytes(kept, static_cast<std::size_t>(count)));
            return true;
        }
        PostUpdateFailure(m_log, wxString::Format("Retry... %d", attempt));
        m_clock.Sleep(2000);
    }
    PostUpdateFailure(m_log, "ERR: Fail to read. ");
    return false;
}

bool MyUpdateYmodem::WaitForHeaderAck(SerialPort& port)
{
    for (int i = 0; i < kHeaderAckReads; ++i)
    {
        unsigned char byte;
        if (ReadByte(port, byte) == 1 && byte == YmodemBlock::kAck)
            return true;
        m_clock.RunEventLoop();
        m_clock.Sleep(1000);
    }
    return false;
}

bool MyUpdateYmodem::SendData(FirmwareFile& file, int size, SerialPort& port)
{
    const int blocks = YmodemBlock::Count(size);
    unsigned char chunk[YmodemBlock::kLongData];
    int acked = 0;
    // After a local failure the loader still hears the end, if it took any block.
    const auto endAfterFailure = [&] {
        if (acked > 0)
            SendEot(port);
        return false;
    };
    for (int remaining = size, n = 1; remaining > 0; ++n)
    {
        const int length = std::min(remaining, static_cast<int>(YmodemBlock::kLongData));
        if (file.Read(chunk, static_cast<std::size_t>(length)) != static_cast<std::size_t>(length))
        {
            PostUpdateFailure(m_log, "ERR: Fail to read a packet.");
            return endAfterFailure();
        }
        const std::vector<unsigned char> block =
            YmodemBlock::Data(static_cast<unsigned long>(n), chunk, static_cast<std::size_t>(length));
        if (!port.Write(block.data(), static_cast<int>(block.size())))
        {
            PostUpdateFailure(m_log, "ERR: Fail to send a packet.");
            return endAfterFailure();
        }
        if (block[0] == YmodemBlock::kStx && m_log)
            m_log->AppendLog(wxString::Format("%3d/%d [%5.2f]", n, blocks, 100.0 * n / blocks));
        if (!WaitForBlockAck(port))
            return false;
        ++acked;
        remaining -= length;
        m_clock.RunEventLoop();
    }
    return SendEot(port);
}

bool MyUpdateYmodem::WaitForBlockAck(SerialPort& port)
{
    for (int i = 0; i < kBlockAckReads; ++i)
    {
        unsigned char byte;
        const int got = ReadByte(port, byte);
        if (got == 1 && byte == YmodemBlock::kAck)
            return true;
        if (got == 1 && byte == YmodemBlock::kCan)
        {
            PostUpdateFailure(m_log, "The commnuication aborted.");
            return false;
        }
        m_clock.RunEventLoop();
        // After a silent read the 10 ms end with the answer: an ACK arriving
        // in a fixed pause waited up to 10 ms (more than a whole block's
        // turnaround). After another byte the pause stays fixed, so chatter
        // cannot use up the reads early.
        if (got == 0)
            port.WaitForInput(10);
        else
            m_clock.Sleep(10);
        if (got < 0)
            return false;
    }
    return false;
}

bool MyUpdateYmodem::SendEot(SerialPort& port)
{
    const auto failedWrite = [this] {
        PostUpdateFailure(m_log, "ERR: Fail to send EOT.");
        return false;
    };
    // A byte still waiting (a repeated ACK of the last block, a 'C') was
    // written before the EOT and answers nothing of it.
    DropWaitingInput(port);
    if (!WriteByte(port, YmodemBlock::kEot))
        return failedWrite();
    const UpdateClock::Clock::time_point sent = m_clock.Now();
    m_clock.Sleep(kEotPauseMs);
    // A receiver that NAKs the first EOT drops what it gets meanwhile, and a
    // standard one answers a lone EOT only after a second of silence: the
    // second EOT waits for that answer, or goes once none came.
    const EndAnswer first = ReadEndAnswer(port, sent + std::chrono::milliseconds(kFirstEotAnswerMs));
    if (first == EndAnswer::Cancelled)
    {
        PostUpdateFailure(m_log, "The commnuication aborted.");
        return false;
    }
    // The file has ended: another EOT would be taken as the end of a next file.
    if (first == EndAnswer::Taken)
        return true;
    if (!WriteByte(port, YmodemBlock::kEot))
        return failedWrite();
    // A loader that answers nothing has taken the end; only a refusal or a
    // cancel fails it.
    switch (ReadEndAnswer(port, m_clock.Now() + std::chrono::milliseconds(kLastEotAnswerMs)))
    {
    case EndAnswer::Refused:
        PostUpdateFailure(m_log, "ERR: The end of the transfer was refused.");
        return false;
    case EndAnswer::Cancelled:
        PostUpdateFailure(m_log, "The commnuication aborted.");
        return false;
    default:
        return true;
    }
}

MyUpdateYmodem::EndAnswer MyUpdateYmodem::ReadEndAnswer(SerialPort& port, UpdateClock::Clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_clock.Now()).count();
        if (left <= 0 || !port.WaitForInput(static_cast<int>(left)))
            return EndAnswer::None;
        unsigned char byte;
        const int got = ReadByte(port, byte);
        if (got < 0)
            return EndAnswer::None;
        if (got == 0)
            continue;
        // ACK ends the file; 'C' asks for the batch's next one, so the end was taken too.
        if (byte == YmodemBlock::kAck || byte == kRequest)
            return EndAnswer::Taken;
        if (byte == YmodemBlock::kNak)
            return EndAnswer::Refused;
        if (byte == YmodemBlock::kCan)
            return EndAnswer::Cancelled;
    }
}

void MyUpdateYmodem::DropWaitingInput(SerialPort& port)
{
    unsigned char dropped[64];
    while (port.BytesWaiting() > 0)
        if (port.Read(dropped, sizeof dropped) <= 0)
            return;
}

bool MyUpdateYmodem::WriteByte(SerialPort& port, unsigned char byte)
{
    return port.Write(&byte, 1);
}
