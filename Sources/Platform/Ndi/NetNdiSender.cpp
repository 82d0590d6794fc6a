/*
 * Listens for receivers on a TCP port and serves them all from one video feed. The constructor
 * publishes the source only once the socket listens, then starts a thread that accepts receivers
 * and clears out ended connections. SendVideo just hands the frame to the feed, which every
 * connection was given. m_lock guards the connection list, shared by that thread and
 * ConnectionCount.
 */
#include "Platform/Ndi/NetNdiSender.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiWire.h"

NetNdiSender::NetNdiSender(const NdiSenderSettings& settings, std::shared_ptr<NdiDiscoveryResponder> responder)
    : m_settings(settings), m_responder(std::move(responder))
{
    sockaddr_in address{};
    // Port 0 asks the system for a free port; 1 stands in for it only while the address is parsed,
    // and the real value is put back below.
    if (settings.name.empty() || settings.name.size() > NdiWire::kMaxName ||
        !NdiSocket::ParseUrl(settings.host + ":" + std::to_string(settings.port ? settings.port : 1), &address))
        return;
    address.sin_port = htons(settings.port);
    m_listener.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    ::setsockopt(m_listener.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t size = sizeof address;
    // getsockname replaces a port of 0 by the one assigned, so the URL built from it can be
    // connected to.
    if (::bind(m_listener.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener.Fd(), 8) != 0 ||
        ::getsockname(m_listener.Fd(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_url = NdiSocket::Describe(address);
    if (!m_responder->Add(this, settings.name, m_url))
        return;
    m_published = true;
    m_acceptor = std::thread([this] { Accept(); });
}

NetNdiSender::~NetNdiSender()
{
    // Without publication no thread was started and nothing was added to the responder.
    if (!m_published)
        return;
    // Withdrawn first, then the thread is stopped; after the join nobody can add a connection
    // while the list is cleared.
    m_responder->Remove(this);
    m_stop = true;
    m_wakeup.Signal();
    m_acceptor.join();
    std::lock_guard<std::mutex> hold(m_lock);
    m_connections.clear();
}

bool NetNdiSender::SendVideo(const NDIlib_video_frame_v2_t& frame)
{
    return m_feed.Publish(frame);
}

int NetNdiSender::ConnectionCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Ended connections stay in the list until the acceptor's next round, so they are left out of
    // the count.
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const std::unique_ptr<NdiSenderConnection>& c) { return !c->Ended(); }));
}

void NetNdiSender::Accept()
{
    while (!m_stop)
    {
        // The wake-up descriptor ends the wait at once on destruction; the 500 ms limit lets ended
        // connections be removed even when no receiver calls.
        pollfd fds[2] = {{m_listener.Fd(), POLLIN, 0}, {m_wakeup.Fd(), POLLIN, 0}};
        ::poll(fds, 2, 500);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                               [](const std::unique_ptr<NdiSenderConnection>& c) { return c->Ended(); }),
                                m_connections.end());
        }
        if (!(fds[0].revents & POLLIN))
            continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        NdiSocket client(::accept4(m_listener.Fd(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC));
        if (!client.Valid())
            continue;
        std::lock_guard<std::mutex> hold(m_lock);
        // Ended ones were removed just above, so they do not use up the 16 places.
        if (m_connections.size() >= kMaxConnections)
        {
            NdiLog("NDI: too many receivers on " + m_url + "; " + NdiSocket::Describe(peer) + " refused");
            continue;
        }
        m_connections.push_back(std::make_unique<NdiSenderConnection>(std::move(client), NdiSocket::Describe(peer),
                                                                      m_feed, m_settings.onPtz));
    }
}
