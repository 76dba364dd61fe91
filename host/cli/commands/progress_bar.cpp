/*
 * Draws progress on a terminal with carriage returns and escape sequences. ProgressBar rewrites a
 * single line and BatchProgress a group of lines; in both, a static render builds the text and the
 * drawing method skips the write when the picture has not changed. What is on screen is
 * remembered, so that finish and clear erase only when something was drawn, and the destructors
 * call them.
 */
#include "host/cli/commands/progress_bar.h"

#include <algorithm>

#include "host/cli/platform/files.h"

namespace {

constexpr int kDefaultColumns = 80, kDefaultRows = 24;
constexpr size_t kNameWidth = 24;

std::string clock(int64_t frames, int sampleRate) {
    // A rate of 0 counts as 0 seconds instead of dividing by zero; 95 seconds read "1:35".
    const int64_t seconds = sampleRate > 0 ? frames / sampleRate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

void sizeOf(std::FILE* out, int* columns, int* rows) {
    if (!terminalSize(out, columns, rows)) {
        *columns = kDefaultColumns;
        *rows = kDefaultRows;
    }
}

std::string fitted(std::string text, size_t width) {
    // Keeps the end of a long text: at width 24, a name of 30 characters becomes "..." and its
    // last 21. The width must be at least 3, or the subtraction wraps.
    if (text.size() > width) text = "..." + text.substr(text.size() - (width - 3));
    return text + std::string(width - text.size(), ' ');
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool enabled, int64_t total, int sampleRate)
    : out_(out), enabled_(enabled), total_(total), sampleRate_(sampleRate) {}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::isTerminal(std::FILE* out) { return isTerminalStream(out); }

std::string ProgressBar::render(int64_t done, int64_t total, int sampleRate, int width) {
    std::string line;
    if (total > 0) {
        // Without this cap, more frames than announced would make width - filled negative, and the
        // cast would turn it into a huge string length.
        if (done > total) done = total;
        // 300 of 1000 frames at width 40 give 12 marks, 28 dots and 30%.
        const int filled = static_cast<int>(done * width / total);
        line = "[" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(width - filled), '.') + "]";
        char percent[16];
        std::snprintf(percent, sizeof percent, " %3d%%", static_cast<int>(done * 100 / total));
        line += percent;
        line += "  " + clock(done, sampleRate) + " of " + clock(total, sampleRate);
    } else {
        line = "processed " + clock(done, sampleRate);
    }
    return line;
}

void ProgressBar::update(int64_t done) {
    if (!enabled_) return;
    // Redraw only when the picture changes: a tenth of a percent or a second.
    const int permille = total_ > 0 ? static_cast<int>(done * 1000 / total_) : 0;
    const int64_t second = sampleRate_ > 0 ? done / sampleRate_ : 0;
    // Both start at -1, so the first update draws even at 0 frames. With an unknown total the
    // permille stays 0 and only the seconds trigger a redraw.
    if (permille == lastPermille_ && second == lastSecond_) return;
    lastPermille_ = permille;
    lastSecond_ = second;
    std::fprintf(out_, "\r%s", render(done, total_, sampleRate_, 40).c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::finish() {
    // Makes a second call do nothing, as when the destructor follows an explicit finish.
    if (!drawn_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    drawn_ = false;
}

BatchProgress::BatchProgress(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

BatchProgress::~BatchProgress() { clear(); }

bool BatchProgress::canDraw(std::FILE* out) { return isTerminalStream(out) && enableCursorMovement(out); }

std::vector<std::string> BatchProgress::render(size_t finished, size_t failed, size_t total,
                                               const std::vector<WorkerProgress>& workers, int columns, int rows) {
    // The whole batch: finished files count in full, those under way by
    // the part done.
    double parts = static_cast<double>(finished);
    // A file of unknown length adds nothing until it is finished.
    for (const auto& worker : workers) {
        if (!worker.name.empty() && worker.total > 0)
            parts += static_cast<double>(worker.done < worker.total ? worker.done : worker.total) /
                     static_cast<double>(worker.total);
    }
    const int64_t scale = 1000000;
    // Two finished files and one half done, out of 10, are 2.5 parts: 250000 of the scale, or 25%.
    // An empty batch counts as complete, which avoids a division by zero.
    const int64_t wholeDone = total ? static_cast<int64_t>(parts / static_cast<double>(total) * scale) : scale;
    std::string counts = "  " + std::to_string(finished) + " of " + std::to_string(total) + " files";
    if (failed) counts += ", " + std::to_string(failed) + " failed";
    // The counts matter more than the bar's length on a narrow terminal.
    const int barRoom = columns - 1 - static_cast<int>(counts.size()) - 7;  // brackets and " 100%"
    // The bar gets 10 to 40 characters: with "  3 of 12 files" (15 characters), 50 columns leave
    // 27 and 80 columns leave 57, cut to 40.
    std::string head = ProgressBar::render(wholeDone, scale, 0, std::max(10, std::min(40, barRoom)));
    // The rate passed is 0, so the times after the percentage mean nothing and are cut off.
    head = head.substr(0, head.find('%') + 1) + counts;  // the bar, the percentage and the counts

    // Lines that scrolled off the top could not be redrawn: as many
    // workers as fit, and a count of the others.
    const size_t room = rows > 4 ? static_cast<size_t>(rows - 2) : 2;
    std::vector<std::string> lines = {head};
    size_t hidden = 0;
    for (const auto& worker : workers) {
        if (worker.name.empty()) continue;
        if (lines.size() >= room) {
            ++hidden;
            continue;
        }
        lines.push_back("  " + fitted(worker.name, kNameWidth) + " " +
                        ProgressBar::render(worker.done, worker.total, worker.sampleRate, 20));
    }
    // The last worker's line gives way to the count and so is counted too. With 24 rows there is
    // room for 21 workers; of 25, 4 are hidden, one more is removed and the line says 5. The room
    // is at least 2, so the head line is never the one removed.
    if (hidden) {
        lines.pop_back();
        lines.push_back("  and " + std::to_string(hidden + 1) + " more files under way");
    }
    // The last column stays free, because a line that wrapped would put the count of lines to move
    // up wrong.
    const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
    for (auto& line : lines) {
        if (line.size() > width) line.resize(width);
    }
    return lines;
}

void BatchProgress::moveToFirstLine() {
    std::fputc('\r', out_);
    // From the end of the last of three lines the cursor goes up two. The test matters because
    // terminals take a count of 0 as 1.
    if (lines_ > 1) std::fprintf(out_, "\033[%uA", static_cast<unsigned>(lines_ - 1));
}

void BatchProgress::show(size_t finished, size_t failed, size_t total, const std::vector<WorkerProgress>& workers) {
    if (!enabled_) return;
    int columns, rows;
    sizeOf(out_, &columns, &rows);
    const std::vector<std::string> lines = render(finished, failed, total, workers, columns, rows);
    if (lines == shown_) return;
    if (lines_) moveToFirstLine();
    // The line break goes between lines and not after the last, which leaves the cursor where
    // moveToFirstLine expects it. The erase removes the tail of a longer older line.
    for (size_t i = 0; i < lines.size(); ++i) std::fprintf(out_, "%s%s\033[K", i ? "\n" : "", lines[i].c_str());
    // Fewer lines than last time: the rest of the screen goes.
    if (lines.size() < lines_) std::fputs("\033[J", out_);
    std::fflush(out_);
    lines_ = lines.size();
    shown_ = lines;
}

void BatchProgress::clear() {
    if (!lines_) return;
    moveToFirstLine();
    std::fputs("\033[J", out_);
    std::fflush(out_);
    lines_ = 0;
    // Forgetting the text makes the next show draw again even if its lines are the same as before.
    shown_.clear();
}
