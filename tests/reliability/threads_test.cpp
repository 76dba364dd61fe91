// Hosts process on an audio thread while automation, a control surface and
// the user's own window change the parameter on others. Every frame must
// still come out as the widening at one of the values that were set, the
// double path must use one value for a whole block, and ThreadSanitizer
// must find nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

namespace {

// The values the changing threads choose from; every program ends up
// holding one of them, so whatever the audio thread reads is among them.
const float kValues[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f};
constexpr size_t kValueCount = sizeof kValues / sizeof kValues[0];
constexpr VstInt32 kFrames = 256;

struct Signal {
    std::vector<float> left, right;
    // Expected outputs for each value in kValues.
    std::vector<std::vector<float>> outL, outR;

    Signal() : left(kFrames), right(kFrames), outL(kValueCount), outR(kValueCount) {
        std::mt19937 random(8);
        std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
        for (VstInt32 i = 0; i < kFrames; ++i) {
            left[static_cast<size_t>(i)] = uniform(random);
            right[static_cast<size_t>(i)] = uniform(random);
        }
        for (size_t v = 0; v < kValueCount; ++v) {
            outL[v].resize(kFrames);
            outR[v].resize(kFrames);
            reference::widenBlock(left.data(), right.data(), kValues[v], outL[v].data(), outR[v].data(), kFrames);
        }
    }

    // True if frame i is the widening at one of the values.
    bool frameIsValid(size_t i, float l, float r) const {
        for (size_t v = 0; v < kValueCount; ++v)
            if (reference::sameSample(l, outL[v][i]) && reference::sameSample(r, outR[v][i])) return true;
        return false;
    }
};

bool isOneOfTheValues(float g) {
    for (float v : kValues)
        if (reference::sameSample(g, v)) return true;
    return false;
}

// The audio thread: alternates single and double blocks, in place and not,
// and checks every frame. Returns a description of the first fault.
std::string runAudio(const PluginInstance& plugin, const Signal& signal, int blocks) {
    std::vector<float> outL(kFrames), outR(kFrames), ioL, ioR;
    std::vector<double> dl(kFrames, 1.0), dr(kFrames, -0.5), dOutL(kFrames), dOutR(kFrames);
    for (int block = 0; block < blocks; ++block) {
        if (block % 3 == 2) {
            double* in[2] = {dl.data(), dr.data()};
            double* out[2] = {dOutL.data(), dOutR.data()};
            plugin.processDouble(in, out, kFrames);
            const double g = dOutL[0];
            if (!isOneOfTheValues(static_cast<float>(g))) return "double block with value " + std::to_string(g);
            for (size_t i = 0; i < kFrames; ++i)
                if (dOutL[i] != g || dOutR[i] != -0.5 * g) return "double block mixes values";
            continue;
        }
        float* inputs[2];
        float* outputs[2];
        ioL = signal.left;
        ioR = signal.right;
        inputs[0] = ioL.data();
        inputs[1] = ioR.data();
        if (block % 3 == 0) {
            outputs[0] = outL.data();
            outputs[1] = outR.data();
        } else {
            outputs[0] = ioL.data();
            outputs[1] = ioR.data();
        }
        plugin.process(inputs, outputs, kFrames);
        for (size_t i = 0; i < kFrames; ++i)
            if (!signal.frameIsValid(i, outputs[0][i], outputs[1][i]))
                return "block " + std::to_string(block) + " frame " + std::to_string(i) + " matches no value";
    }
    return "";
}

TEST(Threads, ParameterChangesFromThreeThreadsWhileAudioRuns) {
    PluginHost host;
    auto plugin = createPlugin(host);
    const Signal signal;
    std::atomic<bool> audioDone{false};
    std::atomic<int> badReads{0};
    std::atomic<long> changes{0};

    auto changer = [&](unsigned seed, bool programsToo) {
        std::mt19937 random(seed);
        char text[64];
        while (!audioDone.load()) {
            const float v = kValues[random() % kValueCount];
            switch (random() % (programsToo ? 4 : 2)) {
                case 0: plugin->setParameter(0, v); break;  // automation
                case 1:
                    if (!isOneOfTheValues(plugin->getParameter(0))) badReads.fetch_add(1);
                    break;
                case 2: plugin->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(random() % 8)); break;
                default: plugin->dispatch(effGetParamDisplay, 0, 0, text); break;  // the host's own display
            }
            changes.fetch_add(1, std::memory_order_relaxed);
        }
    };
    // Values set before the threads start are in the set too.
    for (VstInt32 p = 0; p < 8; ++p) {
        plugin->dispatch(effSetProgram, 0, p);
        plugin->setParameter(0, kValues[static_cast<size_t>(p) % kValueCount]);
    }

    // Audio runs until the changing threads have been busy alongside it for
    // a good while, however the scheduler treats them.
    std::string audioFault;
    int blocks = 0;
    std::thread audio([&] {
        while (audioFault.empty() && (blocks < 3000 || changes.load() < 100000)) {
            audioFault = runAudio(*plugin, signal, 30);
            blocks += 30;
        }
        audioDone.store(true);
    });
    std::thread a(changer, 1u, false), b(changer, 2u, false), c(changer, 3u, true);
    audio.join();
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(audioFault, "");
    EXPECT_EQ(badReads.load(), 0);
    std::printf("%d blocks processed during %ld parameter requests\n", blocks, changes.load());
}

// Instances share nothing: several processing at once on their own threads
// each give their own exact results.
TEST(Threads, InstancesProcessAtTheSameTimeOnTheirOwnThreads) {
    PluginHost host;
    const Signal signal;
    constexpr int kInstances = 4;
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int i = 0; i < kInstances; ++i) {
        plugins.push_back(createPlugin(host));
        ASSERT_TRUE(plugins.back());
        plugins.back()->setParameter(0, kValues[static_cast<size_t>(i)]);
    }
    std::vector<std::string> faults(kInstances);
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i) {
        threads.emplace_back([&, i] {
            const size_t v = static_cast<size_t>(i);
            std::vector<float> outL(kFrames), outR(kFrames), inL = signal.left, inR = signal.right;
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            for (int block = 0; block < 2000 && faults[v].empty(); ++block) {
                plugins[v]->process(in, out, kFrames);
                if (reference::firstDifference(outL.data(), signal.outL[v].data(), kFrames) != kFrames ||
                    reference::firstDifference(outR.data(), signal.outR[v].data(), kFrames) != kFrames)
                    faults[v] = "instance " + std::to_string(i) + " block " + std::to_string(block);
                // Each instance's own automation, on its own thread.
                plugins[v]->setParameter(0, kValues[v]);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

}  // namespace
