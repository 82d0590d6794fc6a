#pragma once
// The machine's serial ports as "COM<n>:<device>" entries (COM3:ttyUSB0).
//
// COM numbers come from the serial layer's number-to-device table and stay the
// same for the whole run: a device seen for the first time gets the lowest free
// number, and a device registered by hand (a test's pseudo-terminal) is listed
// under the number it was registered with.
#include <wx/arrstr.h>

#include <string>
#include <vector>

// Empties the array and fills it, in COM-number order. Logs "No serial ports
// were found." when there is none. Besides the machine's ports it offers the
// devices named by "serial = /dev/..." lines of the runtime's configuration
// file (NdiConfig): virtual ports such as pseudo-terminals.
void EnumerateSerialPorts(wxArrayString& ports);

// The same over other roots than /sys/class/tty and /dev: USB (ttyUSB*), ACM
// (ttyACM*) and on-board UARTs (ttyS* whose UART type is known, ttyAMA*) that
// have a device behind them and a node in devDir; then the configured devices.
// A configured device is told by its device number before anything opens it:
// only a serial line or a pseudo-terminal slave is opened (to check that it is
// a terminal), never /dev/tty, /dev/console, /dev/ptmx or another kind of
// device. One that does not exist or is of another kind is skipped with one
// log line a run; one already offered (under any name, a line this program
// holds among them) is neither opened nor offered again; one seen for the
// first time gets the next free number too.
void EnumerateSerialPorts(wxArrayString& ports, const std::string& sysClassTty, const std::string& devDir,
                          const std::vector<std::string>& configuredDevices = {});
