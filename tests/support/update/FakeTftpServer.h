#pragma once
// A TFTP server on 127.0.0.1 that answers by script: for the faults a real
// server does not make on request (errors, silence, duplicates, strangers).
// It answers from a transfer port of its own, as real servers do.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "support/update/UdpSocket.h"

class FakeTftpServer
{
public:
    struct Datagram
    {
        bool toListenPort; // else to the transfer port
        std::vector<unsigned char> bytes;
        unsigned Opcode() const { return bytes.size() >= 2 ? bytes[1] : 0; }
        unsigned Block() const { return bytes.size() >= 4 ? bytes[2] << 8 | bytes[3] : 0; }
    };
    enum class From
    {
        Transfer,
        Listen,
        StrayPort,    // 127.0.0.1, another port
        StrayAddress, // 127.0.0.2
    };
    struct Answer
    {
        std::vector<unsigned char> bytes;
        From from = From::Transfer;
    };
    // Runs on the server's thread for each datagram, in order of arrival.
    using Script = std::function<std::vector<Answer>(const Datagram&, std::size_t index)>;

    explicit FakeTftpServer(Script script);
    ~FakeTftpServer();

    unsigned short Port() const { return m_listen.Port(); }
    std::vector<Datagram> Received() const;
    // Waits up to timeoutMs until count datagrams have come.
    bool WaitForReceived(std::size_t count, int timeoutMs) const;
    // The DATA payloads joined in arrival order.
    std::vector<unsigned char> DataBytes() const;

    static std::vector<unsigned char> Ack(unsigned block);
    static std::vector<unsigned char> Error(unsigned code, const std::vector<unsigned char>& message);
    // A well-behaved server: every WRQ and DATA acknowledged once.
    static std::vector<Answer> AckEverything(const Datagram& d, std::size_t index);

private:
    void Run();

    Script m_script;
    UdpSocket m_listen;
    UdpSocket m_transfer;
    UdpSocket m_strayPort;
    UdpSocket m_strayAddress{"127.0.0.2"};
    unsigned short m_clientPort = 0;
    mutable std::mutex m_lock;
    std::vector<Datagram> m_received;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
