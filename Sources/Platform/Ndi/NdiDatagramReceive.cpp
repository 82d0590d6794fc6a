/*
 * Empties the socket in one call with a single buffer, and decodes each datagram before the sink
 * sees it.
 */
#include "Platform/Ndi/NdiDatagramReceive.h"

#include <sys/socket.h>

#include <string>
#include <vector>

#include "Platform/Ndi/NdiLog.h"

void ReceiveDatagrams(const NdiSocket& socket, NdiLogThrottle& badLog, const NdiDatagramSink& take)
{
    // One byte more than the largest datagram, so an oversized one is seen as such.
    std::vector<uint8_t> buffer(NdiWire::kMaxDatagram + 1);
    while (true)
    {
        sockaddr_in from{};
        // Set again for each datagram, because recvfrom overwrites it with the length of the
        // address.
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(socket.Fd(), buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromSize);
        // Any error ends the call, not just an empty queue. Zero is an empty datagram, not an end,
        // and goes to the decoder like the others.
        if (n < 0)
            return;
        NdiWire::Datagram datagram;
        const std::string fault = NdiWire::DecodeDatagram(buffer.data(), size_t(n), &datagram);
        if (!fault.empty())
        {
            if (badLog.Allow())
                NdiLog("NDI: " + fault + " from " + NdiSocket::Describe(from) + "; ignored");
            continue;
        }
        take(from, std::move(datagram));
    }
}
