#pragma once
// An open COM port: a terminal device held exclusively by this process.
// Everything is synchronous and meant for one thread at a time; no call blocks
// for long (reads and writes end on their time-outs).
#include <chrono>
#include <ctime>
#include <cstddef>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

class SerialPort
{
public:
    // COM numbers name ports; the device behind each number comes from this
    // run-wide table (filled by the port listing, or by a test with a pseudo-terminal).
    // Registering a number again replaces its device.
    static void RegisterDevice(int comNumber, const std::string& devicePath);
    // Empty when the number is not registered.
    static std::string DevicePath(int comNumber);

    // The name Windows opens the port under: "COM3" for 1 to 9, "\\.\COM10" from 10 up.
    static std::string WindowsDeviceName(int comNumber);

    // Opens the port exclusively (also against root). Null when the number is
    // unknown, the device is missing or is not a terminal, or the port is already open.
    static std::unique_ptr<SerialPort> Open(int comNumber);

    // A port whose device failed (hang-up, I/O error, a write that could not
    // finish) stays failed: reads and writes fail at once, without waiting,
    // until Reopen. Failures() counts the times it went from working to failed.
    bool Failed() const { return m_failed; }
    unsigned Failures() const { return m_failures; }
    // Asks the device without reading or writing; a hang-up marks the port failed.
    bool StillWorks();
    // Closes the device and opens the same path again with the last line
    // settings (an adapter plugged in again, a pseudo-terminal made again at
    // its link). The object stays the same, so whoever shares it keeps it.
    // False, the port failed and closed, when the device is not back.
    // A pseudo-terminal's number is never the same terminal again: one named
    // by its own node (/dev/pts/N) is not opened again at all, which one log
    // line says the first time; one named by a link only once that link has
    // been made anew since it was opened.
    bool Reopen();
    // Whether the port can take the next command: a working port, or a failed
    // one (an earlier failure, a hang-up seen now) whose device is back, found
    // by Reopen. A hang-up seen now is looked at at once; otherwise a failed
    // port looks for its device at most once a second, the first time a
    // second after its failure, however often it is asked.
    bool WorksOrReopens();

    // Closes the port; it can be opened again at once.
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // 9600 or 115200 baud, 8 data bits, no parity, one stop bit, raw: no echo,
    // no flow control, no character translation. False for any other rate or
    // when the device refuses the settings.
    bool SetLine(int baudRate);

    // Bytes waiting in the input queue; 0 when the device cannot tell.
    int BytesWaiting() const;

    // Reads up to size bytes. Returns once 5 ms pass without a new byte, and at
    // the latest after 10 ms plus 5 ms a byte asked for. The count read (0 when
    // nothing came), or -1 when the device failed before any byte was read.
    int Read(unsigned char* buffer, int size);

    // Waits until input is there to read, at most milliseconds: a pause
    // between reads that ends when the peer answers. False when none came.
    bool WaitForInput(int milliseconds);

    // True only when every byte has left the output queue; a write that cannot
    // finish within 10 ms plus 50 ms a byte is a failure.
    bool Write(const unsigned char* data, int size);

    // Drops whatever waits in the input and output queues.
    bool Purge();

private:
    // How the path names the device opened at it.
    struct Naming
    {
        std::string pseudoTerminal; // its name (/dev/pts/3); empty for any other device
        bool link = false;          // the path is a symbolic link, this one:
        dev_t linkDevice = 0;
        ino_t linkInode = 0;
        timespec linkChanged{};
    };

    SerialPort(int comNumber, int fd, std::string path);
    // link: what lstat told of the path before the open, when it is a link.
    void NoteNaming(const struct stat* link);
    // Whether the path may lead to this port's device again; fills link and
    // isLink with what lstat tells of the path now.
    bool MayOpenPathAgain(struct stat* link, bool* isLink);
    void MarkFailed();

    int m_comNumber;
    int m_fd;
    std::string m_path;
    Naming m_naming;
    bool m_toldNoReopen = false;
    int m_baudRate = 0;
    bool m_failed = false;
    unsigned m_failures = 0;
    std::chrono::steady_clock::time_point m_lastLook{}; // the last Reopen or failure
};
