// State through clap.state: the bank and the current program kept in our
// own bytes, the same from every build, loaded only when every byte checks
// out, through streams that move a few bytes at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/formats/clap/clap_fixture.h"
#include "tests/support/little_endian_bytes.h"
#include "tests/support/reference_audio.h"

namespace {

// The bytes of a fresh plug-in's state, written out by hand: the format
// every build reads and writes.
std::vector<uint8_t> freshState() {
    std::vector<uint8_t> bytes(16 + 8 * 28, 0);
    std::memcpy(bytes.data(), "AmVl", 4);
    putU32(bytes, 4, 1);
    putU32(bytes, 8, 8);
    putU32(bytes, 12, 0);
    const float values[8] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.25f, 0.25f, 0.25f};
    const char* names[8] = {"Es-tereo",    "Abieeerto",   "Super-estereo", "Mega-estereo",
                            "Tu programa", "Tu programa", "Tu programa",   "Tu programa"};
    for (size_t k = 0; k < 8; ++k) {
        putFloat(bytes, 16 + 28 * k, values[k]);
        std::memcpy(bytes.data() + 20 + 28 * k, names[k], std::strlen(names[k]));
    }
    return bytes;
}

class ClapState : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createClapPlugin(host);
        ASSERT_TRUE(plugin);
    }
    void setValue(double v) {
        InputEvents events;
        events.addValue(0, 0, v);
        plugin->flush(events, nullptr);
    }
    bool loadPreset(const char* key) {
        const auto* load = plugin->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
        return load->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key);
    }

    ClapHost host;
    std::unique_ptr<ClapInstance> plugin;
};

TEST_F(ClapState, FreshStateHasTheKnownBytes) {
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->save(&saved));
    EXPECT_EQ(saved, freshState());
    // Saving changes nothing the host can see.
    EXPECT_EQ(plugin->value(), 0.25);
    EXPECT_TRUE(host.rescans.empty());
}

TEST_F(ClapState, RoundTripKeepsBankAndCurrentProgram) {
    // Edit program 2 and program 0, end on program 2.
    ASSERT_TRUE(loadPreset("0"));
    setValue(0.125);
    ASSERT_TRUE(loadPreset("2"));
    setValue(0.875);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(plugin->save(&saved, StreamLimits{3, -1}));
    ASSERT_EQ(saved.size(), freshState().size());

    // Into a fresh instance, a byte at a time.
    ClapHost otherHost;
    auto other = createClapPlugin(otherHost);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->load(saved, StreamLimits{1, -1}));
    EXPECT_EQ(other->value(), 0.875);
    EXPECT_EQ(otherHost.rescans, std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES});
    std::vector<uint8_t> again;
    ASSERT_TRUE(other->save(&again));
    EXPECT_EQ(again, saved);

    std::vector<uint8_t> expected = freshState();
    putU32(expected, 12, 2);
    putFloat(expected, 16, 0.125f);
    putFloat(expected, 16 + 2 * 28, 0.875f);
    EXPECT_EQ(saved, expected);

    // A name given in a state stays with its program.
    std::vector<uint8_t> renamed = freshState();
    std::memcpy(renamed.data() + 20 + 5 * 28, "Mi mezcla\0\0\0", 12);
    putU32(renamed, 12, 5);
    putFloat(renamed, 16 + 5 * 28, 0.4f);
    ASSERT_TRUE(other->load(renamed));
    EXPECT_EQ(other->value(), static_cast<double>(0.4f));
    again.clear();
    ASSERT_TRUE(other->save(&again));
    EXPECT_EQ(again, renamed);
}

TEST_F(ClapState, BadStatesAreRefusedAndChangeNothing) {
    setValue(0.6);
    std::vector<uint8_t> before;
    ASSERT_TRUE(plugin->save(&before));
    const std::vector<uint8_t> good = freshState();

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        StreamLimits limits;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, {}},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(16); }, {}},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }, {}},
        {"one byte more", [](std::vector<uint8_t>& b) { b.push_back(0); }, {}},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, {}},
        {"unknown version", [](std::vector<uint8_t>& b) { putU32(b, 4, 2); }, {}},
        {"version 0", [](std::vector<uint8_t>& b) { putU32(b, 4, 0); }, {}},
        {"other program count", [](std::vector<uint8_t>& b) { putU32(b, 8, 7); }, {}},
        {"current program out of range", [](std::vector<uint8_t>& b) { putU32(b, 12, 8); }, {}},
        {"NaN value", [nan](std::vector<uint8_t>& b) { putFloat(b, 16 + 3 * 28, nan); }, {}},
        {"infinite value", [inf](std::vector<uint8_t>& b) { putFloat(b, 16 + 7 * 28, -inf); }, {}},
        {"value far above the range", [](std::vector<uint8_t>& b) { putFloat(b, 16, 1e20f); }, {}},
        {"value just above 1",
         [](std::vector<uint8_t>& b) { putFloat(b, 16 + 3 * 28, std::nextafter(1.0f, 2.0f)); },
         {}},
        {"value just below 0",
         [](std::vector<uint8_t>& b) { putFloat(b, 16 + 5 * 28, -std::numeric_limits<float>::denorm_min()); },
         {}},
        {"unterminated name", [](std::vector<uint8_t>& b) { std::memset(b.data() + 20 + 28, 'a', 24); }, {}},
        {"read error", [](std::vector<uint8_t>&) {}, StreamLimits{10, 3}},
        {"read error at once", [](std::vector<uint8_t>&) {}, StreamLimits{UINT64_MAX, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(plugin->load(bytes, c.limits));
        std::vector<uint8_t> after;
        ASSERT_TRUE(plugin->save(&after));
        EXPECT_EQ(after, before);
        EXPECT_EQ(plugin->value(), static_cast<double>(0.6f));
    }
    EXPECT_TRUE(host.rescans.empty());
    // The good bytes still load.
    EXPECT_TRUE(plugin->load(good));
    EXPECT_EQ(plugin->value(), 0.25);
}

TEST_F(ClapState, WriteErrorsFailTheSave) {
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(plugin->save(&bytes, StreamLimits{16, 2}));
    bytes.clear();
    EXPECT_FALSE(plugin->save(&bytes, StreamLimits{0, -1}));  // a stream that takes nothing
}

TEST_F(ClapState, WhileProcessingLoadsBetweenBlocks) {
    ASSERT_TRUE(plugin->start(256));
    std::vector<uint8_t> state = freshState();
    putU32(state, 12, 3);
    ASSERT_TRUE(plugin->load(state));
    EXPECT_EQ(plugin->value(), 1.0);
    StereoSignal in(256);
    StereoBuffer out(256);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256, InputEvents(), nullptr), CLAP_PROCESS_CONTINUE);
    // Full width: out L = L + 0.75 (L - R).
    const float w = 1.5f;
    const float m = static_cast<float>((static_cast<double>(in.left[20]) + in.right[20]) / 2.0);
    EXPECT_EQ(out.left[20], in.left[20] + (in.left[20] - m) * w);
}

// States loaded again and again while the audio thread plays: every frame
// of every block has the value before a load or the value after, never that
// of another program on the way. The two states end on different programs,
// and every other program holds a value of its own.
TEST_F(ClapState, AudioThreadHearsOnlyTheValueBeforeOrAfterALoad) {
    const float values[2][8] = {{0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.75f},
                                {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}};
    const uint32_t current[2] = {1, 6};
    std::vector<uint8_t> states[2] = {freshState(), freshState()};
    float heard[2];  // the current programs' values
    for (int v = 0; v < 2; ++v) {
        for (size_t k = 0; k < 8; ++k) putFloat(states[v], 16 + 28 * k, values[v][k]);
        putU32(states[v], 12, current[v]);
        heard[v] = values[v][current[v]];
    }
    ASSERT_TRUE(plugin->load(states[0]));
    ASSERT_TRUE(plugin->activate(48000, 1, 64));

    constexpr uint32_t kFrames = 64;
    std::vector<float> wantL[2], wantR[2];
    StereoSignal in(kFrames);
    for (int v = 0; v < 2; ++v) {
        wantL[v].resize(kFrames);
        wantR[v].resize(kFrames);
        reference::widenBlock(in.left.data(), in.right.data(), heard[v], wantL[v].data(), wantR[v].data(), kFrames);
    }
    std::atomic<bool> loading{true};
    std::atomic<long> blocks{0};
    std::atomic<bool> failed{false};
    std::string fault;  // the audio thread's, read once it has ended
    std::thread audio([&] {
        if (!plugin->startProcessing()) {
            fault = "start_processing refused";
            return;
        }
        StereoBuffer out(kFrames);
        const InputEvents none;
        while (fault.empty() && (loading.load() || blocks.load() < 1000)) {
            if (plugin->process(in.channels, out.channels, kFrames, none, nullptr) != CLAP_PROCESS_CONTINUE)
                fault = "process failed";
            for (uint32_t i = 0; i < kFrames && fault.empty(); ++i) {
                bool matched = false;
                for (int v = 0; v < 2 && !matched; ++v)
                    matched = reference::sameSample(out.left[i], wantL[v][i]) &&
                              reference::sameSample(out.right[i], wantR[v][i]);
                if (!matched) fault = "block " + std::to_string(blocks.load()) + " frame " + std::to_string(i);
            }
            ++blocks;
        }
        failed = !fault.empty();
        plugin->stopProcessing();
    });
    // However the scheduler treats the audio thread, loads go on until it
    // has played a good many blocks beside them.
    long loads = 0;
    bool loaded = true;
    for (; loaded && !failed.load() && (loads < 2000 || blocks.load() < 1000); ++loads)
        loaded = plugin->load(states[loads % 2]);
    loading = false;
    audio.join();
    EXPECT_TRUE(loaded) << "load " << loads - 1 << " refused";
    EXPECT_EQ(fault, "");
    EXPECT_EQ(plugin->value(), static_cast<double>(heard[(loads - 1) % 2]));
}

}  // namespace
