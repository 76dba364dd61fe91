// An X server of our own (Xvfb): windows on it are ours alone. The host
// takes snapshots on one when there is no display; tests also take it away
// as a crashed server would go.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateXServer {
public:
    // screen as Xvfb takes it, e.g. "320x400x24". Returns once the server
    // accepts connections, or has failed to start.
    explicit PrivateXServer(const char* screen);
    // Ends the server the orderly way if it still runs.
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when Xvfb did not start.
    const std::string& display() const { return display_; }
    // Kills the server at once, as a crash would.
    void kill();

private:
    pid_t pid_ = -1;
    std::string display_;
};
