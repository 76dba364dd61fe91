// What a host's audio thread calls must never allocate or take a lock:
// either can block behind another thread and make the audio drop out.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/platform/parent_headless.h"
#include "tests/support/realtime_guard.h"
#include "tests/support/test_plugin.h"

namespace {

// Through a volatile pointer, so the compiler cannot drop the calls.
void* (*volatile allocate)(size_t) = std::malloc;
void (*volatile release)(void*) = std::free;

class Realtime : public ::testing::Test {
protected:
    void SetUp() override { realtime::reset(); }
};

TEST_F(Realtime, TheGuardSeesAllocationsAndLocks) {
    std::mutex mutex;
    {
        realtime::GuardedSection section;
        release(allocate(16));
    }
    EXPECT_EQ(realtime::violations(), 2);
    EXPECT_STREQ(realtime::firstViolation(), "malloc");
    realtime::reset();
    {
        realtime::GuardedSection section;
        mutex.lock();
        mutex.unlock();
    }
    EXPECT_EQ(realtime::violations(), 1);
    EXPECT_STREQ(realtime::firstViolation(), "pthread_mutex_lock");
    realtime::reset();
    release(allocate(16));
    EXPECT_EQ(realtime::violations(), 0) << "counted outside a guarded section";

    // The plug-in's own runtime allocates through the same malloc: creating
    // an effect is seen.
    PluginHost host;
    {
        realtime::GuardedSection section;
        auto plugin = createPlugin(host);
    }
    EXPECT_GT(realtime::violations(), 0) << "the plug-in's allocations do not reach the guard";
}

// Everything a host's audio thread does: blocks of every kind of size in
// both precisions, in place and not, automation writes and reads, and
// program changes from MIDI, right from the first call after creation.
TEST_F(Realtime, AudioThreadCallsNeverAllocateOrLock) {
    PluginHost host;
    auto plugin = createPlugin(host);
    ASSERT_TRUE(plugin);
    constexpr size_t kLongest = 4096;
    std::vector<float> l(kLongest, 0.5f), r(kLongest, -0.25f), outL(kLongest), outR(kLongest);
    std::vector<double> dl(kLongest, 0.5), dr(kLongest, -0.25), dOutL(kLongest), dOutR(kLongest);
    std::vector<VstInt32> sizes = {0, -1, std::numeric_limits<VstInt32>::min()};
    for (VstInt32 frames = 1; frames <= 4096; frames *= 2)
        for (VstInt32 delta : {-1, 0, 1})
            if (frames + delta >= 1 && frames + delta <= 4096) sizes.push_back(frames + delta);
    const float values[] = {0.0f, 0.25f, 1.0f, 1.5f, -1.0f, 1e30f};

    long calls = 0;
    std::thread audio([&] {
        realtime::GuardedSection section;
        float* in[2] = {l.data(), r.data()};
        float* out[2] = {outL.data(), outR.data()};
        double* din[2] = {dl.data(), dr.data()};
        double* dout[2] = {dOutL.data(), dOutR.data()};
        VstInt32 program = 0;
        for (VstInt32 frames : sizes) {
            for (float g : values) {
                plugin->process(in, out, frames);
                plugin->process(in, in, frames);
                plugin->processDouble(din, dout, frames);
                plugin->processDouble(din, din, frames);
                plugin->setParameter(0, g);
                plugin->setParameter(1, g);
                if (plugin->getParameter(0) != g) std::abort();
                plugin->dispatch(effSetProgram, 0, program);
                program = (program + 1) % 8;
                plugin->dispatch(effGetProgram);
                plugin->dispatch(effProcessEvents);
                calls += 10;
            }
        }
    });
    audio.join();
    EXPECT_EQ(realtime::violations(), 0) << "first: " << realtime::firstViolation();
    std::printf("%ld audio-thread calls, %zu block sizes\n", calls, sizes.size());
}

// Automation played on the audio thread while the editor's window is open:
// the editor only stores the values into its controls, and drawing waits for
// the user-interface thread's idle.
TEST_F(Realtime, ParameterChangesWithTheEditorOpenNeverAllocateOrLock) {
    const char* path = std::getenv("AMBIVELL_HEADLESS_PLUGIN");
    if (!path || !*path) GTEST_SKIP() << "AMBIVELL_HEADLESS_PLUGIN names no plug-in with the headless platform";
    std::string error;
    auto library = PluginLibrary::open(path, &error);
    ASSERT_TRUE(library) << error;
    PluginHost host;
    auto plugin = PluginInstance::create(*library, host, &error);
    ASSERT_TRUE(plugin) << error;
    AmbivellHeadlessParent parent{};
    parent.magic = AMBIVELL_HEADLESS_MAGIC;
    ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, &parent), 1);
    plugin->dispatch(effEditIdle);

    std::vector<float> l(512, 0.5f), r(512, -0.25f), outL(512), outR(512);
    for (int round = 0; round < 20; ++round) {
        std::thread audio([&] {
            realtime::GuardedSection section;
            float* in[2] = {l.data(), r.data()};
            float* out[2] = {outL.data(), outR.data()};
            for (int block = 0; block < 50; ++block) {
                plugin->setParameter(0, static_cast<float>((round + block) % 11) / 10.0f);
                plugin->process(in, out, 512);
                if (block % 10 == 0) plugin->dispatch(effSetProgram, 0, block % 8);
            }
        });
        audio.join();
        plugin->dispatch(effEditIdle);  // the user-interface thread draws
    }
    EXPECT_EQ(realtime::violations(), 0) << "first: " << realtime::firstViolation();
    EXPECT_GT(parent.presentCount, 1) << "the editor never drew the changes";
    plugin->dispatch(effEditClose);
}

}  // namespace
