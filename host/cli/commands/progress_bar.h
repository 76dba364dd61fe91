// A one-line progress bar on a terminal; silent when the output is no
// terminal (a pipe, a log file), so logs hold only the report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
public:
    // total in frames, -1 when unknown; enabled decides whether it draws.
    ProgressBar(std::FILE* out, bool enabled, int64_t total, int sampleRate);
    // Clears the line if anything was drawn.
    ~ProgressBar();

    void update(int64_t done);
    void finish();

    // The text of the bar for done of total frames, width characters of bar.
    static std::string render(int64_t done, int64_t total, int sampleRate, int width);
    // Whether the stream is a terminal.
    static bool isTerminal(std::FILE* out);

private:
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
    int64_t total_;
    int sampleRate_;
    int lastPermille_ = -1;
    int64_t lastSecond_ = -1;
};
