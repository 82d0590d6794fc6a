#pragma once
// An owned socket descriptor and the few blocking helpers the runtime uses.
#include <netinet/in.h>

#include <cstddef>
#include <string>

class NdiSocket
{
public:
    NdiSocket() = default;
    explicit NdiSocket(int fd) : m_fd(fd) {}
    ~NdiSocket() { Reset(); }
    NdiSocket(NdiSocket&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    NdiSocket& operator=(NdiSocket&& o) noexcept;
    NdiSocket(const NdiSocket&) = delete;
    NdiSocket& operator=(const NdiSocket&) = delete;

    int Fd() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    void Reset(int fd = -1);
    // Wakes every thread blocked on the socket without freeing its number.
    void Shutdown() const;

    // False on error or end of stream; MSG_NOSIGNAL, so a closed peer gives no signal.
    bool SendAll(const void* data, size_t size) const;

    enum class Received
    {
        kAll,
        kNothing, // the stream ended (or failed) before the first byte
        kCut,     // it ended, failed or went quiet for kStallMs part-way
    };
    static constexpr int kStallMs = 5000;
    // Waits as long as it takes for the first byte (startedAlready: it came).
    Received ReceiveAll(void* data, size_t size, bool startedAlready = false) const;

    // "a.b.c.d:port" into an address; false for anything else.
    static bool ParseUrl(const std::string& url, sockaddr_in* out);
    static std::string Describe(const sockaddr_in& address);
    static bool IsLoopback(const sockaddr_in& address);

private:
    int m_fd = -1;
};
