// Waiting for a state a test can observe (a file appears, a line is shown)
// instead of for a time. The bound is generous enough for a loaded machine
// under the sanitizers; it only ends a wait for something that must happen.
#pragma once

#include <chrono>
#include <thread>

constexpr std::chrono::seconds kStateBound{120};

// Polls condition until it holds; false if it still does not at the bound.
template <typename Condition>
bool eventually(Condition condition) {
    const auto bound = std::chrono::steady_clock::now() + kStateBound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
