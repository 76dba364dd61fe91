// The audio thread processing with value events while the main thread reads
// the parameter, formats texts, saves and loads state and loads presets, as
// hosts do at once (run under ThreadSanitizer in the tsan build).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/formats/clap/clap_fixture.h"

namespace {

TEST(ClapThreads, MainThreadWorkBesideTheAudioThread) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->activate(48000, 1, 256));
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        ASSERT_TRUE(plugin->startProcessing());
        StereoSignal in(256);
        StereoBuffer out(256);
        InputEvents events;
        events.addValue(17, 0, 0.3);
        events.addValue(200, 0, 0.9);
        while (!stop.load() || blocks.load() < 200) {
            EXPECT_EQ(plugin->process(in.channels, out.channels, 256, events, nullptr), CLAP_PROCESS_CONTINUE);
            ++blocks;
        }
        plugin->stopProcessing();
    });
    const auto* presets = plugin->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
    std::vector<uint8_t> saved;
    for (int round = 0; round < 200; ++round) {
        const double v = plugin->value();
        EXPECT_TRUE(v == 0.25 || v == static_cast<double>(0.3f) || v == static_cast<double>(0.9f) || v == 0.5 ||
                    v == 0.75 || v == 1.0)
            << v;
        plugin->valueText(v);
        saved.clear();
        ASSERT_TRUE(plugin->save(&saved));
        ASSERT_TRUE(plugin->load(saved));
        const char key[2] = {static_cast<char>('0' + round % 4), 0};
        ASSERT_TRUE(presets->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key));
    }
    stop = true;
    audio.join();
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

}  // namespace
