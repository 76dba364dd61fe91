// Audio through Ambivell.vst3: the same bits as the VST 2.4 library's
// processReplacing at the same value, queue points taking effect at their
// frame (checked against the library run frame by frame), bypass, program
// changes in the audio stream, flushes, and the flags of the outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/vst2/plugin_instance.h"
#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

// A change of the VST 2.4 reference before a frame: a gain, or bypass.
struct Change {
    int32_t frame;
    float gain;       // < 0: unchanged
    int bypass = -1;  // -1: unchanged
};

// Runs the VST 3 plugin and the VST 2.4 library side by side, so that each test can give both the
// same input and gain and compare the output bit for bit. The gain lives inside the two plugins
// and lasts from one call to the next.
class Vst3Audio : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->start(4096));
        vst = createPlugin(vstHost);
        ASSERT_TRUE(vst);
    }

    // The VST 2.4 library frame by frame, its value changed before each
    // frame a change names; bypassed frames are the input.
    void reference(const StereoSignal& in, StereoBuffer& out, const std::vector<Change>& changes, size_t frames) {
        // changes must be sorted by frame, as next only moves forward. Changes of one frame are
        // applied in order, so the last holds. Those at or past the end are applied after the
        // loop: a change at 128 in a block of 128 alters no sample here but still sets the
        // library's value.
        size_t next = 0;
        for (size_t i = 0; i < frames; ++i) {
            while (next < changes.size() && static_cast<size_t>(changes[next].frame) <= i) apply(changes[next++]);
            // Leaving the library out for these frames loses nothing, since an output frame
            // depends only on its own two inputs and the gain.
            if (bypassed) {
                out.left[i] = in.left[i];
                out.right[i] = in.right[i];
                continue;
            }
            // A block of one frame: each channel pointer is the address of a single sample. The
            // casts are there because process takes its inputs as plain float pointers.
            float* inFrame[2] = {const_cast<float*>(&in.left[i]), const_cast<float*>(&in.right[i])};
            float* outFrame[2] = {&out.left[i], &out.right[i]};
            vst->process(inFrame, outFrame, 1);
        }
        while (next < changes.size()) apply(changes[next++]);
    }
    void apply(const Change& c) {
        // A negative field leaves its side alone: {90, -1, 0} ends bypass and keeps the gain,
        // while {200, 1.0f} sets the gain and keeps bypass.
        if (c.gain >= 0) vst->setParameter(0, c.gain);
        if (c.bypass >= 0) bypassed = c.bypass == 1;
    }

    static void expectSame(const StereoBuffer& actual, const StereoBuffer& expected, size_t frames) {
        // firstDifference gives frames when all samples agree; otherwise the failure message shows
        // the index of the first one that differs.
        EXPECT_EQ(reference::firstDifference(actual.left.data(), expected.left.data(), frames), frames);
        EXPECT_EQ(reference::firstDifference(actual.right.data(), expected.right.data(), frames), frames);
    }

    // Each host object is declared before the instance made with it. Members are destroyed in
    // reverse order, so the instance goes first and never outlives its host.
    HostContext context;
    std::unique_ptr<Vst3Instance> plugin;
    PluginHost vstHost;
    std::unique_ptr<PluginInstance> vst;
    bool bypassed = false;
};

TEST_F(Vst3Audio, SameBitsAsTheVstLibrary) {
    const size_t frames = 4096;
    StereoSignal in(frames);
    ParameterChanges none;
    for (float g : {0.0f, 0.25f, 0.6f, 1.0f}) {
        SCOPED_TRACE(g);
        ParameterChanges set;
        set.add(kGainId, 0, g);
        vst->setParameter(0, g);
        for (int32_t block : {1, 7, 64, 4096}) {
            SCOPED_TRACE(block);
            StereoBuffer out(frames), expected(frames);
            // The library takes the whole signal in one call while the plugin gets it in pieces,
            // so the block size must leave no trace in the bits.
            vst->process(in.channels, expected.channels, static_cast<VstInt32>(frames));
            for (size_t at = 0; at < frames; at += static_cast<size_t>(block)) {
                // The last block may be shorter: 4096 frames in blocks of 7 make 585 full blocks
                // and one of a single frame.
                const auto n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), frames - at));
                float* i[2] = {in.channels[0] + at, in.channels[1] + at};
                float* o[2] = {out.channels[0] + at, out.channels[1] + at};
                // Only the first block carries the gain point. The later ones get an empty list
                // and must go on with the value already set.
                ASSERT_EQ(plugin->process(i, o, n, at == 0 ? &set : &none), kResultOk);
            }
            expectSame(out, expected, frames);
        }
    }

    // In place: the host's input buffers are the output buffers.
    StereoSignal inPlace(frames);
    StereoBuffer expected(frames);
    // The expected output has to be made first, because the plugin then overwrites the input. Both
    // sides still hold the gain 1.0 from the end of the loop.
    vst->process(inPlace.channels, expected.channels, static_cast<VstInt32>(frames));
    ASSERT_EQ(plugin->process(inPlace.channels, inPlace.channels, static_cast<int32_t>(frames)), kResultOk);
    StereoBuffer result(frames);
    result.left = inPlace.left;
    result.right = inPlace.right;
    expectSame(result, expected, frames);
}

// The controller's value is the audio's value: one object.
TEST_F(Vst3Audio, ControllerValuesReachTheAudio) {
    StereoSignal in(256);
    StereoBuffer out(256), expected(256);
    ASSERT_EQ(plugin->setNormalized(kGainId, 0.9), kResultOk);
    // The host gives a double and the library takes a float; equal bits need the plugin to narrow
    // 0.9 to this same float.
    vst->setParameter(0, 0.9f);
    vst->process(in.channels, expected.channels, 256);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256), kResultOk);
    expectSame(out, expected, 256);

    // 1/3 picks the program at index 1, whose gain is 0.5. The gain parameter itself is not
    // touched, so this shows that choosing a program moves it.
    ASSERT_EQ(plugin->setNormalized(kProgramId, 1.0 / 3), kResultOk);
    vst->setParameter(0, 0.5f);
    vst->process(in.channels, expected.channels, 256);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256), kResultOk);
    expectSame(out, expected, 256);
}

// Each case gives queues to the plugin and, by hand, the changes they should amount to for the
// reference. The samples show when a point takes effect; gainAfter shows what is left after the
// block, which also covers points too late to reach any sample.
TEST_F(Vst3Audio, QueuePointsTakeEffectAtTheirFrame) {
    struct Case {
        const char* name;
        int32_t frames;
        std::vector<Points> queues;
        std::vector<Change> reference;
        double gainAfter;
    };
    std::vector<std::pair<int32_t, double>> everyFrame;
    std::vector<Change> everyFrameReference;
    for (int32_t i = 0; i < 64; ++i) {
        // Runs from 0 at frame 0 to exactly 1 at frame 63, so every frame has a gain of its own.
        everyFrame.emplace_back(i, i / 63.0);
        everyFrameReference.push_back({i, static_cast<float>(i / 63.0)});
    }
    // In the case across two queues, 20 is held at 60 and 500 at 128, so the bypass point at 90
    // falls between the gain's second and third points. A point held at 128 in a block of 128
    // alters no sample but stays as the final gain. The lone unknown parameter leaves the 0.25 of
    // the reset.
    const Case cases[] = {
        {"one in the middle", 512, {{kGainId, {{200, 1.0}}}}, {{200, 1.0f}}, 1.0},
        {"first and last frame", 512, {{kGainId, {{0, 0.75}, {511, 0.0}}}}, {{0, 0.75f}, {511, 0.0f}}, 0.0},
        {"several", 300, {{kGainId, {{10, 0.2}, {100, 0.9}, {250, 0.4}}}}, {{10, 0.2f}, {100, 0.9f}, {250, 0.4f}}, 0.4},
        {"two at one frame, the last holds", 256, {{kGainId, {{100, 0.2}, {100, 0.9}}}}, {{100, 0.9f}}, 0.9},
        {"every frame", 64, {{kGainId, everyFrame}}, everyFrameReference, 1.0},
        {"above the range held to 1", 128, {{kGainId, {{32, 1.7}}}}, {{32, 1.0f}}, 1.0},
        {"below the range held to 0", 128, {{kGainId, {{32, -0.5}}}}, {{32, 0.0f}}, 0.0},
        {"NaN ignored", 128, {{kGainId, {{16, 0.5}, {64, std::nan("")}}}}, {{16, 0.5f}}, 0.5},
        {"unknown parameter ignored", 128, {{77, {{10, 1.0}}}, {kGainId, {{40, 0.1}}}}, {{40, 0.1f}}, 0.1},
        {"a lone queue of an unknown parameter ignored", 128, {{77, {{10, 1.0}}}}, {}, 0.25},
        {"offsets outside the block held into it",
         128,
         {{kGainId, {{-5, 0.5}, {64, 0.9}, {1000, 0.3}}}},
         {{0, 0.5f}, {64, 0.9f}, {128, 0.3f}},
         0.3},
        {"an offset going back held at the one before",
         128,
         {{kGainId, {{60, 0.8}, {20, 0.1}}}},
         {{60, 0.8f}, {60, 0.1f}},
         0.1},
        {"the same across two queues",
         128,
         {{kBypassId, {{90, 0.0}}}, {kGainId, {{60, 0.8}, {20, 0.1}, {500, 0.7}}}},
         {{60, 0.8f}, {60, 0.1f}, {90, -1, 0}, {128, 0.7f}},
         0.7},
        {"bypass from its frame on",
         400,
         {{kBypassId, {{100, 1.0}, {300, 0.0}}}, {kGainId, {{200, 1.0}}}},
         {{100, -1, 1}, {200, 1.0f}, {300, -1, 0}},
         1.0},
        {"program from its frame on", 256, {{kProgramId, {{50, 1.0 / 3}}}}, {{50, 0.5f}}, 0.5},
        {"program then gain", 256, {{kProgramId, {{50, 1.0}}}, {kGainId, {{60, 0.3}}}}, {{50, 1.0f}, {60, 0.3f}}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case from the same start: gain 0.25, not bypassed.
        ParameterChanges reset;
        // Gain and bypass outlast a block, so without this a case would begin with what the one
        // before it left. The library's gain and the bypassed flag are the reference's half of the
        // same state and must be reset with it.
        fill(reset, {{kGainId, {{0, 0.25}}}, {kBypassId, {{0, 0.0}}}});
        ASSERT_EQ(plugin->flush(&reset), kResultOk);
        vst->setParameter(0, 0.25f);
        bypassed = false;

        ParameterChanges changes;
        fill(changes, c.queues);
        const auto frames = static_cast<size_t>(c.frames);
        StereoSignal in(frames, 7);
        StereoBuffer out(frames), expected(frames);
        reference(in, expected, c.reference, frames);
        ASSERT_EQ(plugin->process(in.channels, out.channels, c.frames, &changes), kResultOk);
        expectSame(out, expected, frames);
        // The tolerance allows for the gain being held as a float: 0.9f is about 2.4e-8 away from
        // the double 0.9.
        EXPECT_NEAR(plugin->normalized(kGainId), c.gainAfter, 1e-7) << "the last value holds";
    }
}

// And against the arithmetic written out: 0.25 up to frame 10, then 1.
TEST_F(Vst3Audio, QueuePointAgainstTheWideningItself) {
    ParameterChanges step;
    fill(step, {{kGainId, {{0, 0.25}, {10, 1.0}}}});
    StereoSignal in(32, 3);
    StereoBuffer out(32), expected(32);
    // The expected samples come from the formula and not from the library, so an error common to
    // both plugins would show here.
    for (size_t i = 0; i < 32; ++i)
        reference::widen(in.left[i], in.right[i], i < 10 ? 0.25f : 1.0f, expected.left[i], expected.right[i]);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 32, &step), kResultOk);
    expectSame(out, expected, 32);
}

// A program chosen in the stream reports its new gain to the host at the
// same frame; plain gain changes are the host's own and are not echoed.
TEST_F(Vst3Audio, ProgramChangesAreReportedAsGainPoints) {
    StereoSignal in(256);
    StereoBuffer out(256);
    ParameterChanges changes, reported;
    fill(changes, {{kProgramId, {{50, 1.0}}}});
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256, &changes, &reported), kResultOk);
    const auto gain = reported.pointsOf(kGainId);
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].first, 50);
    // The value reported is the gain of the chosen program, not the program's own value; for the
    // last program both happen to be 1.
    EXPECT_EQ(gain[0].second, 1.0);

    // Empties the list so that the gain point of the block before cannot be taken for an echo of
    // this one.
    reported.clear();
    fill(changes, {{kGainId, {{10, 0.4}}}});
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256, &changes, &reported), kResultOk);
    EXPECT_TRUE(reported.pointsOf(kGainId).empty());

    // A host without an output list still gets the program.
    fill(changes, {{kProgramId, {{0, 0.0}}}});
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256, &changes, nullptr), kResultOk);
    // 0.25 has an exact float, so no tolerance is needed, unlike for 0.3 or 0.7.
    EXPECT_EQ(plugin->normalized(kGainId), 0.25);
}

// A block of no frames without buffers applies the changes and nothing else;
// so does one with buffers.
TEST_F(Vst3Audio, FlushesApplyChangesOnly) {
    ParameterChanges changes;
    fill(changes, {{kGainId, {{0, 0.3}}}});
    ASSERT_EQ(plugin->flush(&changes), kResultOk);
    EXPECT_NEAR(plugin->normalized(kGainId), 0.3, 1e-7);
    // A flush without any change list must succeed as well.
    ASSERT_EQ(plugin->flush(nullptr), kResultOk);

    StereoSignal in(8);
    StereoBuffer out(8);
    // A value the test can recognise: if the plugin wrote even one frame, the first sample would
    // no longer be 5.
    out.left.assign(8, 5.0f);
    fill(changes, {{kGainId, {{0, 0.7}}}});
    ASSERT_EQ(plugin->process(in.channels, out.channels, 0, &changes), kResultOk);
    EXPECT_NEAR(plugin->normalized(kGainId), 0.7, 1e-7);
    EXPECT_EQ(out.left[0], 5.0f) << "no frame written";
}

TEST_F(Vst3Audio, BlocksLongerThanTheSetupAreProcessedWhole) {
    Vst3Instance& p = *plugin;
    // VST 3 allows a new setup only while the component is inactive, so processing stops first,
    // then the component is deactivated; afterwards the two are started again in the opposite
    // order. Each && stops at the first step that fails.
    ASSERT_TRUE(p.startProcessing(false) && p.activate(false));
    ASSERT_TRUE(p.setup(64));
    ASSERT_TRUE(p.activate() && p.startProcessing());
    StereoSignal in(4096);
    StereoBuffer out(4096), expected(4096);
    // No gain is set on either side, so the comparison also relies on both plugins starting with
    // the same one.
    vst->process(in.channels, expected.channels, 4096);
    ASSERT_EQ(p.process(in.channels, out.channels, 4096), kResultOk);
    expectSame(out, expected, 4096);
}

// Fills ProcessData by hand and calls the processor directly, because the test has to set and read
// the silence flags of the buses. Each bit stands for one channel: 1 is the left, 2 the right, 3
// both.
TEST_F(Vst3Audio, SilenceFlagsPassedOn) {
    StereoSignal in(16);
    StereoBuffer out(16);
    AudioBusBuffers input{}, output{};
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = in.channels;
    output.channelBuffers32 = out.channels;
    // Starts with both bits set, so the 0 expected below proves that the plugin clears flags left
    // over from before.
    output.silenceFlags = 3;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 16;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    IAudioProcessor* p = plugin->processor();
    ASSERT_EQ(p->vtbl->process(p, &data), kResultOk);
    EXPECT_EQ(output.silenceFlags, 0u);

    // Silence in gives silence out, and says so; one silent channel is not
    // enough, as each output mixes both inputs.
    std::fill(in.left.begin(), in.left.end(), 0.0f);
    std::fill(in.right.begin(), in.right.end(), 0.0f);
    // Both channels are zero for every value, so the output is silent each time; only the input's
    // flags decide what the plugin reports.
    for (uint64_t flags : {1u, 2u, 3u}) {
        SCOPED_TRACE(flags);
        input.silenceFlags = flags;
        output.silenceFlags = 0;
        ASSERT_EQ(p->vtbl->process(p, &data), kResultOk);
        EXPECT_EQ(output.silenceFlags, flags == 3 ? 3u : 0u);
        for (size_t i = 0; i < 16; ++i) EXPECT_EQ(out.left[i] + out.right[i], 0.0f);
    }
}

}  // namespace
