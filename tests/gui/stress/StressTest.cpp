// The seeded stress run in CI: fixed seeds (those that once found a fault
// among them) and one new seed each run, printed. VELDRAN_STRESS_SEED=N runs
// seed N alone (the others skip); VELDRAN_STRESS_STEPS=N changes the number
// of steps, VELDRAN_STRESS_TRAIL=1 prints every run's trail.
// VELDRAN_STRESS_SOAK_SECONDS=N runs new seeds for that long
// (scripts/stress-soak).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "StressRun.h"

namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSteps = 30;
#else
constexpr int kSteps = 40;
#endif
// Only a hung run takes this long: a seed always runs all of its steps, so a
// kept seed reaches the step where it found its fault however loaded the
// machine (the test's own time-out is 300 s).
constexpr auto kHangGuard = 240s;

long Env(const char* name, long otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

std::string Trail(const stress::StressRun::Outcome& outcome)
{
    std::ostringstream text;
    for (const std::string& line : outcome.trail)
        text << line << "\n";
    return text.str();
}

std::string Tally(const std::map<std::string, int>& counts)
{
    std::string text;
    for (const auto& [name, count] : counts)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    return text;
}

// Runs the seed and fails with its trail when something did not hold.
stress::StressRun::Outcome RunSeed(unsigned seed, int steps = static_cast<int>(Env("VELDRAN_STRESS_STEPS", kSteps)),
                                   std::chrono::milliseconds hangGuard = kHangGuard)
{
    std::cout << "stress seed " << seed << " (rerun alone with VELDRAN_STRESS_SEED=" << seed << ")" << std::endl;
    stress::StressRun run(seed);
    stress::StressRun::Outcome outcome = run.Run(steps, hangGuard);
    std::cout << "stress seed " << seed << ": " << outcome.steps << " steps, " << outcome.insideWaits
              << " actions inside an exchange (" << Tally(outcome.insideWaitsOf) << "), checked "
              << Tally(outcome.checked) << ", " << outcome.violations.size() << " violations" << std::endl;
    if (Env("VELDRAN_STRESS_TRAIL", 0) != 0)
        std::cout << Trail(outcome);
    EXPECT_TRUE(outcome.violations.empty()) << "seed " << seed << " (rerun alone with VELDRAN_STRESS_SEED=" << seed
                                            << "):\n"
                                            << Trail(outcome);
    return outcome;
}

bool SeedGiven()
{
    return Env("VELDRAN_STRESS_SEED", -1) >= 0;
}

class StressSeeds : public testing::TestWithParam<unsigned>
{
};

// Each fixed seed runs in a process of its own; what it acted inside is
// left here for the test that sums them.
const char* const kFiguresFolder = "stress-figures";

std::string FiguresFile(unsigned seed)
{
    return std::string(kFiguresFolder) + "/fixed-" + std::to_string(seed);
}

TEST_P(StressSeeds, EverythingHoldsAfterEveryStep)
{
    if (SeedGiven())
        GTEST_SKIP() << "VELDRAN_STRESS_SEED runs its seed alone";
    const stress::StressRun::Outcome outcome = RunSeed(GetParam());
    std::filesystem::create_directories(kFiguresFolder);
    std::ofstream figures(FiguresFile(GetParam()), std::ios::trunc);
    for (const auto& [kind, count] : outcome.insideWaitsOf)
        figures << count << " " << kind << "\n";
}

// 16 found a camera left moving by a key held through its camera's untick
// (and, with the first mend, a serial line closed before that stop); 21 and
// 25 close the window with controls still held; 2258593219 found a serial
// inquiry taking another camera's answer to a stop sent in its wait;
// 1136427957 a kept stop sent through the line of an untick that had
// closed it while the camera's release waited. 3 found a second DELETE
// that took the row after its own (the command travels by row number), 14
// an update dialog asked for from the list opening inside an exchange's
// wait, 13 a menu opening inside one; 16 finds a serial inquiry that takes
// the late answer of another camera on its line. 14 and 1136427957 found a
// zoom key pressed during another camera's exchange that was ended by the
// pan-tilt stop once its kept drive had gone out. 766550232 found the
// camera simulator carrying out a command it refused, which made a record
// that was right look like another camera's. 1597240105 acts inside the
// columns' apply more than most. 2209305040 found a close, asked from a
// timer while a column's COPY TO menu was open, run inside the menu's loop.
const unsigned kFixedSeeds[] = {16u, 21u, 25u, 2258593219u, 1136427957u, 3u, 14u, 13u, 766550232u, 1597240105u,
                                2209305040u};
INSTANTIATE_TEST_SUITE_P(Fixed, StressSeeds, testing::ValuesIn(kFixedSeeds));

// The fixed seeds together acted inside every kind of wait often enough to
// have tested it (ctest runs them before this one). The figures are far
// below what they reach on an idle machine, which hits the waits more often
// than a loaded one.
TEST(StressFigures, TheFixedSeedsActedInsideEachKindOfWait)
{
    if (SeedGiven())
        GTEST_SKIP() << "VELDRAN_STRESS_SEED runs its seed alone";
    std::map<std::string, int> inside;
    for (unsigned seed : kFixedSeeds)
    {
        std::ifstream figures(FiguresFile(seed));
        ASSERT_TRUE(figures) << "seed " << seed << " left no figures in " << kFiguresFolder;
        int count = 0;
        std::string kind;
        while (figures >> count && std::getline(figures >> std::ws, kind))
            inside[kind] += count;
    }
    const std::pair<const char*, int> minimums[] = {
        {stress::StressRun::kNetworkWait, 8},
        {stress::StressRun::kSerialWait, 30},
        {stress::StressRun::kPacingWait, 1},
    };
    for (const auto& [kind, minimum] : minimums)
        EXPECT_GE(inside[kind], minimum) << "actions inside a " << kind << " over the fixed seeds (" << Tally(inside)
                                         << ")";
}

TEST(StressRun, ANewSeedEachRun)
{
    const long given = Env("VELDRAN_STRESS_SEED", -1);
    const unsigned seed = given >= 0 ? static_cast<unsigned>(given) : std::random_device{}();
    RunSeed(seed);
}

TEST(StressRun, Soak)
{
    const long seconds = Env("VELDRAN_STRESS_SOAK_SECONDS", 0);
    if (seconds <= 0 || SeedGiven())
        GTEST_SKIP() << "a soak runs only with VELDRAN_STRESS_SOAK_SECONDS";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::random_device random;
    int runs = 0;
    long steps = 0;
    long inside = 0;
    std::map<std::string, int> insideOf;
    size_t violations = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        const stress::StressRun::Outcome outcome = RunSeed(random(), 60);
        ++runs;
        steps += outcome.steps;
        inside += outcome.insideWaits;
        for (const auto& [kind, count] : outcome.insideWaitsOf)
            insideOf[kind] += count;
        violations += outcome.violations.empty() ? 0 : 1;
    }
    std::cout << "stress soak: " << runs << " seeds, " << steps << " steps, " << inside
              << " interleavings (actions inside an exchange: " << Tally(insideOf) << "), " << violations
              << " seeds with violations" << std::endl;
    // A soak that never acted inside a kind of wait did not test it.
    for (const char* kind : {stress::StressRun::kNetworkWait, stress::StressRun::kSerialWait})
        EXPECT_GE(insideOf[kind], runs) << "actions inside a " << kind << " over " << runs << " seeds";
}

} // namespace
