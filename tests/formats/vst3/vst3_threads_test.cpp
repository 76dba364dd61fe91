// The audio thread processing with queue points while the user-interface
// thread sets values and programs, reads texts, saves and loads state, as
// hosts (and host test tools on purpose) do at once; run under
// ThreadSanitizer in the tsan build.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

TEST(Vst3Threads, UserInterfaceWorkBesideTheAudioThread) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->setup(256));
    ASSERT_TRUE(plugin->activate());
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        ASSERT_TRUE(plugin->startProcessing());
        StereoSignal in(256);
        StereoBuffer out(256);
        ParameterChanges changes, reported;
        fill(changes, {{kGainId, {{17, 0.3}, {200, 0.9}}}, {kProgramId, {{100, 1.0}}}});
        while (!stop.load() || blocks.load() < 200) {
            EXPECT_EQ(plugin->process(in.channels, out.channels, 256, &changes, &reported), vst3::kResultOk);
            reported.clear();
            ++blocks;
        }
        plugin->startProcessing(false);
    });
    std::vector<uint8_t> saved;
    for (int round = 0; round < 200; ++round) {
        const double v = plugin->normalized(kGainId);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
        plugin->valueText(kGainId, v);
        plugin->setNormalized(kGainId, round / 200.0);
        plugin->setNormalized(kProgramId, (round % 4) / 3.0);
        plugin->setNormalized(kBypassId, round % 2);
        saved.clear();
        ASSERT_TRUE(plugin->saveState(&saved));
        ASSERT_EQ(plugin->loadState(saved), vst3::kResultOk);
        ASSERT_EQ(plugin->loadComponentStateIntoController(saved), vst3::kResultOk);
    }
    stop = true;
    audio.join();
}

}  // namespace
