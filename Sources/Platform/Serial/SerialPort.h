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
    // What the run learnt of the device at a registered path; it outlives
    // every port opened at it, so a line closed and opened again knows it.
    struct Memory;

    // COM numbers name ports; the device behind each number comes from this
    // run-wide table (filled by the port listing, or by a test with a pseudo-terminal).
    // Registering a number again replaces its device, and forgets what was
    // learnt of the old one.
    static void RegisterDevice(int comNumber, const std::string& devicePath);
    // Empty when the number is not registered.
    static std::string DevicePath(int comNumber);

    // The name Windows opens the port under: "COM3" for 1 to 9, "\\.\COM10" from 10 up.
    static std::string WindowsDeviceName(int comNumber);

    // Opens the port exclusively (also against root). Null when the number is
    // unknown, the device is missing or is not a terminal, the port is already
    // open, or the path may no longer lead to the device it named: a
    // pseudo-terminal is never another one, so one that failed, or whose
    // number another terminal took since it was registered or last opened,
    // is opened again only through a link made anew since (see Reopen).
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

    // Bytes waiting in the input queue; 0 when the device cannot tell. With
    // none waiting it looks whether the device hung up (StillWorks), so a
    // reply wait on a line that went ends as the line's failure.
    int BytesWaiting();

    int ComNumber() const { return m_comNumber; }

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
    SerialPort(int comNumber, int fd, std::string path, std::shared_ptr<Memory> memory);
    // The device opened now is what the path leads to.
    void NoteOpened();
    void MarkFailed();

    int m_comNumber;
    int m_fd;
    std::string m_path;
    std::shared_ptr<Memory> m_memory;
    int m_baudRate = 0;
    bool m_failed = false;
    unsigned m_failures = 0;
    std::chrono::steady_clock::time_point m_lastLook{}; // the last Reopen or failure
};
