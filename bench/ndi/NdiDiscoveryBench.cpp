// Discovery with only this machine configured (loopback, argument 0) and at
// the host cap (argument 256: 256 listed hosts in 127.1.0.0/16, loopback),
// asked by one client in a network namespace of the bench's own, so the
// kernel's UDP counters count this process's datagrams only. Figures of
// earlier builds: README.md beside this file.
//   idle: datagrams_per_s and busiest_second_datagrams (what the client sends
//   with no source anywhere), payload_kB_per_s, cpu_percent of the process.
//   new source: listed_ms, from a responder's start (three others already on
//   the lowest ports of the same host, and the second argument's count of
//   ports after them held by sockets that never answer) until the client's
//   directory lists its source; the discovery thread of the program waits up
//   to 5000 ms at a time.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiDiscoveryClient.h"
#include "Platform/Ndi/NdiDiscoveryResponder.h"
#include "Platform/Ndi/NdiWire.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Udp OutDatagrams of this network namespace.
long long UdpOutDatagrams()
{
    std::ifstream snmp("/proc/net/snmp");
    std::string names, values;
    while (std::getline(snmp, names))
    {
        if (names.rfind("Udp:", 0) != 0 || !std::getline(snmp, values))
            continue;
        std::istringstream n(names), v(values);
        std::string name, value;
        while (n >> name && v >> value)
            if (name == "OutDatagrams")
                return std::atoll(value.c_str());
    }
    return -1;
}

NdiConfig HostsConfig(const std::string& group, size_t hosts)
{
    NdiConfig config;
    config.group = group;
    for (size_t i = 0; i < hosts; ++i)
        config.hosts.push_back((127u << 24) | (1u << 16) | uint32_t(i / 250) << 8 | uint32_t(i % 250 + 1));
    return config;
}

size_t QueryBytes(const std::string& group)
{
    NdiWire::Datagram query;
    query.group = group;
    return NdiWire::EncodeDatagram(query).size();
}

void BM_DiscoveryIdle(benchmark::State& state)
{
    const std::string group = "bench-idle-" + std::to_string(getpid());
    NdiDiscoveryClient client(HostsConfig(group, size_t(state.range(0))));
    // The first round, which may come faster than the steady state, is not counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    long long total = 0, busiest = 0;
    double seconds = 0;
    const double cpuBefore = CpuMs();
    for (auto _ : state)
    {
        const long long before = UdpOutDatagrams();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long long sent = UdpOutDatagrams() - before;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        total += sent;
        busiest = std::max(busiest, sent);
    }
    state.counters["datagrams_per_s"] = double(total) / seconds;
    state.counters["busiest_second_datagrams"] = double(busiest);
    state.counters["payload_kB_per_s"] = double(total) * double(QueryBytes(group)) / seconds / 1000.0;
    state.counters["cpu_percent"] = (CpuMs() - cpuBefore) / (seconds * 1000.0) * 100.0;
}
BENCHMARK(BM_DiscoveryIdle)->Arg(0)->Arg(256)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DiscoveryNewSource(benchmark::State& state)
{
    const std::string group = "bench-new-" + std::to_string(getpid());
    NdiDiscoveryClient client(HostsConfig(group, size_t(state.range(0))));
    std::vector<std::unique_ptr<NdiDiscoveryResponder>> earlier;
    for (int i = 0; i < 3; ++i)
    {
        earlier.push_back(std::make_unique<NdiDiscoveryResponder>(uint64_t(100 + i), group));
        earlier.back()->Add(nullptr, "EARLIER " + std::to_string(i), "127.1.0.7:" + std::to_string(6000 + i));
    }
    std::vector<NdiSocket> held;
    for (int64_t i = 0; i < state.range(1); ++i)
        held.push_back(NdiDiscoveryResponder::BindFreePort()); // never answers
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    double worst = 0, sum = 0;
    int round = 0;
    for (auto _ : state)
    {
        const std::string name = "NEW " + std::to_string(++round);
        const auto start = Clock::now();
        bool listed = false;
        {
            NdiDiscoveryResponder responder(uint64_t(200 + round), group);
            responder.Add(nullptr, name, "127.1.0.7:7000");
            listed = client.Directory()->WaitUntil(start + std::chrono::seconds(30), [&](const auto& entries) {
                return std::any_of(entries.begin(), entries.end(),
                                   [&](const NdiSourceEntry& e) { return e.name == name; });
            });
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!listed)
        {
            state.SkipWithError("the new source was not listed within 30 s");
            return;
        }
        worst = std::max(worst, ms);
        sum += ms;
        // The responder is gone; its source drops out before the next round,
        // and behind held ports its port too is forgotten, so each round finds
        // it anew. The rounds start at different points of the client's second.
        state.PauseTiming();
        const int forgotten = held.empty() ? 200 : NdiDiscoveryClient::kExpiryMs + 300;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(forgotten + round * 370 % NdiDiscoveryClient::kQueryIntervalMs));
        state.ResumeTiming();
    }
    state.counters["listed_ms_mean"] = sum / double(state.iterations());
    state.counters["listed_ms_worst"] = worst;
}
BENCHMARK(BM_DiscoveryNewSource)->Args({256, 0})->Args({0, 0})->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
// At the host cap the low ports of 257 targets take more than the whole
// budget: nothing is left to sweep the ports behind held ones.
BENCHMARK(BM_DiscoveryNewSource)->Args({0, 8})->Args({0, 60})->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up >/dev/null 2>&1") != 0)
    {
        std::fprintf(stderr, "needs a network namespace of its own (root): nothing is sent elsewhere\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
