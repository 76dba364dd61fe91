#include "tests/support/endless_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <vector>

namespace {

// 16-bit stereo at 44100 Hz: a quarter of a gigabyte, more than any host
// under test reads before it is told to stop.
constexpr uint32_t kDeclaredFrames = 1u << 26;
constexpr size_t kPiece = 1 << 16;

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

std::string header() {
    const uint32_t dataBytes = kDeclaredFrames * 4;
    std::string h = "RIFF";
    put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 2);
    put32(h, 44100);
    put32(h, 44100 * 4);
    put16(h, 4);
    put16(h, 16);
    h += "data";
    put32(h, dataBytes);
    return h;
}

}  // namespace

EndlessInput::EndlessInput(const std::string& path) : path_(path) { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path; }

EndlessInput::~EndlessInput() {
    if (pipe_) std::fclose(pipe_);
}

void EndlessInput::start() {
    // A closed pipe is an error to write to, not a signal that ends the test
    // program (programs it starts get the default back).
    std::signal(SIGPIPE, SIG_IGN);
    pipe_ = std::fopen(path_.c_str(), "wb");
    ASSERT_TRUE(pipe_) << path_;
    const std::string h = header();
    const std::vector<char> silence(kPiece, 0);
    ASSERT_EQ(std::fwrite(h.data(), 1, h.size(), pipe_), h.size());
    ASSERT_EQ(std::fwrite(silence.data(), 1, silence.size(), pipe_), silence.size());
    std::fflush(pipe_);
    fed_ = silence.size();
}

bool EndlessInput::feedUntilClosed() {
    if (!pipe_) return false;
    const std::vector<char> silence(kPiece, 0);
    const unsigned long long declared = static_cast<unsigned long long>(kDeclaredFrames) * 4;
    bool closed = false;
    while (fed_ < declared) {
        if (std::fwrite(silence.data(), 1, silence.size(), pipe_) != silence.size() || std::fflush(pipe_) != 0) {
            closed = true;
            break;
        }
        fed_ += silence.size();
    }
    std::fclose(pipe_);
    pipe_ = nullptr;
    return closed;
}
