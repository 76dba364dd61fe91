/*
 * Reads and writes RIFF WAVE files byte by byte. Opening a reader walks the chunks up to the data
 * chunk and leaves the file at its first sample, from where WavReader turns raw bytes into float
 * or double samples block by block. The writer puts out a header for zero frames first, appends
 * encoded samples while counting frames, and on finish goes back to the start to write the header
 * again with the final sizes. Both sides share the wav:: type codes, which select the bytes per
 * sample and the conversion. Failures surface as CommandError.
 */
#include "host/cli/audio_files/wav_audio_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/audio_files/input_check.h"
#include "host/cli/platform/files.h"

namespace {

// Format tags as they stand in a fmt chunk. The extensible tag only says that the real tag follows
// further on in the chunk.
constexpr uint16_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xfffe;

const char* typeName(int type) {
    switch (type) {
        case wav::kPcmU8: return "Unsigned 8 bit PCM";
        case wav::kPcm16: return "Signed 16 bit PCM";
        case wav::kPcm24: return "Signed 24 bit PCM";
        case wav::kPcm32: return "Signed 32 bit PCM";
        case wav::kFloat: return "32 bit float";
        case wav::kDouble: return "64 bit float";
        default: return "unknown";
    }
}

// The result 0 marks a type this code cannot store; createWavWriter relies on that to choose a
// fallback.
int bytesPerSample(int type) {
    switch (type) {
        case wav::kPcmU8: return 1;
        case wav::kPcm16: return 2;
        case wav::kPcm24: return 3;
        case wav::kPcm32:
        case wav::kFloat: return 4;
        case wav::kDouble: return 8;
        default: return 0;
    }
}

// Adds the container bit to the type, so that code has the same form as a libsndfile format word.
// The frame count is left for WavReader to set.
AudioFormat describe(int type, int channels, int sampleRate) {
    AudioFormat format;
    format.sampleRate = sampleRate;
    format.channels = channels;
    format.code = wav::kContainer | type;
    format.description = std::string("WAV (Microsoft), ") + typeName(type);
    format.isFloat = type == wav::kFloat || type == wav::kDouble;
    return format;
}

// Put together byte by byte, so the byte order of the host does not matter: 44 AC 00 00 gives
// 44100. Each byte is widened before its shift, as a top byte of 128 or more would overflow a
// signed int.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
// Copies exactly four characters, so shorter names carry a space, as in "fmt ".
void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A sample scaled to a 32-bit integer, saturating; narrower types keep its
// upper bits.
int32_t toInt32(float x) {
    const float t = x * 2147483648.0f;
    // A float cannot hold 2147483647, so the limit is the next value up, which x = 1.0 gives
    // exactly. Converting it without this test would overflow.
    if (t >= 2147483648.0f) return INT32_MAX;
    if (t <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(std::lrintf(t));
}
int32_t toInt32(double x) {
    const double t = x * 2147483648.0;
    // A double holds 2147483647 exactly, so anything above it saturates before rounding could
    // carry it out of range.
    if (t > 2147483647.0) return INT32_MAX;
    if (t < -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::lrint(t));
}

// Owns the open file, which must stand at the first data byte when it is handed over. Both read
// methods share readAs and the same position.
class WavReader : public AudioReader {
public:
    WavReader(std::FILE* file, AudioFormat format, int type, int64_t dataBytes, std::string path)
        : file_(file), format_(std::move(format)), type_(type), path_(std::move(path)) {
        // Not 0, since openWavReader passes only known types and at least one channel. Stereo
        // 24-bit samples take 6 bytes a frame, so 100 data bytes make 16 frames and the last 4
        // bytes are left out.
        frameBytes_ = bytesPerSample(type_) * format_.channels;
        remaining_ = dataBytes / frameBytes_;
        format_.frames = remaining_;
    }
    ~WavReader() override { std::fclose(file_); }

    const AudioFormat& format() const override { return format_; }
    size_t read(float* interleaved, size_t frames) override { return readAs(interleaved, frames); }
    size_t read(double* interleaved, size_t frames) override { return readAs(interleaved, frames); }

private:
    template <typename T>
    size_t readAs(T* out, size_t frames) {
        // Without this limit, chunks that follow the data chunk would be decoded as sound. At 0
        // remaining frames the read returns 0, which marks the end.
        if (static_cast<int64_t>(frames) > remaining_) frames = static_cast<size_t>(remaining_);
        raw_.resize(frames * static_cast<size_t>(frameBytes_));
        // The item size is a whole frame, so a frame cut off in the middle is not counted.
        const size_t got = std::fread(raw_.data(), static_cast<size_t>(frameBytes_), frames, file_);
        if (got < frames && std::ferror(file_))
            throw CommandError(kExitFailed, "reading " + path_ + " failed: " + std::strerror(errno));
        // A short read without an error means the file ended early; setting 0 makes later calls
        // report the end as well.
        remaining_ = got < frames ? 0 : remaining_ - static_cast<int64_t>(got);
        const size_t samples = got * static_cast<size_t>(format_.channels);
        const unsigned char* p = raw_.data();
        for (size_t i = 0; i < samples; ++i) out[i] = decode<T>(p, i);
        return got;
    }

    // Integer samples scaled by a power of two, as libsndfile does.
    template <typename T>
    T decode(const unsigned char* p, size_t i) const {
        switch (type_) {
            case wav::kPcmU8:
                // Unsigned 8-bit samples have their zero at 128: 0 gives -1, 128 gives 0 and 192
                // gives 0.5.
                return static_cast<T>(static_cast<T>(static_cast<int>(p[i]) - 128) * static_cast<T>(1.0 / 128));
            case wav::kPcm16:
                return static_cast<T>(static_cast<int16_t>(le16(p + 2 * i))) * static_cast<T>(1.0 / 32768);
            case wav::kPcm24: {
                const unsigned char* s = p + 3 * i;
                // The three bytes go into the upper part of the integer, so the sign bit falls
                // into place without extra work and the 32-bit scale fits: 00 00 40 becomes
                // 0x40000000, which is 0.5.
                const int32_t v =
                    static_cast<int32_t>(static_cast<uint32_t>(s[0]) << 8 | static_cast<uint32_t>(s[1]) << 16 |
                                         static_cast<uint32_t>(s[2]) << 24);
                return static_cast<T>(v) * static_cast<T>(1.0 / 2147483648.0);
            }
            case wav::kPcm32:
                return static_cast<T>(static_cast<int32_t>(le32(p + 4 * i))) * static_cast<T>(1.0 / 2147483648.0);
            case wav::kFloat: {
                const uint32_t bits = le32(p + 4 * i);
                float v;
                // Copying the bits keeps the stored value as it is: float samples are neither
                // scaled nor limited, so values beyond 1.0 pass through.
                std::memcpy(&v, &bits, sizeof v);
                return static_cast<T>(v);
            }
            // Only kDouble is left here, as openWavReader sets no other type.
            default: {
                const uint64_t bits =
                    static_cast<uint64_t>(le32(p + 8 * i)) | static_cast<uint64_t>(le32(p + 8 * i + 4)) << 32;
                double v;
                std::memcpy(&v, &bits, sizeof v);
                return static_cast<T>(v);
            }
        }
    }

    std::FILE* file_;
    AudioFormat format_;
    int type_;
    int frameBytes_ = 0;
    // Counted in frames, not bytes.
    int64_t remaining_ = 0;
    std::string path_;
    // Kept between calls so that blocks of equal size need no new allocation.
    std::vector<unsigned char> raw_;
};

// Writes to a descriptor it does not close, so fd stays with the caller. finish must come after
// the last write: until then the header gives a length of zero, and afterwards the position is
// just behind the header, where another write would replace samples.
class WavWriter : public AudioWriter {
public:
    WavWriter(int fd, AudioFormat format, int type, std::string name)
        : fd_(fd), format_(std::move(format)), type_(type), name_(std::move(name)) {
        // Sizes are still zero; this call reserves the space, so that samples start at the right
        // offset.
        writeHeader();
    }

    const AudioFormat& format() const override { return format_; }
    void write(const float* interleaved, size_t frames) override { writeAs(interleaved, frames); }
    void write(const double* interleaved, size_t frames) override { writeAs(interleaved, frames); }
    void finish() override {
        // The header's length depends only on the type and channel count, both fixed, so the
        // second one covers the first exactly and leaves the samples alone.
        if (seekTo(fd_, 0) != 0) fail();
        writeHeader();
    }

private:
    bool isFloat() const { return type_ == wav::kFloat || type_ == wav::kDouble; }

    // The layout libsndfile writes: fmt, then for float samples a fact chunk
    // and the space a peak chunk would take, then data.
    void writeHeader() {
        const int channels = format_.channels;
        const uint32_t sampleBytes = static_cast<uint32_t>(bytesPerSample(type_));
        const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels * sampleBytes);
        // For stereo this is 8 + 16 = 24 bytes, which makes extra 12 + 8 + 24 = 44 for float
        // samples.
        const uint32_t padBytes = 8 + 8 * static_cast<uint32_t>(channels);
        const uint32_t extra = isFloat() ? 12 + 8 + padBytes : 0;
        std::vector<unsigned char> h;
        putTag(h, "RIFF");
        // Counts the bytes that follow this field: 36 plus the data for integer samples, 80 plus
        // the data for stereo float.
        put32(h, 4 + 24 + extra + 8 + dataBytes);
        putTag(h, "WAVE");
        putTag(h, "fmt ");
        put32(h, 16);
        put16(h, isFloat() ? kTagFloat : kTagPcm);
        put16(h, static_cast<uint16_t>(channels));
        put32(h, static_cast<uint32_t>(format_.sampleRate));
        put32(h, static_cast<uint32_t>(format_.sampleRate) * static_cast<uint32_t>(channels) * sampleBytes);
        put16(h, static_cast<uint16_t>(static_cast<uint32_t>(channels) * sampleBytes));
        put16(h, static_cast<uint16_t>(8 * sampleBytes));
        if (isFloat()) {
            putTag(h, "fact");
            put32(h, 4);
            put32(h, static_cast<uint32_t>(frames_));
            putTag(h, "PAD ");
            put32(h, padBytes);
            h.insert(h.end(), padBytes, 0);
        }
        putTag(h, "data");
        put32(h, dataBytes);
        if (!writeAll(fd_, h.data(), h.size())) fail();
    }

    template <typename T>
    void writeAs(const T* in, size_t frames) {
        const size_t samples = frames * static_cast<size_t>(format_.channels);
        // The whole block is encoded in memory first, so it goes out in one writeAll call.
        raw_.clear();
        for (size_t i = 0; i < samples; ++i) encode(in[i]);
        if (!writeAll(fd_, raw_.data(), raw_.size())) fail();
        // Counted only after the write succeeded, as finish derives the header sizes from it.
        frames_ += static_cast<int64_t>(frames);
    }

    template <typename T>
    void encode(T x) {
        switch (type_) {
            case wav::kFloat: {
                const float v = static_cast<float>(x);
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                // Shifting out the lowest byte first gives little-endian order on any host.
                for (int k = 0; k < 4; ++k) raw_.push_back(static_cast<unsigned char>(bits >> (8 * k)));
                return;
            }
            case wav::kDouble: {
                const double v = static_cast<double>(x);
                uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                for (int k = 0; k < 8; ++k) raw_.push_back(static_cast<unsigned char>(bits >> (8 * k)));
                return;
            }
            default: break;
        }
        // Integer types share one 32-bit value and store its upper bytes, cutting off the rest
        // without rounding.
        const uint32_t v = static_cast<uint32_t>(toInt32(x));
        const int bytes = bytesPerSample(type_);
        if (type_ == wav::kPcmU8) {
            // Flipping the top bit turns signed into unsigned with its zero at 128: 0.5 gives
            // 0x40, stored as 0xC0 = 192, which decode reads back as 0.5.
            raw_.push_back(static_cast<unsigned char>((v >> 24) ^ 0x80));
            return;
        }
        // For 16 bits k runs over 2 and 3, so 0.5, held as 0x40000000, is stored as 00 40.
        for (int k = 4 - bytes; k < 4; ++k) raw_.push_back(static_cast<unsigned char>(v >> (8 * k)));
    }

    // Takes the reason from errno, so call it straight after the step that failed.
    [[noreturn]] void fail() const {
        throw CommandError(kExitFailed, "writing " + name_ + " failed: " + std::strerror(errno));
    }

    int fd_;
    AudioFormat format_;
    int type_;
    std::string name_;
    int64_t frames_ = 0;
    std::vector<unsigned char> raw_;
};

const std::map<std::string, int>& wavTypes() {
    static const std::map<std::string, int> types = {{"u8", wav::kPcmU8},    {"pcm16", wav::kPcm16},
                                                     {"pcm24", wav::kPcm24}, {"pcm32", wav::kPcm32},
                                                     {"float", wav::kFloat}, {"double", wav::kDouble}};
    return types;
}

}  // namespace

std::string wavSampleTypeNames() {
    std::string names;
    for (const auto& type : wavTypes()) names += (names.empty() ? "" : ", ") + type.first;
    return names;
}

bool isWavSampleType(const std::string& name) { return wavTypes().count(name) != 0; }

std::unique_ptr<AudioReader> openWavReader(const std::string& path) {
    checkInputFile(path);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw CommandError(kExitInput, "cannot read input " + path + ": " + std::strerror(errno));
    // Closes the file and returns the error for the caller to throw, so each use must end the
    // function. Once a WavReader owns the file, this must not be called.
    auto notWav = [&](const std::string& why) {
        std::fclose(file);
        return CommandError(kExitInput,
                            path + " is no audio file that can be read: " + why + " (this build reads WAV files only)");
    };
    unsigned char riff[12];
    if (std::fread(riff, 1, 12, file) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        throw notWav("no RIFF WAVE header");

    int type = 0, channels = 0, sampleRate = 0;
    for (;;) {
        unsigned char chunk[8];
        // Seeking past the end of a file does not fail, so a chunk whose size is too large also
        // ends up here on the next round.
        if (std::fread(chunk, 1, 8, file) != 8) throw notWav("no data chunk");
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // Reads at most 40 bytes; fields missing from a shorter chunk stay zero.
            const size_t want = size < sizeof fmt ? size : sizeof fmt;
            if (size < 16 || std::fread(fmt, 1, want, file) != want) throw notWav("a broken fmt chunk");
            uint16_t tag = le16(fmt);
            channels = le16(fmt + 2);
            sampleRate = static_cast<int>(le32(fmt + 4));
            const int bits = le16(fmt + 14);
            // The first two bytes of the sub-format at offset 24 hold the real tag.
            if (tag == kTagExtensible && size >= 40) tag = le16(fmt + 24);
            if (tag == kTagPcm && bits == 8)
                type = wav::kPcmU8;
            else if (tag == kTagPcm && bits == 16)
                type = wav::kPcm16;
            else if (tag == kTagPcm && bits == 24)
                type = wav::kPcm24;
            else if (tag == kTagPcm && bits == 32)
                type = wav::kPcm32;
            else if (tag == kTagFloat && bits == 32)
                type = wav::kFloat;
            else if (tag == kTagFloat && bits == 64)
                type = wav::kDouble;
            else
                throw notWav("samples of format " + std::to_string(tag) + " with " + std::to_string(bits) + " bits");
            if (channels < 1 || sampleRate < 1) throw notWav("a broken fmt chunk");
            // Chunks are padded to an even length, and the pad byte is not part of size: a size of
            // 41 leaves 1 unread byte plus 1 pad byte, so 2 are skipped.
            const long skip = static_cast<long>(size - want + (size & 1));
            if (skip && std::fseek(file, skip, SEEK_CUR) != 0) throw notWav("a broken fmt chunk");
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The samples cannot be decoded before type, channels and rate are known; type stays 0
            // until a fmt chunk was accepted.
            if (!type) throw notWav("data before the fmt chunk");
            // The data may be shorter than its header says (a cut-off file).
            const long start = std::ftell(file);
            std::fseek(file, 0, SEEK_END);
            const long end = std::ftell(file);
            std::fseek(file, start, SEEK_SET);
            int64_t bytes = size;
            // With 1000 bytes announced and 600 left in the file, the reader gets 600.
            if (end - start < bytes) bytes = end - start;
            return std::unique_ptr<AudioReader>(
                new WavReader(file, describe(type, channels, sampleRate), type, bytes, path));
        } else if (std::fseek(file, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
            throw notWav("a broken chunk");
        }
    }
}

std::unique_ptr<AudioWriter> createWavWriter(int fd, const std::string& targetName, const AudioFormat& source,
                                             int channels, const std::string& sampleType) {
    if (extensionOf(targetName) != "wav")
        throw CommandError(kExitOutput, "this build writes WAV files only; give " + targetName + " the extension .wav");
    int type = 0;
    if (!sampleType.empty()) {
        auto found = wavTypes().find(sampleType);
        if (found == wavTypes().end())
            throw CommandError(kExitUsage,
                               "unknown sample type \"" + sampleType + "\"; known are " + wavSampleTypeNames());
        type = found->second;
    } else {
        // Drops the container bits: 0x010002 gives 2, which is kPcm16. A source type with no
        // counterpart here is written as float.
        type = source.code & wav::kTypeMask;
        if (!bytesPerSample(type)) type = wav::kFloat;
    }
    return std::unique_ptr<AudioWriter>(
        new WavWriter(fd, describe(type, channels, source.sampleRate), type, targetName));
}
