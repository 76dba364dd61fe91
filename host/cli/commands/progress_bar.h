// Progress on a terminal: a one-line bar for a file, and for a batch a line
// for the whole batch and a line for each worker's file, redrawn in place.
// Silent when the output is no terminal (a pipe, a log file), so that logs
// hold only the report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

struct WorkerProgress {
    std::string name;  // empty: between files
    int64_t done = 0;
    int64_t total = -1;  // frames; -1 when unknown
    int sampleRate = 0;
};

class BatchProgress {
public:
    BatchProgress(std::FILE* out, bool enabled);
    // Clears what was drawn.
    ~BatchProgress();
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    // Draws the batch: finished files (of which failed) out of total.
    void show(size_t finished, size_t failed, size_t total, const std::vector<WorkerProgress>& workers);
    // Removes the lines, so that a report can be printed in their place.
    void clear();

    // Whether the stream is a terminal that takes cursor movements.
    static bool canDraw(std::FILE* out);
    // The lines for the batch, each at most columns - 1 characters, fewer
    // lines than rows.
    static std::vector<std::string> render(size_t finished, size_t failed, size_t total,
                                           const std::vector<WorkerProgress>& workers, int columns, int rows);

private:
    void moveToFirstLine();

    std::FILE* out_;
    bool enabled_;
    size_t lines_ = 0;  // lines on screen; the cursor is at the end of the last
    std::vector<std::string> shown_;
};
