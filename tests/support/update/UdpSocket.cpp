/*
 * Wraps one IPv4 UDP socket: the constructor binds it and learns its port, and the destructor
 * closes it.
 */
#include "support/update/UdpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

unsigned short FreeLoopbackUdpPort()
{
    // The socket closes on return, which frees the port again, so the caller should bind it soon.
    UdpSocket s;
    return s.Port();
}

UdpSocket::UdpSocket(const std::string& address, unsigned short port)
{
    m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    // With port 0 the system picks the port at bind, so the actual number has to be read back.
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &length);
    m_port = ntohs(local.sin_port);
}

UdpSocket::~UdpSocket()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool UdpSocket::SendTo(unsigned short port, const unsigned char* data, std::size_t size,
                       const std::string& address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    return sendto(m_fd, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(size);
}

bool UdpSocket::Receive(std::vector<unsigned char>& data, int timeoutMs, unsigned short* fromPort)
{
    pollfd p{m_fd, POLLIN, 0};
    // A time-out gives 0 and an error -1; both return false and leave data as it was.
    if (poll(&p, 1, timeoutMs) != 1)
        return false;
    // Larger than the largest UDP payload, so a datagram is not cut short. An empty datagram still
    // counts as received and leaves data empty.
    unsigned char buffer[65536];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0)
        return false;
    data.assign(buffer, buffer + n);
    if (fromPort)
        *fromPort = ntohs(from.sin_port);
    return true;
}
