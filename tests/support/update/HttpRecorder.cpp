/*
 * One thread polls the listener and the open connections, appends what arrives to the connection's
 * own string and lets the policy decide on the whole of it. m_lock guards those strings and the
 * count of ended connections, which the test's thread reads. A connection's index into the strings
 * stays fixed, while its place in the open list shifts as ended ones are erased.
 */
#include "support/update/HttpRecorder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

HttpRecorder::HttpRecorder(Policy policy) : m_policy(std::move(policy))
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    // Port 0 in the bind let the system choose one; the real number is read back here.
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length);
    m_port = ntohs(local.sin_port);
    listen(m_listener, 128);
    fcntl(m_listener, F_SETFL, O_NONBLOCK);
    m_thread = std::thread([this] { Run(); });
}

HttpRecorder::~HttpRecorder()
{
    m_stop = true;
    m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

// Shuts the socket down but leaves the descriptor open for the thread that polls it; the
// destructor closes it after the join.
void HttpRecorder::StopListening()
{
    // Takes effect at once, whatever the recorder's thread is doing.
    shutdown(m_listener, SHUT_RDWR);
}

std::vector<std::string> HttpRecorder::Connections() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
}

bool HttpRecorder::WaitForEnded(std::size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return m_ended >= count; });
}

HttpRecorder::Policy HttpRecorder::AnswerHead(const std::string& answer)
{
    // The empty line means two bare LFs: a head ending in CR LF CR LF doesn't match and keeps
    // waiting.
    return [answer](std::size_t, const std::string& received) {
        if (received.find("\n\n") == std::string::npos)
            return Action{};
        return Action{Reply::AnswerAndClose, answer};
    };
}

void HttpRecorder::End(Connection& c, Reply how)
{
    if (how == Reply::Reset)
    {
        // Linger on with zero seconds makes close() send a reset.
        linger hard{1, 0};
        setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    close(c.fd);
    c.fd = -1;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_ended;
    }
    m_changed.notify_all();
}

void HttpRecorder::Run()
{
    std::vector<Connection> open;
    std::size_t accepted = 0;
    while (!m_stop)
    {
        std::vector<pollfd> fds;
        if (m_listener >= 0)
            fds.push_back({m_listener, POLLIN, 0});
        for (const Connection& c : open)
            fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        std::size_t first = 0;
        if (m_listener >= 0)
        {
            first = 1;
            // The client may open its chunk connections faster than one a turn.
            while (m_listener >= 0 && (fds[0].revents & POLLIN))
            {
                const int fd = accept(m_listener, nullptr, nullptr);
                if (fd < 0)
                    break;
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_received.emplace_back();
                }
                open.push_back({fd, accepted++});
            }
        }
        // Connections accepted in this turn lie past the end of fds and are first read in the
        // next; with a listener, fds[3] belongs to open[2].
        for (std::size_t i = first; i < fds.size(); ++i)
        {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Connection& c = open[i - first];
            char buffer[65536];
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n <= 0)
            {
                End(c, Reply::Close);
                continue;
            }
            std::string soFar;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                m_received[c.index].append(buffer, n);
                soFar = m_received[c.index];
            }
            const Action action = m_policy(c.index, soFar);
            if (action.reply == Reply::Wait)
                continue;
            // MSG_NOSIGNAL turns the SIGPIPE from a vanished client into a plain error.
            if (action.reply == Reply::AnswerAndClose)
                send(c.fd, action.bytes.data(), action.bytes.size(), MSG_NOSIGNAL);
            End(c, action.reply);
        }
        // Erased only after the loop, as fds and open have to line up while it runs.
        open.erase(std::remove_if(open.begin(), open.end(), [](const Connection& c) { return c.fd < 0; }),
                   open.end());
    }
    // Those still open at the stop are closed without counting as ended.
    for (Connection& c : open)
        close(c.fd);
}
