#pragma once
// The receive step of the discovery sockets: reads every datagram waiting on a
// non-blocking socket and hands on the well-formed ones; a malformed one is
// logged (as badLog lets through) and dropped.
#include <netinet/in.h>

#include <functional>

#include "Platform/Ndi/NdiLogThrottle.h"
#include "Platform/Ndi/NdiSocket.h"
#include "Platform/Ndi/NdiWire.h"

using NdiDatagramSink = std::function<void(const sockaddr_in& from, NdiWire::Datagram&& datagram)>;

// Returns once the socket has nothing more to read.
void ReceiveDatagrams(const NdiSocket& socket, NdiLogThrottle& badLog, const NdiDatagramSink& take);
