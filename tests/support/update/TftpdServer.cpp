/*
 * Starts the TFTP server as a child process and keeps asking it for a missing file until it
 * answers, with up to five attempts on newly picked ports.
 */
#include "support/update/TftpdServer.h"

#include <chrono>

#include "support/update/UdpSocket.h"

TftpdServer::TftpdServer()
{
    for (int attempt = 0; attempt < 5 && !m_ready; ++attempt)
    {
        m_server.Kill();
        m_port = FreeLoopbackUdpPort();
        if (!m_server.Start({"in.tftpd", "-L", "-4", "-a", "127.0.0.1:" + std::to_string(m_port), "-s",
                             "-c", "-u", "root", m_root.Path()}))
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_ready && m_server.Running() && std::chrono::steady_clock::now() < deadline)
            m_ready = Probe();
    }
}

// A read request for a file that is not there is answered with an ERROR.
bool TftpdServer::Probe()
{
    UdpSocket probe;
    const char request[] = "\0\1probe-missing\0octet";
    // sizeof counts the literal's closing zero, which the request needs to end its mode string.
    probe.SendTo(m_port, reinterpret_cast<const unsigned char*>(request), sizeof request);
    std::vector<unsigned char> answer;
    // The opcode is two bytes, high byte first, so ERROR is 0 then 5.
    return probe.Receive(answer, 100) && answer.size() >= 2 && answer[1] == 5;
}
