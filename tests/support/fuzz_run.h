// How long a seeded fuzz run goes, from the environment: rounds of steps on
// fresh plug-in instances, each round from its own seed so that a fault can
// be replayed alone.
//   AMBIVELL_FUZZ_CALLS    stop after about this many calls (the suite's
//                          short run sets it)
//   AMBIVELL_FUZZ_SECONDS  or after this long (long runs on demand)
//   AMBIVELL_FUZZ_SEED     the first round's seed
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class FuzzRun {
public:
    FuzzRun() : started_(std::chrono::steady_clock::now()) {
        calls_ = number("AMBIVELL_FUZZ_CALLS", 20000);
        seconds_ = number("AMBIVELL_FUZZ_SECONDS", 0);
        seed_ = static_cast<uint64_t>(number("AMBIVELL_FUZZ_SEED", 1000));
    }

    uint64_t firstSeed() const { return seed_; }
    // Whether another round goes, after the calls made so far.
    bool goesOn(long long callsMade) const {
        if (seconds_ > 0) return std::chrono::steady_clock::now() - started_ < std::chrono::seconds(seconds_);
        return callsMade < calls_;
    }
    double secondsSoFar() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

private:
    static long long number(const char* name, long long fallback) {
        const char* text = std::getenv(name);
        return text && *text ? std::atoll(text) : fallback;
    }

    std::chrono::steady_clock::time_point started_;
    long long calls_ = 0, seconds_ = 0;
    uint64_t seed_ = 0;
};

// A small seeded generator (splitmix64), the same on every build.
class FuzzChoices {
public:
    explicit FuzzChoices(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    // A value the parameter can take, exact in single precision.
    float value() { return static_cast<float>(below(1025)) / 1024.0f; }
    bool oneIn(uint32_t n) { return below(n) == 0; }

private:
    uint64_t state_;
};

// Rounds of stepsPerRound steps, each round on a fresh fuzzer that
// make(seed) returns, for as long as the run goes. A step returns a fault
// ("" for none), which fails the test with the seed that replays it. Prints
// "<what>: N rounds, N calls in ..." at the end.
template <typename MakeFuzzer>
void runFuzzRounds(const char* what, int stepsPerRound, MakeFuzzer make) {
    const FuzzRun run;
    uint64_t seed = run.firstSeed();
    long long calls = 0, rounds = 0;
    while (run.goesOn(calls)) {
        auto fuzzer = make(seed);
        for (int step = 0; step < stepsPerRound; ++step) {
            const std::string fault = fuzzer.step();
            ASSERT_EQ(fault, "") << "step " << step << "; replay with AMBIVELL_FUZZ_SEED=" << seed
                                 << " AMBIVELL_FUZZ_CALLS=1";
        }
        calls += fuzzer.calls();
        ++rounds;
        ++seed;
    }
    std::printf("%s: %lld rounds, %lld calls in %.1f s, %.0f calls per second\n", what, rounds, calls,
                run.secondsSoFar(), static_cast<double>(calls) / run.secondsSoFar());
}
