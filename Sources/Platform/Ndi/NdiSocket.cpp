/*
 * Owns one descriptor and turns partial or interrupted send and recv calls into transfers of whole
 * blocks. Once a block has begun, receiving also gives up on a silent peer. The static helpers
 * convert between IPv4 "host:port" text and socket addresses, without any name lookup.
 */
#include "Platform/Ndi/NdiSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

NdiSocket& NdiSocket::operator=(NdiSocket&& o) noexcept
{
    // Without this test a self-move would end with the descriptor still open and its number lost.
    if (this != &o)
    {
        Reset(o.m_fd);
        o.m_fd = -1;
    }
    return *this;
}

void NdiSocket::Reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

void NdiSocket::Shutdown() const
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

bool NdiSocket::SendAll(const void* data, size_t size) const
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::send(m_fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        // The kernel may take only part: if it accepts 600 of 1000 bytes, the next round sends the
        // last 400.
        size -= size_t(n);
    }
    return true;
}

NdiSocket::Received NdiSocket::ReceiveAll(void* data, size_t size, bool startedAlready) const
{
    auto* p = static_cast<char*>(data);
    bool started = startedAlready;
    while (size > 0)
    {
        if (started)
        {
            // The limit starts afresh for each piece, so it bounds the silence between pieces and
            // not the whole transfer.
            pollfd wait = {m_fd, POLLIN, 0};
            if (::poll(&wait, 1, kStallMs) == 0)
                return Received::kCut;
        }
        const ssize_t n = ::recv(m_fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return started ? Received::kCut : Received::kNothing;
        started = true;
        p += n;
        size -= size_t(n);
    }
    return Received::kAll;
}

bool NdiSocket::ParseUrl(const std::string& url, sockaddr_in* out)
{
    const size_t colon = url.rfind(':');
    // The difference counts the colon too, so more than five digits are refused and strtol cannot
    // overflow.
    if (colon == std::string::npos || colon + 1 >= url.size() || url.size() - colon > 6)
        return false;
    const std::string port = url.substr(colon + 1);
    if (port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::strtol(port.c_str(), nullptr, 10);
    // Five digits can still exceed a port number: 70000 gets this far and is refused here.
    if (number < 1 || number > 65535)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(number));
    // Accepts dotted IPv4 only, so "localhost:80" fails and *out stays as it was.
    if (inet_pton(AF_INET, url.substr(0, colon).c_str(), &a.sin_addr) != 1)
        return false;
    *out = a;
    return true;
}

std::string NdiSocket::Describe(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

bool NdiSocket::IsLoopback(const sockaddr_in& address)
{
    return (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}
