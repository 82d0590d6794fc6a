/*
 * Runs one thread that polls the listen and transfer sockets. What arrives is recorded and passed
 * to the script, whose answers go back to the client. The record is shared with the test's thread,
 * so m_lock guards it and readers work on the copy that Received() returns.
 */
#include "support/update/FakeTftpServer.h"

#include <poll.h>

#include <chrono>

// The thread starts inside the initializer list, which works because m_thread is declared last:
// sockets, lock and stop flag exist before Run() uses them.
FakeTftpServer::FakeTftpServer(Script script) : m_script(std::move(script)), m_thread([this] { Run(); })
{
}

FakeTftpServer::~FakeTftpServer()
{
    m_stop = true;
    m_thread.join();
}

std::vector<FakeTftpServer::Datagram> FakeTftpServer::Received() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
}

bool FakeTftpServer::WaitForReceived(std::size_t count, int timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Received().size() < count)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<unsigned char> FakeTftpServer::DataBytes() const
{
    std::vector<unsigned char> joined;
    // Opcode 3 is DATA, with the payload after a 4-byte header. A block sent twice is joined
    // twice.
    for (const Datagram& d : Received())
        if (d.Opcode() == 3)
            joined.insert(joined.end(), d.bytes.begin() + 4, d.bytes.end());
    return joined;
}

std::vector<unsigned char> FakeTftpServer::Ack(unsigned block)
{
    // The block number is big-endian: 258 gives 0, 4, 1, 2.
    return {0, 4, static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
}

std::vector<unsigned char> FakeTftpServer::Error(unsigned code, const std::vector<unsigned char>& message)
{
    std::vector<unsigned char> packet{0, 5, static_cast<unsigned char>(code >> 8),
                                      static_cast<unsigned char>(code)};
    packet.insert(packet.end(), message.begin(), message.end());
    packet.push_back(0);
    return packet;
}

std::vector<FakeTftpServer::Answer> FakeTftpServer::AckEverything(const Datagram& d, std::size_t)
{
    if (d.Opcode() == 2)
        return {{Ack(0)}};
    if (d.Opcode() == 3)
        return {{Ack(d.Block())}};
    return {};
}

void FakeTftpServer::Run()
{
    while (!m_stop)
    {
        pollfd fds[2] = {{m_listen.Fd(), POLLIN, 0}, {m_transfer.Fd(), POLLIN, 0}};
        // The 20 ms limit lets the loop see m_stop, so the destructor's join returns soon even
        // without traffic.
        if (poll(fds, 2, 20) <= 0)
            continue;
        for (int i = 0; i < 2; ++i)
        {
            if (!(fds[i].revents & POLLIN))
                continue;
            Datagram d{i == 0, {}};
            unsigned short from = 0;
            if (!(i == 0 ? m_listen : m_transfer).Receive(d.bytes, 0, &from))
                continue;
            // Answers go to the port of the latest sender, also those from the stray sockets.
            m_clientPort = from;
            std::size_t index;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                index = m_received.size();
                m_received.push_back(d);
            }
            // The lock is free again here, so a script may call Received(), which then includes
            // this datagram.
            for (const Answer& a : m_script(d, index))
            {
                UdpSocket& out = a.from == From::Listen      ? m_listen
                                 : a.from == From::StrayPort ? m_strayPort
                                 : a.from == From::StrayAddress ? m_strayAddress
                                                                : m_transfer;
                out.SendTo(m_clientPort, a.bytes);
            }
        }
    }
}
