#pragma once
// Writes a firmware file to the update loader's TFTP server (RFC 1350, mode
// "octet", 512-byte blocks). The per-block lines, the failures and the result
// go to the update log, the steps and the failures to the colour log.
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "Update/UpdateClock.h"
#include "Update/UpdateDefaults.h"

class UpdateLog;
class wxDatagramSocket;
class wxIPV4address;

class MyUpdateTFTP
{
public:
    // The loader takes its blocks with this pause after each acknowledgement
    // (paced: the pauses of a transfer add up to it per block).
    static constexpr int kBlockPauseMs = 1;
    // How long one reception waits; a wait is up to five receptions.
    static constexpr int kDefaultReplyTimeoutMs = 2000;
    // Block numbers and sizes are counted in 32 bits.
    static constexpr long long kMaxFileSize = 0x7FFFFFFF;

    explicit MyUpdateTFTP(UpdateLog* log, UpdateClock& clock = UpdateClock::System());
    virtual ~MyUpdateTFTP() = default;

    void SetReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }

    // Sends the file under its base name to host:port. True when every data
    // block and, after a full last block, the closing empty block were
    // acknowledged. The result line goes to the update log once the server
    // has been addressed.
    bool Send(const wxString& path, const wxString& host,
              unsigned short port = DEFAULT_UPDATE_TFTP_PORT);

private:
    class Peer;
    enum class Reply
    {
        Acked,
        NoAnswer,  // "Wait the ACK." after every reception that stayed empty
        NotAck,    // "ERR: no ACK packet."
        Mismatch,  // "Block number miss match."
    };

    bool SendWRQ(const std::string& request, wxDatagramSocket& socket, Peer& peer);
    bool SendData(const unsigned char* data, std::size_t size, wxDatagramSocket& socket, Peer& peer);
    bool SendPacket(const unsigned char* packet, std::size_t size, wxDatagramSocket& socket,
                    const Peer& peer);
    // Waits for the acknowledgement of a block (any number when anyNumber).
    // Datagrams from others than the server are dropped; the acknowledgement
    // of the block before is a duplicate and ignored.
    Reply WaitForAck(wxDatagramSocket& socket, Peer& peer, unsigned long block, bool anyNumber);

    UpdateLog* m_log;
    UpdateClock& m_clock;
    int m_replyTimeoutMs = kDefaultReplyTimeoutMs;
};
