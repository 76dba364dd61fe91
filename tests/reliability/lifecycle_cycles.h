// How many create/destroy cycles a lifecycle test runs.
#pragma once

#include <cstdlib>

// AMBIVELL_LIFECYCLE_CYCLES overrides the number of cycles (a short run
// under valgrind, a long one on demand).
inline int cyclesFromEnvironment(int fallback) {
    if (const char* text = std::getenv("AMBIVELL_LIFECYCLE_CYCLES")) {
        const int cycles = std::atoi(text);
        if (cycles > 0) return cycles;
    }
#if defined(__SANITIZE_THREAD__)
    // One thread creating and destroying: nothing for the thread checker to
    // see, at twenty times the cost. The other builds run them all.
    return fallback / 20;
#else
    return fallback;
#endif
}
