#include <utility>

#include "quiet_thread.h"

// Windows sends no signals to threads: Ctrl-C runs its handler on a thread
// of the system's own.
std::thread startQuietThread(std::function<void()> body) { return std::thread(std::move(body)); }
