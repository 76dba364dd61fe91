#include "progress_bar.h"

#include "platform_files.h"

namespace {

std::string clock(int64_t frames, int sampleRate) {
    const int64_t seconds = sampleRate > 0 ? frames / sampleRate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool enabled, int64_t total, int sampleRate)
    : out_(out), enabled_(enabled), total_(total), sampleRate_(sampleRate) {}

ProgressBar::~ProgressBar() { finish(); }

bool ProgressBar::isTerminal(std::FILE* out) { return isTerminalStream(out); }

std::string ProgressBar::render(int64_t done, int64_t total, int sampleRate, int width) {
    std::string line;
    if (total > 0) {
        if (done > total) done = total;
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
    if (permille == lastPermille_ && second == lastSecond_) return;
    lastPermille_ = permille;
    lastSecond_ = second;
    std::fprintf(out_, "\r%s", render(done, total_, sampleRate_, 40).c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (!drawn_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    drawn_ = false;
}
