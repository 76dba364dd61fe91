// Random host calls for a bounded time: rounds of calls on fresh effects,
// each round from its own seed so any fault can be replayed alone.
//   AMBIVELL_FUZZ_SECONDS  how long to run (the suite sets a short time)
//   AMBIVELL_FUZZ_SEED     the first round's seed (replays that round first)
//   AMBIVELL_FUZZ_ROUNDS   stop after this many rounds
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "request_fuzzer.h"
#include "test_plugin.h"

namespace {

long long environmentNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::atoll(text);
}

constexpr int kCallsPerRound = 2000;

std::string runRound(const PluginLibrary& library, unsigned long long seed, long* calls) {
    PluginHost host;
    RequestFuzzer fuzzer(library, host);
    SeededChoices choices(seed);
    for (int step = 0; step < kCallsPerRound; ++step) {
        const std::string fault = fuzzer.step(choices);
        if (!fault.empty()) {
            *calls += fuzzer.calls();
            return "step " + std::to_string(step) + ": " + fault;
        }
    }
    *calls += fuzzer.calls();
    return "";
}

TEST(Fuzz, RandomHostCallsForABoundedTime) {
    const double seconds = static_cast<double>(environmentNumber("AMBIVELL_FUZZ_SECONDS", 5));
    const long long maxRounds = environmentNumber("AMBIVELL_FUZZ_ROUNDS", 0);
    unsigned long long seed = static_cast<unsigned long long>(environmentNumber("AMBIVELL_FUZZ_SEED", 1000));
    const auto start = std::chrono::steady_clock::now();
    long calls = 0;
    long long rounds = 0;
    for (;;) {
        const std::string fault = runRound(pluginLibrary(), seed, &calls);
        ASSERT_EQ(fault, "") << "replay with AMBIVELL_FUZZ_SEED=" << seed << " AMBIVELL_FUZZ_ROUNDS=1";
        ++rounds;
        ++seed;
        if (maxRounds > 0 && rounds >= maxRounds) break;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (maxRounds == 0 && elapsed.count() >= seconds) break;
    }
    std::printf("%lld rounds, %ld calls into the plug-in\n", rounds, calls);
}

}  // namespace
