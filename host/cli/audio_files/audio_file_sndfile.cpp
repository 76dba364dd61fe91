// The libsndfile implementation of the audio-file interface.
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "host/cli/audio_files/audio_file.h"
#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/audio_files/input_check.h"

namespace {

// Asks libsndfile for the name of a container or sample type code; a null handle will do because
// the question concerns no open file. A code libsndfile does not know gives "unknown" instead of
// an error.
std::string formatName(int command, int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || !info.name) return "unknown";
    return info.name;
}

// The code keeps the whole libsndfile format word, while the description and isFloat look at its
// container and sample type parts through the masks. The frame count is not set here;
// SndfileReader fills it in.
AudioFormat describe(const SF_INFO& info) {
    AudioFormat format;
    format.sampleRate = info.samplerate;
    format.channels = info.channels;
    format.code = info.format;
    format.description = formatName(SFC_GET_FORMAT_INFO, info.format & SF_FORMAT_TYPEMASK) + ", " +
                         formatName(SFC_GET_FORMAT_INFO, info.format & SF_FORMAT_SUBMASK);
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    format.isFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    return format;
}

class SndfileReader : public AudioReader {
public:
    // Takes over file, which the destructor closes. A frame count of -1 stands for a length not
    // known.
    SndfileReader(SNDFILE* file, const SF_INFO& info, std::string path)
        : file_(file), format_(describe(info)), path_(std::move(path)) {
        // A pipe has no length; libsndfile then reports the largest count.
        format_.frames = (info.frames <= 0 || info.frames == SF_COUNT_MAX) ? -1 : info.frames;
    }
    ~SndfileReader() override { sf_close(file_); }

    const AudioFormat& format() const override { return format_; }
    size_t read(float* interleaved, size_t frames) override {
        return checked(sf_readf_float(file_, interleaved, static_cast<sf_count_t>(frames)));
    }
    size_t read(double* interleaved, size_t frames) override {
        return checked(sf_readf_double(file_, interleaved, static_cast<sf_count_t>(frames)));
    }

private:
    // Called straight after each read, while the handle still holds that read's error. Fewer
    // frames than asked for is no failure: it is how the end of the file shows, down to 0.
    size_t checked(sf_count_t count) {
        if (count < 0 || sf_error(file_) != SF_ERR_NO_ERROR)
            throw CommandError(kExitFailed, "reading " + path_ + " failed: " + sf_strerror(file_));
        return static_cast<size_t>(count);
    }

    SNDFILE* file_;
    AudioFormat format_;
    std::string path_;
};

// Both write methods go through check, which throws on a short write. finish must come last: it
// closes the handle, after which there is nothing to write to.
class SndfileWriter : public AudioWriter {
public:
    SndfileWriter(SNDFILE* file, const SF_INFO& info, std::string name)
        : file_(file), format_(describe(info)), name_(std::move(name)) {
        // Integer samples past full scale saturate instead of wrapping round.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        // No time-stamped peak chunk: the same input gives the same bytes.
        sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    }
    ~SndfileWriter() override {
        // Still set only when finish was not reached, for example after a failed write. A close
        // error is dropped here, since a destructor should not throw.
        if (file_) sf_close(file_);
    }

    const AudioFormat& format() const override { return format_; }
    void write(const float* interleaved, size_t frames) override {
        check(sf_writef_float(file_, interleaved, static_cast<sf_count_t>(frames)), frames);
    }
    void write(const double* interleaved, size_t frames) override {
        check(sf_writef_double(file_, interleaved, static_cast<sf_count_t>(frames)), frames);
    }
    void finish() override {
        const int error = sf_error(file_);
        // The reason is copied before the close because sf_close frees the handle it is read from.
        const std::string reason = sf_strerror(file_);
        // Closing can still write buffered data and the final header, so its result counts as much
        // as the earlier error.
        const int closed = sf_close(file_);
        // Cleared before the throw below, or the destructor would close the handle a second time.
        file_ = nullptr;
        if (error != SF_ERR_NO_ERROR || closed != 0)
            throw CommandError(kExitFailed, "writing " + name_ + " failed: " + reason);
    }

private:
    void check(sf_count_t written, size_t frames) {
        if (written != static_cast<sf_count_t>(frames))
            throw CommandError(kExitFailed, "writing " + name_ + " failed: " + sf_strerror(file_));
    }

    SNDFILE* file_;
    AudioFormat format_;
    std::string name_;
};

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each character passes
    // through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The container for an extension, and the sample type it implies (0: none).
bool containerFor(const std::string& extension, int* major, int* impliedSubtype) {
    // Extensions that differ from the one libsndfile lists for the container, or that call for a
    // certain codec: "opus" becomes the container listed under "oga" with Opus as the implied
    // type. Keys are lower case without a dot.
    static const std::map<std::string, std::pair<std::string, int>> aliases = {
        {"aif", {"aiff", 0}},
        {"aifc", {"aiff", 0}},
        {"wave", {"wav", 0}},
        {"ogg", {"oga", SF_FORMAT_VORBIS}},
        {"oga", {"oga", SF_FORMAT_VORBIS}},
        {"opus", {"oga", SF_FORMAT_OPUS}},
        {"mp3", {"m1a", SF_FORMAT_MPEG_LAYER_III}},
    };
    std::string wanted = extension;
    *impliedSubtype = 0;
    auto alias = aliases.find(extension);
    if (alias != aliases.end()) {
        wanted = alias->second.first;
        *impliedSubtype = alias->second.second;
    }
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // The field carries a list index in and the format code out.
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        // The first match wins, so list order decides when containers share an extension.
        if (info.extension && wanted == info.extension) {
            *major = info.format;
            return true;
        }
    }
    return false;
}

const std::map<std::string, int>& sampleTypes() {
    static const std::map<std::string, int> types = {
        {"pcm8", SF_FORMAT_PCM_S8},        {"u8", SF_FORMAT_PCM_U8},     {"pcm16", SF_FORMAT_PCM_16},
        {"pcm24", SF_FORMAT_PCM_24},       {"pcm32", SF_FORMAT_PCM_32},  {"float", SF_FORMAT_FLOAT},
        {"double", SF_FORMAT_DOUBLE},      {"vorbis", SF_FORMAT_VORBIS}, {"opus", SF_FORMAT_OPUS},
        {"mp3", SF_FORMAT_MPEG_LAYER_III}, {"ulaw", SF_FORMAT_ULAW},     {"alaw", SF_FORMAT_ALAW},
    };
    return types;
}

}  // namespace

std::string audioSampleTypeNames() {
    std::string names;
    // The map is sorted, so the names come in alphabetical order, beginning "alaw, double, float".
    for (const auto& type : sampleTypes()) names += (names.empty() ? "" : ", ") + type.first;
    return names;
}

bool isAudioSampleType(const std::string& name) { return sampleTypes().count(lower(name)) != 0; }

std::unique_ptr<AudioReader> openAudioReader(const std::string& path) {
    checkInputFile(path);
    // sf_open wants the format field to be 0 for reading, which the empty braces see to.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw CommandError(kExitInput, path + " is no audio file that can be read: " + sf_strerror(nullptr));
    return std::unique_ptr<AudioReader>(new SndfileReader(file, info, path));
}

std::unique_ptr<AudioWriter> createAudioWriter(int fd, const std::string& targetName, const AudioFormat& source,
                                               int channels, const std::string& sampleType) {
    const std::string extension = extensionOf(targetName);
    int major = 0, implied = 0;
    if (!containerFor(extension, &major, &implied)) {
        throw CommandError(kExitOutput, "cannot tell the file type of " + targetName +
                                            " from its extension (use .wav, .aiff, .flac, .ogg, .caf, .w64, ...)");
    }
    SF_INFO info{};
    // Set before the search below because sf_format_check judges the channel count together with
    // the format.
    info.samplerate = source.sampleRate;
    info.channels = channels;

    std::vector<int> candidates;
    if (!sampleType.empty()) {
        auto type = sampleTypes().find(lower(sampleType));
        if (type == sampleTypes().end())
            throw CommandError(kExitUsage,
                               "unknown sample type \"" + sampleType + "\"; known are " + audioSampleTypeNames());
        // A type named by the caller is the only candidate, so it is not swapped for another: the
        // call fails if the container cannot hold it.
        candidates = {type->second};
    } else {
        // The input's own type if the container holds it, else a type that
        // keeps as much as the container allows.
        if (implied) candidates.push_back(implied);
        candidates.push_back(source.code & SF_FORMAT_SUBMASK);
        if (major == SF_FORMAT_FLAC) candidates.push_back(SF_FORMAT_PCM_24);
        // The first candidate that passes the check is used. A float source written to .flac fails
        // as float and ends as PCM_24, while a PCM_16 source stays PCM_16.
        candidates.insert(candidates.end(), {SF_FORMAT_FLOAT, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16, SF_FORMAT_VORBIS});
    }
    bool found = false;
    for (int subtype : candidates) {
        info.format = major | subtype;
        if (sf_format_check(&info)) {
            found = true;
            break;
        }
    }
    if (!found) {
        throw CommandError(kExitOutput, formatName(SFC_GET_FORMAT_INFO, major) + " files cannot hold " +
                                            (sampleType.empty() ? "these samples" : sampleType + " samples"));
    }
    // SF_FALSE leaves fd open after sf_close, so closing it stays with the caller.
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file) throw CommandError(kExitOutput, "cannot write " + targetName + ": " + sf_strerror(nullptr));
    return std::unique_ptr<AudioWriter>(new SndfileWriter(file, info, targetName));
}
