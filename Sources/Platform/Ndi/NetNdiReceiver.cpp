/*
 * Keeps one TCP connection to a video source alive from a thread of its own and queues the frames
 * it reads. Callers only change the wanted name and URL, raise m_target and shut the socket down;
 * the thread notices, drops its work and starts over with the new values. Each step that blocks is
 * given the target it works for and compares it under m_lock, which tells a replaced connection
 * from a lost one. SendPtz writes on the same socket from the caller's thread.
 */
#include "Platform/Ndi/NetNdiReceiver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "Platform/Ndi/NdiLog.h"
#include "Platform/Ndi/NdiWire.h"

// Any bandwidth other than highest becomes lowest, the two values the hello knows. The thread
// starts in the body, when every member it uses has been built.
NetNdiReceiver::NetNdiReceiver(NDIlib_recv_bandwidth_e bandwidth, std::shared_ptr<const NdiSourceDirectory> directory,
                               std::shared_ptr<void> lease)
    : m_bandwidth(bandwidth == NDIlib_recv_bandwidth_highest ? bandwidth : NDIlib_recv_bandwidth_lowest),
      m_directory(std::move(directory)), m_lease(std::move(lease))
{
    m_thread = std::thread([this] { Run(); });
}

NetNdiReceiver::~NetNdiReceiver()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set under the lock so that the thread cannot miss it between testing its condition and
        // going to sleep. Shutdown ends a read in progress, without which the join could wait for
        // the peer.
        m_stop = true;
        m_socket.Shutdown();
    }
    m_changed.notify_all();
    m_thread.join();
}

void NetNdiReceiver::Connect(const std::string& name, const std::string& url)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // An empty URL means disconnect: the thread then sleeps until a later call brings a URL.
        m_name = url.empty() ? std::string() : name;
        m_url = url;
        // Raised even for the same URL, so a repeated call also makes a new connection.
        ++m_target;
        m_socket.Shutdown();
    }
    m_changed.notify_all();
}

bool NetNdiReceiver::SendPtz(const NdiPtzCall& call)
{
    const std::vector<uint8_t> message = NdiWire::EncodePtz(call);
    // Held through the send, so the thread cannot close the descriptor meanwhile and two calls
    // cannot mix their bytes.
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_socket.Valid())
        return false;
    // The socket itself is in blocking mode, hence MSG_DONTWAIT; MSG_NOSIGNAL turns a closed peer
    // into an error instead of SIGPIPE. A message is 8 + 12 = 20 bytes: if 7 go out the connection
    // is cut, if none do it stays and only this call is lost.
    const ssize_t n = ::send(m_socket.Fd(), message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == ssize_t(message.size()))
        return true;
    if (n > 0)
        m_socket.Shutdown(); // half a message would garble the stream: start afresh
    return false;
}

bool NetNdiReceiver::Pause(int ms, uint64_t target)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // A raised target ends the wait early, so a new URL does not sit out the retry delay.
    m_changed.wait_for(hold, std::chrono::milliseconds(ms), [&] { return m_stop || m_target != target; });
    return !m_stop && m_target == target;
}

NdiSocket NetNdiReceiver::Open(const sockaddr_in& address, uint64_t target)
{
    NdiSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s.Valid())
        return NdiSocket();
    // On a non-blocking socket EINPROGRESS is the normal answer; the outcome is read below once
    // the socket turns writable.
    if (::connect(s.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
        return NdiSocket();
    // Wait in short slices so a stop or a new URL is noticed quickly.
    for (int waited = 0; waited < kConnectTimeoutMs; waited += 100)
    {
        pollfd p = {s.Fd(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, 100);
        {
            // Checked before the result of poll, so a connection completed for an outdated target
            // is dropped too. With 2000 ms in slices of 100 there are at most 20 rounds.
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stop || m_target != target)
                return NdiSocket();
        }
        if (ready == 0)
            continue;
        // Writable only means the attempt is over; SO_ERROR says whether it succeeded. Blocking
        // mode is then restored, as the reads in Receive are meant to wait.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &error, &size);
        if (ready < 0 || error != 0)
            return NdiSocket();
        ::fcntl(s.Fd(), F_SETFL, ::fcntl(s.Fd(), F_GETFL) & ~O_NONBLOCK);
        return s;
    }
    return NdiSocket();
}

std::string NetNdiReceiver::Follow(const std::string& name, const std::string& url) const
{
    if (name.empty() || !m_directory)
        return url;
    // The first entry of that name with a different URL wins; a directory that lists only the
    // failed URL, or nothing, leaves it unchanged.
    for (const NdiSourceEntry& e : m_directory->Get())
        if (e.name == name && e.url != url)
            return e.url;
    return url;
}

void NetNdiReceiver::Run()
{
    // Targets in use start at 1, since only Connect sets a URL and it counts first; 0 therefore
    // matches none, and the first try takes the URL as given.
    uint64_t triedTarget = 0; // the target tried before; after a loss the name is followed
    while (true)
    {
        std::string url;
        std::string name;
        uint64_t target = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_changed.wait(hold, [&] { return m_stop || !m_url.empty(); });
            if (m_stop)
                return;
            url = m_url;
            name = m_name;
            target = m_target;
        }
        if (triedTarget == target)
        {
            const std::string next = Follow(name, url);
            if (next != url)
            {
                std::lock_guard<std::mutex> hold(m_lock);
                // A Connect made during the look-up has stored its own URL, which must not be
                // overwritten.
                if (m_target != target)
                    continue;
                // The target stays as it is: this is still the same request, so a further loss is
                // followed by name again.
                m_url = next;
                url = next;
            }
        }
        triedTarget = target;
        sockaddr_in address{};
        if (!NdiSocket::ParseUrl(url, &address))
        {
            NdiLog("NDI: \"" + url + "\" is not a host:port address; not connecting");
            std::unique_lock<std::mutex> hold(m_lock);
            // The same text would fail again, so only a stop or another Connect ends this wait;
            // there is no timed retry.
            m_changed.wait(hold, [&] { return m_stop || m_target != target; });
            continue;
        }
        NdiSocket s = Open(address, target);
        if (s.Valid())
        {
            const NdiWire::Hello hello{uint8_t(m_bandwidth), 2};
            const std::vector<uint8_t> message = NdiWire::EncodeHello(hello);
            // Sent before the socket is put in m_socket, so no PTZ message can get ahead of the
            // hello.
            if (s.SendAll(message.data(), message.size()))
            {
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    // Test and hand-over share one lock: an earlier Connect could not shut this
                    // socket down and is caught here, a later one finds it in m_socket.
                    if (m_stop || m_target != target)
                        continue;
                    m_socket = std::move(s);
                }
                Receive(url, target);
                std::lock_guard<std::mutex> hold(m_lock);
                // Closed under the lock because SendPtz may be using the descriptor.
                m_socket.Reset();
            }
        }
        // Reached after a failed connect, a failed hello or a lost connection alike. The result is
        // not needed: the loop reads stop and target afresh.
        Pause(kRetryMs, target);
    }
}

void NetNdiReceiver::Receive(const std::string& url, uint64_t target)
{
    // Only this thread closes the socket, so its number stays valid here
    // without the lock; Shutdown from elsewhere ends the blocking reads.
    const NdiSocket& s = m_socket;
    auto refuse = [&](const std::string& fault) {
        bool ours;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // A cut made by our own stop or new URL is no fault of the peer.
            ours = m_stop || m_target != target;
        }
        // Logged outside the lock: the log may take a moment, a PTZ call may not.
        if (!ours)
            NdiLog("NDI: " + fault + " from " + url + "; connection closed");
    };
    uint8_t header[NdiWire::kPreambleSize + NdiWire::kVideoBodySize];
    while (true)
    {
        // Preamble and video body, 8 + 40 = 48 bytes, are read in one go, since video is the one
        // kind accepted here.
        const NdiSocket::Received got = s.ReceiveAll(header, sizeof header);
        if (got == NdiSocket::Received::kNothing)
            return;
        if (got == NdiSocket::Received::kCut)
            return refuse("short message header");
        NdiWire::MessageKind kind;
        NdiWire::VideoHeader video;
        std::string fault = NdiWire::DecodePreamble(header, &kind);
        if (fault.empty() && kind != NdiWire::kVideo)
            fault = "unexpected message kind " + std::to_string(kind);
        if (fault.empty())
            fault = NdiWire::DecodeVideoHeader(header + NdiWire::kPreambleSize, &video);
        if (!fault.empty())
            return refuse(fault);
        std::unique_ptr<NdiFrame> frame = m_frames.Acquire();
        frame->width = int(video.width);
        frame->height = int(video.height);
        frame->fourCC = video.fourCC;
        frame->rateN = int(video.rateN);
        frame->rateD = int(video.rateD);
        frame->formatType = int(video.formatType);
        frame->timestamp = video.timestamp;
        // The length has passed DecodeVideoHeader: a 1920 x 1080 frame has a stride of 7680 and
        // 8294400 bytes.
        frame->data.resize(video.length);
        if (s.ReceiveAll(frame->data.data(), frame->data.size(), true) != NdiSocket::Received::kAll)
        {
            // A partly filled frame goes back for reuse and never reaches the queue.
            m_frames.Recycle(std::move(frame));
            return refuse("frame cut short");
        }
        m_frames.Push(std::move(frame));
    }
}
