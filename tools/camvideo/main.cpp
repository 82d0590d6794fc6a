// camvideo: publishes the simulator's test pattern as an NDI source on our
// own runtime and logs the PTZ requests it gets. Control lines on standard
// input (see --help); each is answered "ok" or "error: ...".
#include <getopt.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "CamVideoControl.h"
#include "CamVideoPublisher.h"
#include "Platform/Ndi/NdiBackend.h"
#include "Platform/Ndi/NdiRuntime.h"

namespace {

// The type a signal handler may portably write. The control line "quit" sets it too, so both ways
// of stopping end the same loop.
volatile std::sig_atomic_t g_quit = 0;

void OnSignal(int)
{
    g_quit = 1;
}

int64_t MonotonicMicros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // 2 s and 500000 ns give 2000500.
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void Usage(FILE* out)
{
    std::fprintf(out,
                 "usage: camvideo [options]\n"
                 "Publishes a test pattern as an NDI source (our own runtime; loopback unless\n"
                 "its configuration file says more, see VELDRAN_NDI_CONFIG).\n"
                 "  --name NAME      source name (default CAMVIDEO)\n"
                 "  --host ADDRESS   IPv4 address the source is reached at (default 127.0.0.1)\n"
                 "  --port PORT      TCP port of the video (default: any free one)\n"
                 "  --size WxH       frame size, 128x72 to 8192x8192 (default 1280x720)\n"
                 "  --rate FPS       frames per second, up to 240 (default 30)\n"
                 "  --format F       progressive, interleaved, field0 or field1 (default progressive)\n"
                 "  --log FILE       append PTZ requests as JSON lines to FILE (default: standard output)\n"
                 "  --help           this text\n"
                 "Prints \"url HOST:PORT\" once published. Control lines on standard input:\n"
                 "  video size WxH | video format F | video stop | video start | quit\n");
}

// Always returns false, so an option error can be reported and refused in one statement.
bool Fail(const std::string& message)
{
    std::fprintf(stderr, "camvideo: %s\n", message.c_str());
    return false;
}

bool ParseOptions(int argc, char** argv, CamVideoOptions* options, std::string* logPath)
{
    // The letters are only tags for the switch. The short option string passed to getopt_long is
    // empty, so -n and the like are not accepted.
    static const option kOptions[] = {{"name", required_argument, nullptr, 'n'},
                                      {"host", required_argument, nullptr, 'H'},
                                      {"port", required_argument, nullptr, 'p'},
                                      {"size", required_argument, nullptr, 's'},
                                      {"rate", required_argument, nullptr, 'r'},
                                      {"format", required_argument, nullptr, 'f'},
                                      {"log", required_argument, nullptr, 'l'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    options->name = "CAMVIDEO";
    int c;
    while ((c = getopt_long(argc, argv, "", kOptions, nullptr)) != -1)
    {
        // optarg is null for an option without an argument, and a std::string must not be built
        // from null.
        const std::string value = optarg ? optarg : "";
        char* end = nullptr;
        switch (c)
        {
        case 'n':
            options->name = value;
            break;
        case 'H':
            options->host = value;
            break;
        case 'p':
        {
            const long port = std::strtol(value.c_str(), &end, 10);
            // An empty value needs its own test, because strtol reads it as 0 with nothing left
            // over. For 80x, end stops at the x. The range test makes the cast below lossless.
            if (value.empty() || *end || port < 0 || port > 65535)
                return Fail("--port takes 0 to 65535: " + value);
            options->port = uint16_t(port);
            break;
        }
        case 's':
            // Only the form is checked here; a size out of range is refused by Start, which ends
            // the program with 1 instead of 2.
            if (!CamVideoControl::ParseSize(value, &options->width, &options->height))
                return Fail("--size takes WIDTHxHEIGHT: " + value);
            break;
        case 'r':
            // strtod also takes nan and inf; Start's range check refuses both.
            options->rate = std::strtod(value.c_str(), &end);
            if (value.empty() || *end)
                return Fail("--rate takes a number: " + value);
            break;
        case 'f':
            if (!CamVideoControl::ParseFormat(value, &options->format))
                return Fail("--format takes progressive, interleaved, field0 or field1: " + value);
            break;
        case 'l':
            *logPath = value;
            break;
        case 'h':
            Usage(stdout);
            std::exit(0);
        // An unknown option or a missing argument lands here, after getopt_long has printed its
        // own message.
        default:
            Usage(stderr);
            return false;
        }
    }
    // getopt_long moves plain arguments behind the options, so a stray word is found wherever it
    // stood.
    if (optind < argc)
        return Fail(std::string("unexpected argument: ") + argv[optind]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CamVideoOptions options;
    std::string logPath;
    if (!ParseOptions(argc, argv, &options, &logPath))
        return 2;
    FILE* log = stdout;
    // The file is opened only when a path was given; otherwise log stays stdout.
    if (!logPath.empty() && !(log = std::fopen(logPath.c_str(), "a")))
    {
        Fail("cannot open the log " + logPath);
        return 2;
    }
    // PTZ requests arrive on a runtime thread while this one prints answers, perhaps both to
    // stdout; the lock keeps their lines apart. It is declared before the publisher because the
    // handler refers to it.
    std::mutex outLock;

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // With this ignored, writing to a closed pipe or connection returns an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!NDIlib_initialize())
    {
        Fail("the NDI runtime cannot run");
        return 1;
    }
    std::string error;
    {
        // The inner block destroys the publisher, and with it the worker thread and the sender,
        // before the runtime is shut down and the log closed. The handler uses log, options and
        // outLock by reference, so they must outlive it.
        CamVideoPublisher publisher(*NdiCurrentBackend(), options, [&](const NdiPtzCall& call) {
            std::lock_guard<std::mutex> hold(outLock);
            std::fprintf(log, "%s\n", CamVideoControl::PtzLogLine(MonotonicMicros(), options.name, call).c_str());
            std::fflush(log);
        });
        if (!publisher.Start(&error))
        {
            Fail(error);
            return 1;
        }
        {
            // A PTZ request may come in as soon as Start has published, so even this first line
            // needs the lock.
            std::lock_guard<std::mutex> hold(outLock);
            std::printf("url %s\n", publisher.Url().c_str());
            std::fflush(stdout);
        }

        // Keeps the start of a line whose end has not been read yet.
        std::string pending;
        bool input = true;
        while (!g_quit)
        {
            pollfd in = {STDIN_FILENO, POLLIN, 0};
            // The 200 ms limit lets g_quit be noticed even when the signal was delivered to
            // another thread and did not interrupt this poll.
            if (!input || ::poll(&in, 1, 200) <= 0)
            {
                // At end of input a poll on stdin would return at once and the loop would spin, so
                // this waits on no descriptor at all.
                if (!input)
                    ::poll(nullptr, 0, 200);
                continue;
            }
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
            {
                input = false; // no more control; run until a signal
                continue;
            }
            pending.append(buffer, size_t(n));
            // One read may bring several lines or part of one: "video stop", a newline and "vid"
            // runs the first and keeps "vid" for later.
            for (size_t eol; (eol = pending.find('\n')) != std::string::npos;)
            {
                const std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                // Lines already read after "quit" are still run and answered, since only the outer
                // loop tests g_quit.
                if (line == "quit")
                    g_quit = 1;
                const std::string result = line == "quit" ? std::string() : CamVideoControl::Apply(publisher, line);
                std::lock_guard<std::mutex> hold(outLock);
                std::printf("%s\n", result.empty() ? "ok" : ("error: " + result).c_str());
                // Stdout is fully buffered when it is a pipe, so without the flush a controlling
                // program would wait for its answer.
                std::fflush(stdout);
            }
            // Complete lines are gone by now, so this limits only an unfinished one.
            if (pending.size() > 4096)
                pending.clear();
        }
    }
    NDIlib_destroy();
    if (log != stdout)
        std::fclose(log);
    return 0;
}
