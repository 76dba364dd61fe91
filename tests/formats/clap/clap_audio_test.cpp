// Audio through Ambivell.clap: the same bits as the VST 2.4 library's
// processReplacing on the same input, parameter events taking effect at
// their frame, and edits and values through flush.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/formats/clap/clap_fixture.h"
#include "host/vst2/plugin_instance.h"
#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

// gtest builds this fixture anew for each test, so both plug-ins start fresh and a value carries
// over only within one test body. The CLAP side gets its values as events and the VST side through
// setParameter; the outputs are then compared.
class ClapAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so the tests use plugin and
        // vst without null checks.
        plugin = createClapPlugin(host);
        ASSERT_TRUE(plugin);
        // 4096 covers the longest block any test here passes.
        ASSERT_TRUE(plugin->start(4096));
        vst = createPlugin(vstHost);
        ASSERT_TRUE(vst);
    }

    // The VST 2.4 library, frame by frame, the value changed before each
    // frame that an event names: the reference for sample accuracy.
    void vstPerFrame(const StereoSignal& in, StereoBuffer& out, const std::vector<std::pair<uint32_t, float>>& changes,
                     size_t frames) {
        // The index only moves forward, so changes must be sorted by frame. With 0.2, 0.9 and 0.4
        // all at frame 100, the inner loop sets all three before that frame is processed, which
        // therefore sounds at 0.4. Changes at or past the end are set after the loop, so the VST
        // side ends on the last value, as the CLAP side must.
        size_t next = 0;
        for (size_t i = 0; i < frames; ++i) {
            while (next < changes.size() && changes[next].first <= i) vst->setParameter(0, changes[next++].second);
            float* inFrame[2] = {const_cast<float*>(&in.left[i]), const_cast<float*>(&in.right[i])};
            float* outFrame[2] = {&out.left[i], &out.right[i]};
            vst->process(inFrame, outFrame, 1);
        }
        while (next < changes.size()) vst->setParameter(0, changes[next++].second);
    }

    // A result equal to frames means that no frame differs; on failure gtest prints the index that
    // came back instead.
    static void expectSame(const StereoBuffer& actual, const StereoBuffer& expected, size_t frames) {
        EXPECT_EQ(reference::firstDifference(actual.left.data(), expected.left.data(), frames), frames);
        EXPECT_EQ(reference::firstDifference(actual.right.data(), expected.right.data(), frames), frames);
    }

    // Members are destroyed in reverse order, so each host outlives the plug-in declared after it.
    ClapHost host;
    std::unique_ptr<ClapInstance> plugin;
    PluginHost vstHost;
    std::unique_ptr<PluginInstance> vst;
};

TEST_F(ClapAudio, SameBitsAsTheVstLibrary) {
    const size_t frames = 4096;
    StereoSignal in(frames);
    InputEvents none;
    for (float g : {0.0f, 0.25f, 0.6f, 1.0f}) {
        SCOPED_TRACE(g);
        InputEvents set;
        // Only the first block carries this event. The later ones get the empty list, so the value
        // must last from one process call to the next.
        set.addValue(0, 0, g);
        vst->setParameter(0, g);
        for (uint32_t block : {1u, 7u, 64u, 4096u}) {
            SCOPED_TRACE(block);
            StereoBuffer clap(frames), expected(frames);
            // The reference is rendered in one call whatever the block size, so the way the signal
            // is cut must not show in the output.
            vst->process(in.channels, expected.channels, static_cast<VstInt32>(frames));
            for (size_t at = 0; at < frames; at += block) {
                // The last block may be short: with blocks of 7, 585 calls cover 4095 frames and
                // one frame is left.
                const auto n = static_cast<uint32_t>(std::min<size_t>(block, frames - at));
                float* i[2] = {in.channels[0] + at, in.channels[1] + at};
                float* o[2] = {clap.channels[0] + at, clap.channels[1] + at};
                ASSERT_EQ(plugin->process(i, o, n, at == 0 ? set : none, nullptr), CLAP_PROCESS_CONTINUE);
            }
            expectSame(clap, expected, frames);
        }
    }

    // In place: the host's input buffers are the output buffers.
    StereoSignal inPlace(frames);
    StereoBuffer expected(frames);
    // The reference has to come first, because the next call overwrites inPlace. Both plug-ins
    // still hold 1.0 from the last round of the loop.
    vst->process(inPlace.channels, expected.channels, static_cast<VstInt32>(frames));
    ASSERT_EQ(plugin->process(inPlace.channels, inPlace.channels, frames, none, nullptr), CLAP_PROCESS_CONTINUE);
    StereoBuffer result(frames);
    result.left = inPlace.left;
    result.right = inPlace.right;
    expectSame(result, expected, frames);
}

TEST_F(ClapAudio, EventsTakeEffectAtTheirFrame) {
    struct Case {
        const char* name;
        uint32_t frames;
        std::vector<std::pair<uint32_t, float>> changes;
    };
    const Case cases[] = {
        {"one in the middle", 512, {{200, 1.0f}}},
        {"first and last frame", 512, {{0, 0.75f}, {511, 0.0f}}},
        {"several at one frame, the last holds", 256, {{100, 0.2f}, {100, 0.9f}, {100, 0.4f}}},
        {"every frame", 64, {}},
        {"beyond the block: from the end on", 128, {{64, 0.3f}, {1000, 0.8f}}},
        {"empty block", 0, {{0, 0.55f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint32_t, float>> changes = c.changes;
        // An empty list stands for one change on each frame: the 64 frames of that case run from
        // 0/63 to 63/63, that is from 0 to 1.
        if (changes.empty())
            for (uint32_t i = 0; i < c.frames; ++i) changes.emplace_back(i, static_cast<float>(i) / 63.0f);
        InputEvents events;
        for (const auto& change : changes) events.addValue(change.first, 0, change.second);
        // The extra frame keeps the arrays from being empty in the case with 0 frames.
        StereoSignal in(c.frames + 1, 7);
        StereoBuffer clap(c.frames + 1), expected(c.frames + 1);
        // Each case starts at the value the one before left in both plug-ins, so the frames ahead
        // of its first change test that carried value too.
        vstPerFrame(in, expected, changes, c.frames);
        ASSERT_EQ(plugin->process(in.channels, clap.channels, c.frames, events, nullptr), CLAP_PROCESS_CONTINUE);
        expectSame(clap, expected, c.frames);
        // The last change must hold even if its frame was never rendered: 0.8 at frame 1000 of a
        // 128-frame block, or 0.55 in the empty block.
        EXPECT_EQ(plugin->value(), static_cast<double>(changes.back().second));
    }
    // And against the arithmetic written out: 0.25 up to frame 10, then 1.
    InputEvents step;
    // Frame 0 needs its own event, since the last case left the plug-in at 0.55.
    step.addValue(0, 0, 0.25);
    step.addValue(10, 0, 1.0);
    StereoSignal in(32, 3);
    StereoBuffer out(32), expected(32);
    for (size_t i = 0; i < 32; ++i)
        reference::widen(in.left[i], in.right[i], i < 10 ? 0.25f : 1.0f, expected.left[i], expected.right[i]);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 32, step, nullptr), CLAP_PROCESS_CONTINUE);
    expectSame(out, expected, 32);
}

TEST_F(ClapAudio, ValuesOutsideTheRangeAreHeldToIt) {
    InputEvents events;
    events.addValue(0, 0, 1.7);
    plugin->flush(events, nullptr);
    EXPECT_EQ(plugin->value(), 1.0);
    InputEvents low;
    low.addValue(0, 0, -0.5);
    plugin->flush(low, nullptr);
    EXPECT_EQ(plugin->value(), 0.0);
}

TEST_F(ClapAudio, FlushAppliesValuesWhileNotProcessing) {
    plugin->stopProcessing();
    InputEvents events;
    events.addValue(0, 0, 0.3);
    events.addValue(5, 0, 0.6);
    OutputEvents out;
    plugin->flush(events, &out);
    // The later event wins. The expected value is the float 0.6 widened to double, which is not
    // the same number as the double 0.6.
    EXPECT_EQ(plugin->value(), static_cast<double>(0.6f));
    EXPECT_TRUE(out.events.empty());
    // Processing was stopped above, which has to happen before deactivation. The flush that
    // follows must work on an inactive plug-in as well.
    plugin->deactivate();
    InputEvents inactive;
    inactive.addValue(0, 0, 0.9);
    plugin->flush(inactive, nullptr);
    EXPECT_EQ(plugin->value(), static_cast<double>(0.9f));
}

TEST_F(ClapAudio, OutputsAreMarkedNotConstant) {
    StereoSignal in(16);
    StereoBuffer out(16);
    // Mask 3 sets the bits of both channels. The output starts with them set too, so the 0
    // expected below can only come from the plug-in clearing them.
    clap_audio_buffer input{in.channels, nullptr, 2, 0, 3};
    clap_audio_buffer output{out.channels, nullptr, 2, 0, 3};
    clap_process p{};
    p.frames_count = 16;
    p.audio_inputs = &input;
    p.audio_outputs = &output;
    p.audio_inputs_count = p.audio_outputs_count = 1;
    // Calls the plug-in's own process function directly, because the test has to preset and read
    // the mask in the buffer struct.
    ASSERT_EQ(plugin->plugin()->process(plugin->plugin(), &p), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(output.constant_mask, 0u);
}

}  // namespace
