// Starts a thread that receives no signals, so that a signal for the
// program goes to the thread that handles it.
#pragma once

#include <functional>
#include <thread>

std::thread startQuietThread(std::function<void()> body);
