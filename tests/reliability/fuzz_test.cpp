// Random host calls for a bounded time: rounds of calls on fresh effects,
// each round from its own seed so any fault can be replayed alone.
//   AMBIVELL_FUZZ_ROUNDS   stop after this many rounds (the suite's short run)
//   AMBIVELL_FUZZ_SECONDS  else run this long (long runs on demand)
//   AMBIVELL_FUZZ_SEED     the first round's seed (replays that round first)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/reliability/request_fuzzer.h"
#include "tests/support/test_plugin.h"

namespace {

long long environmentNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::atoll(text);
}

constexpr int kCallsPerRound = 2000;

std::string runRound(const PluginLibrary& library, unsigned long long seed, long* calls, long* edits,
                     bool withEditor = false) {
    FuzzHost host;
    AmbivellHeadlessParent parent{};
    parent.magic = AMBIVELL_HEADLESS_MAGIC;
    RequestFuzzer fuzzer(library, host, withEditor ? &parent : nullptr);
    SeededChoices choices(seed);
    for (int step = 0; step < kCallsPerRound; ++step) {
        const std::string fault = fuzzer.step(choices);
        if (!fault.empty()) {
            *calls += fuzzer.calls();
            *edits += fuzzer.userEdits();
            return "step " + std::to_string(step) + ": " + fault;
        }
    }
    *calls += fuzzer.calls();
    *edits += fuzzer.userEdits();
    return "";
}

void fuzzForABoundedTime(const PluginLibrary& library, bool withEditor) {
    const double seconds = static_cast<double>(environmentNumber("AMBIVELL_FUZZ_SECONDS", 5));
    const long long maxRounds = environmentNumber("AMBIVELL_FUZZ_ROUNDS", 0);
    unsigned long long seed = static_cast<unsigned long long>(environmentNumber("AMBIVELL_FUZZ_SEED", 1000));
    const auto start = std::chrono::steady_clock::now();
    long calls = 0, edits = 0;
    long long rounds = 0;
    for (;;) {
        const std::string fault = runRound(library, seed, &calls, &edits, withEditor);
        ASSERT_EQ(fault, "") << "replay with AMBIVELL_FUZZ_SEED=" << seed << " AMBIVELL_FUZZ_ROUNDS=1";
        ++rounds;
        ++seed;
        if (maxRounds > 0 && rounds >= maxRounds) break;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (maxRounds == 0 && elapsed.count() >= seconds) break;
    }
    if (withEditor)
        std::printf("%lld rounds, %ld calls into the plug-in, %ld parameter changes by editor input\n", rounds, calls,
                    edits);
    else
        std::printf("%lld rounds, %ld calls into the plug-in\n", rounds, calls);
}

TEST(Fuzz, RandomHostCallsForABoundedTime) { fuzzForABoundedTime(pluginLibrary(), false); }

// The plug-in built with the headless platform, so the editor is opened and
// fed random input as well.
TEST(Fuzz, RandomHostCallsAndUserInputWithTheEditorForABoundedTime) {
    const char* path = std::getenv("AMBIVELL_HEADLESS_PLUGIN");
    if (!path || !*path) GTEST_SKIP() << "AMBIVELL_HEADLESS_PLUGIN names no plug-in with the headless platform";
    std::string error;
    auto library = PluginLibrary::open(path, &error);
    ASSERT_TRUE(library) << error;
    fuzzForABoundedTime(*library, true);
}

}  // namespace
