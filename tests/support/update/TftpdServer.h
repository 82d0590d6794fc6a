#pragma once
// tftpd-hpa's in.tftpd, started in the foreground on 127.0.0.1 and a free
// high port, serving a fresh folder where clients may create files.
#include <string>

#include "support/ChildProcess.h"
#include "support/update/TestFiles.h"

class TftpdServer
{
public:
    TftpdServer();
    // True once the server answers requests.
    bool Ready() const { return m_ready; }
    unsigned short Port() const { return m_port; }
    // Where a file written as name ends up.
    std::string Stored(const std::string& name) const { return m_root.File(name); }

private:
    bool Probe();

    TempDir m_root;
    ChildProcess m_server;
    unsigned short m_port = 0;
    bool m_ready = false;
};
