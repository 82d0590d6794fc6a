/*
 * Turns the command line into an Options value and supplies the help text. ParseOptions walks the
 * arguments once; a branch per option fetches the value through a shared lambda, checks it and
 * stores it. Rules that involve several options wait until the loop is done, because options may
 * come in any order. The first problem ends the parse with a message, and values stored before it
 * remain, so the result is to be used after a true return.
 */
#include "Options.h"

#include <arpa/inet.h>

#include <algorithm>
#include <sstream>

#include "CamVideoControl.h"
#include "FaultPlan.h"
#include "Hex.h"

namespace camsim {

namespace {

// Reads single numbers and ranges into a sorted list without repeats: "3,1-2,2" becomes 1, 2, 3.
// Because of the sorting, the first entry is the lowest address and not the one typed first. The
// output is written on success alone.
bool ParseCameraList(const std::string& text, std::vector<int>* out) {
  std::vector<int> cameras;
  std::string item;
  std::istringstream in(text);
  // An empty item, as in "1,,3", is refused by ParseInt. Empty text yields no items at all and is
  // caught by the check for an empty list further down.
  while (std::getline(in, item, ',')) {
    long first = 0, last = 0;
    size_t dash = item.find('-');
    if (dash == std::string::npos) {
      if (!ParseInt(item, 1, 15, &first)) return false;
      // The split is at the first dash, so "-3" has an empty first part and fails. A descending
      // range such as "4-1" is refused, not reversed.
      last = first;
    } else if (!ParseInt(item.substr(0, dash), 1, 15, &first) || !ParseInt(item.substr(dash + 1), 1, 15, &last) ||
               last < first) {
      return false;
    }
    for (long n = first; n <= last; ++n) cameras.push_back(static_cast<int>(n));
  }
  std::sort(cameras.begin(), cameras.end());
  cameras.erase(std::unique(cameras.begin(), cameras.end()), cameras.end());
  if (cameras.empty()) return false;
  *out = cameras;
  return true;
}

// Reads big-endian hex of a fixed text length: "0100" gives the bytes 01 and 00, then 1 << 8 | 0 =
// 256. A 0x prefix is not accepted, since x is no hex digit.
bool ParseHexNumber(const std::string& text, int digits, int* out) {
  Bytes b;
  if (static_cast<int>(text.size()) != digits || !ParseHex(text, &b)) return false;
  int v = 0;
  for (uint8_t x : b) v = v << 8 | x;
  *out = v;
  return true;
}

}  // namespace

// The port is optional: without a colon *port is left untouched, so the caller's default stands.
// Port 0 is accepted. The port is stored before the address is checked, so a failed call may
// already have changed it, while *host changes on success alone.
bool ParseHostPort(const std::string& text, std::string* host, int* port) {
  std::string h = text;
  size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    long p = 0;
    if (!ParseInt(text.substr(colon + 1), 0, 65535, &p)) return false;
    h = text.substr(0, colon);
    *port = static_cast<int>(p);
  }
  in_addr a;
  // Accepts dotted IPv4 addresses and looks up no names, so "localhost" is refused.
  if (inet_pton(AF_INET, h.c_str(), &a) != 1) return false;
  *host = h;
  return true;
}

// Stores 0 for the word "source". That is why the number 0 is refused as a port here, unlike in
// ParseHostPort.
bool ParseReplyPort(const std::string& text, int* port) {
  if (text == "source") {
    *port = 0;
    return true;
  }
  long p = 0;
  if (!ParseInt(text, 1, 65535, &p)) return false;
  *port = static_cast<int>(p);
  return true;
}

bool ParseOptions(int argc, const char* const* argv, Options* o, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    size_t eq = arg.find('=');
    // Splits long options at the first equals sign, so "--fault=delay=50" gives the option --fault
    // and the value "delay=50".
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // Fetches the option's value: the inline part if there was one, otherwise the following
    // argument. In the second case it advances the loop index, so that argument is not read as an
    // option afterwards, and it is taken even if it starts with dashes.
    auto next = [&](std::string* out) {
      if (inlineValue) {
        *out = value;
        return true;
      }
      if (i + 1 >= argc) {
        *error = arg + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    // Returns false in every case, so a branch can set the message and leave in one statement. By
    // now arg holds the option name without its inline value.
    auto bad = [&](const std::string& v, const char* what) {
      *error = "bad value '" + v + "' for " + arg + ": " + what;
      return false;
    };
    // Refuses an inline value on a plain switch, as in "--pty=yes", instead of ignoring it.
    auto flag = [&]() {
      if (inlineValue) {
        *error = arg + " takes no value";
        return false;
      }
      return true;
    };
    long n = 0;
    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (!flag()) return false;
      // Parsing goes on after this, so a malformed argument still fails even when help was asked
      // for.
      o->help = true;
    } else if (arg == "--udp") {
      if (!next(&v)) return false;
      // Without a port in the text, the value already in udpPort is kept. The same holds for the
      // second address and its port.
      if (!ParseHostPort(v, &o->udpAddress, &o->udpPort)) return bad(v, "expected IPV4ADDRESS[:PORT]");
      o->udp = true;
    } else if (arg == "--second-address") {
      if (!next(&v)) return false;
      if (!ParseHostPort(v, &o->secondAddress, &o->secondPort)) return bad(v, "expected IPV4ADDRESS[:PORT]");
    } else if (arg == "--reply-port") {
      if (!next(&v)) return false;
      if (!ParseReplyPort(v, &o->replyPort)) return bad(v, "expected a port or 'source'");
    } else if (arg == "--pty") {
      if (!flag()) return false;
      o->pty = true;
    } else if (arg == "--serial-device") {
      if (!next(&o->serialDevice)) return false;
      // "--serial-device=" reaches this point with an empty string. It has to be refused because
      // the checks after the loop read an empty path as the option not being given.
      if (o->serialDevice.empty()) return bad(o->serialDevice, "expected a device path");
    } else if (arg == "--serial-link") {
      if (!next(&o->serialLink)) return false;
      if (o->serialLink.empty()) return bad(o->serialLink, "expected a path");
    } else if (arg == "--cameras") {
      if (!next(&v)) return false;
      // A repeated option replaces the earlier list and does not add to it.
      if (!ParseCameraList(v, &o->cameras)) return bad(v, "expected numbers 1..15 such as 1,3 or 1-4");
    } else if (arg == "--vendor") {
      if (!next(&v)) return false;
      if (!ParseHexNumber(v, 4, &o->version.vendor)) return bad(v, "expected four hex digits");
    } else if (arg == "--family") {
      if (!next(&v)) return false;
      if (!ParseHexNumber(v, 2, &o->version.family)) return bad(v, "expected two hex digits");
    } else if (arg == "--model") {
      if (!next(&v)) return false;
      if (!ParseHexNumber(v, 2, &o->version.model)) return bad(v, "expected two hex digits");
    } else if (arg == "--rom") {
      if (!next(&v)) return false;
      if (!ParseHexNumber(v, 4, &o->version.rom)) return bad(v, "expected four hex digits");
    } else if (arg == "--sockets") {
      if (!next(&v)) return false;
      if (!ParseHexNumber(v, 2, &o->version.sockets)) return bad(v, "expected two hex digits");
    } else if (arg == "--reply-delay") {
      if (!next(&v)) return false;
      if (!ParseInt(v, 0, 600000, &n)) return bad(v, "expected milliseconds 0..600000");
      o->replyDelayMs = static_cast<int>(n);
    } else if (arg == "--completion-delay") {
      if (!next(&v)) return false;
      if (!ParseInt(v, 0, 600000, &n)) return bad(v, "expected milliseconds 0..600000");
      o->completionDelayMs = static_cast<int>(n);
    } else if (arg == "--fault") {
      if (!next(&v)) return false;
      // A throwaway plan runs the same parser that will be used on the rule, so a typing error is
      // reported at startup with its reason. What is stored is the text, and repeated options
      // collect here where most others overwrite.
      FaultPlan check;
      std::string why;
      if (!check.Add(v, &why)) return bad(v, why.c_str());
      o->faults.push_back(v);
    } else if (arg == "--log") {
      if (!next(&o->logPath)) return false;
      if (o->logPath.empty()) return bad(o->logPath, "expected a path");
    } else if (arg == "--control") {
      if (!next(&o->controlPath)) return false;
      if (o->controlPath.empty()) return bad(o->controlPath, "expected a path");
    } else if (arg == "--control-stdin") {
      if (!flag()) return false;
      o->controlStdin = true;
    } else if (arg == "--video") {
      if (!flag()) return false;
      o->video = true;
    } else if (arg == "--video-name") {
      if (!next(&o->videoName)) return false;
      if (o->videoName.empty()) return bad(o->videoName, "expected a source name");
    } else if (arg == "--video-size") {
      int w = 0, h = 0;
      if (!next(&o->videoSize)) return false;
      // The parsed width and height are dropped: this call is a check, and the option keeps the
      // text as typed. Rate and format below are treated the same way.
      if (!CamVideoControl::ParseSize(o->videoSize, &w, &h)) return bad(o->videoSize, "expected WIDTHxHEIGHT");
    } else if (arg == "--video-rate") {
      if (!next(&o->videoRate)) return false;
      if (!ParseInt(o->videoRate, 1, 240, &n)) return bad(o->videoRate, "expected frames per second 1..240");
    } else if (arg == "--video-format") {
      NDIlib_frame_format_type_e format;
      if (!next(&o->videoFormat)) return false;
      if (!CamVideoControl::ParseFormat(o->videoFormat, &format))
        return bad(o->videoFormat, "expected progressive, interleaved, field0 or field1");
    } else {
      *error = "unknown option '" + arg + "' (see --help)";
      return false;
    }
  }
  // Help comes before the combination checks, because "--help" alone names no transport and would
  // otherwise fail the last of them.
  if (o->help) return true;
  if (o->pty && !o->serialDevice.empty()) {
    *error = "--pty and --serial-device exclude each other";
    return false;
  }
  if (!o->serialLink.empty() && !o->pty) {
    *error = "--serial-link needs --pty";
    return false;
  }
  if (o->video && !o->udp) {
    *error = "--video needs --udp: the video is published at the VISCA address";
    return false;
  }
  // Comes last so that the more specific messages win: "--serial-link" on its own is told that it
  // needs --pty, and "--video" on its own that it needs --udp.
  if (!o->udp && !o->pty && o->serialDevice.empty()) {
    *error = "nothing to serve: give --udp, --pty or --serial-device (see --help)";
    return false;
  }
  return true;
}

// Returns one raw string literal, printed with its line breaks and indentation as they stand. The
// text must not contain a closing parenthesis directly followed by a double quote, which would end
// the literal. Defaults and ranges are written out by hand, so a change to the parser above or to
// the table of fault kinds has to be repeated here, for example the 1..240 of the video rate or
// the 100 ms of duplicate.
std::string HelpText() {
  return R"(Usage: camsim [OPTIONS]
A simulated VISCA camera for tests: VISCA over IP on UDP and/or serial VISCA
on a pseudo-terminal, with scriptable faults and a JSON-lines traffic log.

Transports (at least one):
  --udp ADDR[:PORT]         answer VISCA over IP on this IPv4 address; PORT
                            defaults to 52381, 0 picks a free port
  --reply-port PORT|source  send replies to the sender's host at PORT
                            (default 52381) or, with 'source', to the port
                            the request came from
  --second-address ADDR[:PORT]
                            local address of the second-address fault
                            (default: the --udp address, a free port)
  --pty                     open a pseudo-terminal pair and serve its master
  --serial-link PATH        with --pty: make PATH a symbolic link to the
                            terminal device (removed again at exit)
  --serial-device PATH      serve an existing terminal device instead
  --cameras LIST            serial camera addresses, e.g. 1,3 or 1-4
                            (default 1); the first one also answers on UDP

Identity (the version inquiry y0 50 VV VV FF MM RR RR SS FF):
  --vendor HHHH             vendor id (default 0001)
  --family HH               family byte (default 06)
  --model HH                model byte (default 01)
  --rom HHHH                ROM version (default 0100)
  --sockets HH              highest socket number (default 02)

Timing:
  --reply-delay MS          delay before an acknowledge, an inquiry answer
                            or an error (default 0)
  --completion-delay MS     delay from acknowledge to completion (default 10)

Faults (repeatable; also at run time with the 'fault' control command):
  --fault "KIND[=VALUE] [match=HEX] [camera=N] [count=N]"
      syntax-error          reply y0 60 02 FF instead
      not-executable        reply y0 61 41 FF instead
      silence               no reply
      delay=MS              replies MS later
      completion-first      completion before acknowledge
      wrong-length=N        N bytes more (N < 0: fewer) before the final FF
                            (default -1)
      duplicate=MS          every reply again MS later (default 100)
      wrong-type=HHHH       network payload type HHHH (default 0110)
      wrong-seq=N           network sequence number off by N (default 1)
      header-length=N       network length field off by N (default 1)
      second-address        network replies from the second address
    match=HEX hits packets whose bytes after the address byte begin with
    HEX (e.g. match=090002 for the version inquiry); camera=N hits one
    serial camera; count=N retires the rule after N packets.

Video (NDI, our own runtime: loopback only unless its configuration file,
named by VELDRAN_NDI_CONFIG, lists further hosts or subnets):
  --video                   publish a test pattern as an NDI source whose URL
                            host is the --udp address; PTZ requests go to the
                            traffic log ("via":"ndi")
  --video-name NAME         source name (default "CAMSIM " and ADDR:PORT of --udp)
  --video-size WxH          frame size, 128x72 to 8192x8192 (default 1280x720)
  --video-rate FPS          frames per second, 1..240 (default 30)
  --video-format F          progressive, interleaved, field0 or field1

Logging and control:
  --log PATH                append one JSON line per message received or
                            sent, with "t_us" from CLOCK_MONOTONIC
  --control PATH            accept control commands on a UNIX socket
  --control-stdin           accept control commands on standard input
                            (replies on standard output); exit at its end
  -h, --help                show this text

Once ready, camsim prints one line on standard output:
  ready udp=ADDR:PORT second=ADDR:PORT serial=DEVICE control=PATH video=URL
(only the parts in use). Control commands, one per line, each answered
with one line starting "ok" or "error":
  ping | faults | clear-faults | fault RULE | quit
  get NAME [camera=N] | set NAME VALUE [camera=N]
  video size WxH | video format F | video stop | video start
  NAME is reply-delay, completion-delay, reply-port (PORT or source), or a
  camera setting; 'fields' lists the settings. set rom 0xHHHH gives the
  camera a ROM version of its own.
)";
}

}  // namespace camsim
