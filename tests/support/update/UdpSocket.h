#pragma once
// A plain UDP socket on a loopback address, for test peers.
#include <cstddef>
#include <string>
#include <vector>

// A port of 127.0.0.1 that was free a moment ago.
unsigned short FreeLoopbackUdpPort();

class UdpSocket
{
public:
    // Bound to address:port (port 0: any free one).
    explicit UdpSocket(const std::string& address = "127.0.0.1", unsigned short port = 0);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    unsigned short Port() const { return m_port; }
    int Fd() const { return m_fd; }
    bool SendTo(unsigned short port, const unsigned char* data, std::size_t size,
                const std::string& address = "127.0.0.1");
    bool SendTo(unsigned short port, const std::vector<unsigned char>& data,
                const std::string& address = "127.0.0.1")
    {
        return SendTo(port, data.data(), data.size(), address);
    }
    // Waits up to timeoutMs for one datagram; its sender's port in fromPort.
    bool Receive(std::vector<unsigned char>& data, int timeoutMs, unsigned short* fromPort = nullptr);

private:
    int m_fd = -1;
    unsigned short m_port = 0;
};
