// Every build gives the same bits. One fixed stereo signal with the awkward
// cases in it goes through the entry at several parameter values, in single
// and double precision; the output's digest for each run is fixed below.
// The outputs are also written, one sample a line, to identical_audio.txt in
// the working directory, so the test command can compare the builds directly
// and show the first sample that differs.
//
// The signal is made from integer arithmetic only (no library maths), so it
// is the same on every build before the plug-in sees it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

constexpr int kPassageFrames = 67;  // odd: every block has a part that is not a multiple of 4

class Random {
public:
    uint32_t next() {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<uint32_t>(state_ >> 32);
    }
    uint64_t next64() { return (uint64_t{next()} << 32) | next(); }
    // In [-1, 1), on the float grid of 2^-31 steps rounded to nearest.
    float uniform() { return static_cast<float>(static_cast<int32_t>(next())) * (1.0f / 2147483648.0f); }

private:
    uint64_t state_ = 0x243F6A8885A308D3u;
};

using reference::bits;
using reference::fromBits;

struct Frame {
    float l, r;
    double dl, dr;
};

// The same values widened, nudged by a part no float can hold.
Frame nudged(Random& random, float l, float r) {
    const double tiny = 1.0 / 1099511627776.0;  // 2^-40
    return {l, r, l + random.uniform() * tiny, r + random.uniform() * tiny};
}

struct Passage {
    const char* name;
    Frame (*make)(Random&, int frame);
};

const Passage kPassages[] = {
    {"silence",
     [](Random&, int i) {
         const float zero = (i % 3 == 1) ? -0.0f : 0.0f;
         const float other = (i % 2) ? -0.0f : 0.0f;
         return Frame{zero, other, zero, other};
     }},
    {"full-scale",
     [](Random& random, int i) {
         static const float pairs[][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {0, -1}, {1, -0.99999994f}};
         const float* p = pairs[i % 7];
         return nudged(random, p[0], p[1]);
     }},
    {"denormals",
     [](Random& random, int i) {
         const float l = fromBits(random.next() & 0x807FFFFFu);
         const float r = i % 3 == 0   ? fromBits(random.next() & 0x807FFFFFu)
                         : i % 3 == 1 ? (i % 2 ? FLT_MIN : -FLT_MIN)
                                      : 0.0f;
         return Frame{l, r, fromBits(random.next64() & 0x800FFFFFFFFFFFFFu),
                      i % 2 ? static_cast<double>(l) : fromBits(random.next64() & 0x800FFFFFFFFFFFFFu)};
     }},
    {"beyond-one",
     [](Random& random, int i) {
         static const float scales[] = {4.0f, 1e3f, 1e10f, 1e20f, 1e30f, 3e38f};
         static const double doubleScales[] = {4.0, 1e30, 1e100, 1e300, 1.7e308, 8.0};
         if (i % 11 == 0) return Frame{FLT_MAX, -FLT_MAX, DBL_MAX, -DBL_MAX};
         if (i % 11 == 5) return Frame{FLT_MAX, FLT_MAX, DBL_MAX, DBL_MAX};
         const float l = random.uniform() * scales[i % 6];
         const float r = random.uniform() * scales[(i + 3) % 6];
         return Frame{l, r, random.uniform() * doubleScales[i % 6], random.uniform() * doubleScales[(i + 2) % 6]};
     }},
    {"mono",
     [](Random& random, int) {
         const float v = random.uniform();
         return nudged(random, v, v);
     }},
    {"anti-phase",
     [](Random& random, int) {
         const float v = random.uniform();
         return nudged(random, v, -v);
     }},
    {"stereo",
     [](Random& random, int) {
         const float l = random.uniform();
         const float r = random.uniform() * 0.5f;
         return nudged(random, l, r);
     }},
};

constexpr int kPassageCount = sizeof kPassages / sizeof kPassages[0];
constexpr int kFrames = kPassageCount * kPassageFrames;

struct Signal {
    std::vector<float> l, r;
    std::vector<double> dl, dr;
};

Signal makeSignal() {
    Signal s;
    Random random;
    for (const Passage& passage : kPassages) {
        for (int i = 0; i < kPassageFrames; ++i) {
            const Frame f = passage.make(random, i);
            s.l.push_back(f.l);
            s.r.push_back(f.r);
            s.dl.push_back(f.dl);
            s.dr.push_back(f.dr);
        }
    }
    return s;
}

template <typename T>
void hashSamples(uint64_t& hash, const std::vector<T>& samples) {
    for (const T& v : samples) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof bytes);
        for (unsigned char b : bytes) hash = (hash ^ b) * 0x100000001B3u;  // FNV-1a
    }
}

std::string hex(uint64_t bits, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(bits));
    return text;
}

std::string sampleHex(float v) { return hex(bits(v), 8); }

std::string sampleHex(double v) { return hex(bits(v), 16); }

// One line per output sample: run, passage, frame in passage, channel, bits.
template <typename T>
void dump(std::FILE* file, const std::string& run, const std::vector<T>& l, const std::vector<T>& r) {
    for (int i = 0; i < kFrames; ++i) {
        const char* passage = kPassages[i / kPassageFrames].name;
        const int frame = i % kPassageFrames;
        const size_t at = static_cast<size_t>(i);
        std::fprintf(file, "%s %s %d L %s\n", run.c_str(), passage, frame, sampleHex(l[at]).c_str());
        std::fprintf(file, "%s %s %d R %s\n", run.c_str(), passage, frame, sampleHex(r[at]).c_str());
    }
}

// Digests (FNV-1a over the left then the right channel's bytes) of the
// outputs of one build, checked bit for bit against the others.
struct GainRun {
    const char* gainText;
    float gain;
    uint64_t singleDigest;
    uint64_t doubleDigest;
};

const GainRun kRuns[] = {
    {"0", 0.0f, 0x0A3E69314E0EB054u, 0x0C53949DEDCBECE5u},
    {"0.25", 0.25f, 0x15499293B95B1487u, 0xCD60F5609AF116A6u},
    {"0.3", 0.3f, 0x340A030265216B80u, 0xEF4087D2BC402317u},
    {"0.75", 0.75f, 0x78EA16FA28F55FBDu, 0x6E35CAB5350F0F80u},
    {"1", 1.0f, 0xBFCF43E3D0C2DBBAu, 0x973C2CBE9C55C36Cu},
    {"2.5", 2.5f, 0x500A18B0614561CAu, 0x18CC6E9DFF919B12u},
    {"-0.4", -0.4f, 0xAFC2C0F2863AEF07u, 0x4B7D004D855A41EAu},
};

TEST(IdenticalAudio, OutputBitsAreTheSameOnEveryBuild) {
    const Signal in = makeSignal();
    PluginHost host;
    auto plugin = createPlugin(host);
    ASSERT_TRUE(plugin);

    std::FILE* file = std::fopen("identical_audio.txt", "wb");
    ASSERT_TRUE(file) << "cannot write identical_audio.txt";
    for (const GainRun& run : kRuns) {
        plugin->setParameter(0, run.gain);
        ASSERT_EQ(plugin->getParameter(0), run.gain);

        Signal out = in;
        float* inputs[] = {const_cast<float*>(in.l.data()), const_cast<float*>(in.r.data())};
        float* outputs[] = {out.l.data(), out.r.data()};
        plugin->process(inputs, outputs, kFrames);
        double* dInputs[] = {const_cast<double*>(in.dl.data()), const_cast<double*>(in.dr.data())};
        double* dOutputs[] = {out.dl.data(), out.dr.data()};
        plugin->processDouble(dInputs, dOutputs, kFrames);

        uint64_t single = 0xCBF29CE484222325u, dbl = 0xCBF29CE484222325u;
        hashSamples(single, out.l);
        hashSamples(single, out.r);
        hashSamples(dbl, out.dl);
        hashSamples(dbl, out.dr);
        EXPECT_EQ(hex(single, 16), hex(run.singleDigest, 16)) << "single precision, gain " << run.gainText;
        EXPECT_EQ(hex(dbl, 16), hex(run.doubleDigest, 16)) << "double precision, gain " << run.gainText;

        dump(file, std::string("f32 g=") + run.gainText, out.l, out.r);
        dump(file, std::string("f64 g=") + run.gainText, out.dl, out.dr);
    }
    EXPECT_EQ(std::fclose(file), 0);
}

}  // namespace
