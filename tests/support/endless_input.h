// An input that never ends while the host reads it: a named pipe fed with a
// WAV header for far more frames than any test writes, then silence, until
// the host closes its end. A host that stops only when told to (Ctrl-C, a
// closed report pipe) is sure to be mid-way, whatever the machine's speed.
#pragma once

#include <cstdio>
#include <string>

class EndlessInput {
public:
    // Makes the named pipe at path.
    explicit EndlessInput(const std::string& path);
    ~EndlessInput();
    EndlessInput(const EndlessInput&) = delete;
    EndlessInput& operator=(const EndlessInput&) = delete;

    // Opens the pipe (waits until the host opens it for reading) and writes
    // the header and some frames, which the host reads and then waits.
    void start();
    // Feeds silence until the host closes its end; false if the declared
    // frames all went in (the host never stopped).
    bool feedUntilClosed();

private:
    std::string path_;
    std::FILE* pipe_ = nullptr;
    unsigned long long fed_ = 0;
};
