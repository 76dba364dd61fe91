// Hosts create and destroy effects by the thousand (plug-in scanners, project
// loads, undo of a whole track) and load and unload the library itself: no
// run of that may leak, crash, or let one instance see another's state.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/lifecycle_cycles.h"
#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#elif defined(__GLIBC__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#define AMBIVELL_HEAP_STATISTICS 1
#endif

namespace {

std::unique_ptr<PluginLibrary> openLibrary() {
    std::string error;
    auto library = PluginLibrary::open(pluginPath(), &error);
    EXPECT_TRUE(library) << error;
    return library;
}

std::unique_ptr<PluginInstance> create(const PluginLibrary& library, PluginHost& host) {
    std::string error;
    auto instance = PluginInstance::create(library, host, &error);
    EXPECT_TRUE(instance) << error;
    return instance;
}

// What a fresh effect must look like, whatever earlier instances did.
::testing::AssertionResult isFresh(const PluginInstance& plugin) {
    const AEffect* e = plugin.effect();
    if (e->numPrograms != 8 || e->numParams != 1 || e->numInputs != 2 || e->numOutputs != 2)
        return ::testing::AssertionFailure() << "wrong layout in the record";
    if (plugin.dispatch(effGetProgram) != 0) return ::testing::AssertionFailure() << "program is not 0";
    if (plugin.getParameter(0) != 0.25f)
        return ::testing::AssertionFailure() << "parameter reads " << plugin.getParameter(0);
    if (plugin.text(effGetProgramName, 0, kVstMaxProgNameLen) != "Es-tereo")
        return ::testing::AssertionFailure() << "program 0 is named " << plugin.text(effGetProgramName);
    return ::testing::AssertionSuccess();
}

// One session the way hosts run it, varied by the cycle number: some hosts
// never resume, some close without suspending, some change programs and
// names first. Leaves the instance changed, so the next one must be fresh
// on its own.
::testing::AssertionResult runSession(const PluginInstance& plugin, int cycle) {
    plugin.dispatch(effOpen);
    const float rates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f};
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, rates[cycle % 4]);
    plugin.dispatch(effSetBlockSize, 0, 64 << (cycle % 4));
    if (cycle % 5 != 4) plugin.dispatch(effMainsChanged, 0, 1);
    if (cycle % 3 == 0) {
        char name[kVstMaxProgNameLen] = "Cycle";
        plugin.dispatch(effSetProgram, 0, cycle % 8);
        plugin.dispatch(effSetProgramName, 0, 0, name);
    }
    const float g = static_cast<float>(cycle % 11) / 10.0f;
    plugin.setParameter(0, g);

    float l[16], r[16], outL[16], outR[16], expectedL[16], expectedR[16];
    for (int i = 0; i < 16; ++i) {
        l[i] = static_cast<float>(i - 8) / 8.0f;
        r[i] = static_cast<float>((i * 5) % 16 - 8) / 8.0f;
    }
    float* in[2] = {l, r};
    float* out[2] = {outL, outR};
    plugin.process(in, out, 16);
    reference::widenBlock(l, r, g, expectedL, expectedR, 16);
    if (reference::firstDifference(outL, expectedL, 16) != 16 || reference::firstDifference(outR, expectedR, 16) != 16)
        return ::testing::AssertionFailure() << "wrong audio in cycle " << cycle;
    double dl[4] = {1, -1, 0.5, 0}, dr[4] = {0, 1, -0.5, 1}, dol[4], dor[4];
    double* din[2] = {dl, dr};
    double* dout[2] = {dol, dor};
    plugin.processDouble(din, dout, 4);
    if (dol[0] != static_cast<double>(g)) return ::testing::AssertionFailure() << "wrong double audio";

    if (cycle % 7 != 6) plugin.dispatch(effMainsChanged, 0, 0);
    return ::testing::AssertionSuccess();
}

// Under AddressSanitizer the leak checker runs right here, so a leak shows
// in the test that caused it rather than only at exit.
void expectNoLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks found";
#endif
}

TEST(Lifecycle, TenThousandCreateDestroyCyclesThroughTheEntry) {
    auto library = openLibrary();
    ASSERT_TRUE(library);
    PluginHost host;
    const int cycles = cyclesFromEnvironment(10000);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        auto plugin = create(*library, host);
        ASSERT_TRUE(plugin) << "cycle " << cycle;
        ASSERT_TRUE(isFresh(*plugin)) << "cycle " << cycle;
        ASSERT_TRUE(runSession(*plugin, cycle));
    }
    std::printf("%d create/destroy cycles\n", cycles);
    expectNoLeaks();
}

// A project with many tracks: instances alive together keep their own
// programs and parameter and are torn down in any order.
TEST(Lifecycle, ManyInstancesAliveTogetherStayIndependent) {
    auto library = openLibrary();
    ASSERT_TRUE(library);
    PluginHost host;
    constexpr int kInstances = 64;
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int i = 0; i < kInstances; ++i) {
        plugins.push_back(create(*library, host));
        ASSERT_TRUE(plugins.back());
        plugins.back()->dispatch(effSetProgram, 0, i % 8);
        plugins.back()->setParameter(0, static_cast<float>(i) / 64.0f);
        ASSERT_TRUE(isFresh(*create(*library, host))) << "a new instance sees earlier ones' state";
    }
    for (int i = 0; i < kInstances; ++i) {
        EXPECT_EQ(plugins[static_cast<size_t>(i)]->dispatch(effGetProgram), i % 8);
        EXPECT_EQ(plugins[static_cast<size_t>(i)]->getParameter(0), static_cast<float>(i) / 64.0f);
    }
    std::shuffle(plugins.begin(), plugins.end(), std::mt19937(3));
    while (!plugins.empty()) {
        plugins.pop_back();
        for (const auto& plugin : plugins) ASSERT_EQ(plugin->effect()->magic, kEffectMagic);
    }
    expectNoLeaks();
}

// Bytes the process holds from the C allocator, where that can be told.
bool heapInUse(size_t* bytes) {
#if defined(AMBIVELL_HEAP_STATISTICS)
    *bytes = mallinfo2().uordblks;
    return true;
#else
    (void)bytes;
    return false;
#endif
}

// Scanners load the library, look at one effect and unload it, over and
// over; some keep an effect through a reload of another handle.
TEST(Lifecycle, LibraryLoadedAndUnloadedRepeatedly) {
    PluginHost host;
    const int loads = std::max(1, cyclesFromEnvironment(10000) / 50);
    size_t heapBefore = 0;
    const bool measured = heapInUse(&heapBefore);
    for (int load = 0; load < loads; ++load) {
        auto library = openLibrary();
        ASSERT_TRUE(library);
        auto plugin = create(*library, host);
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(isFresh(*plugin));
        ASSERT_TRUE(runSession(*plugin, load));
        {
            auto second = openLibrary();
            ASSERT_TRUE(second);
            ASSERT_TRUE(isFresh(*create(*second, host)));
        }
        ASSERT_TRUE(runSession(*plugin, load + 1)) << "the effect broke when another handle was closed";
    }
    std::printf("%d library load/unload cycles\n", loads);
    size_t heapAfter = 0;
    if (measured && heapInUse(&heapAfter)) {
        // Whatever one load keeps for itself must go with its unload.
        const double perLoad = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / loads;
        EXPECT_LT(perLoad, 256.0) << "the heap grows by " << perLoad << " bytes with each load and unload";
    }
    expectNoLeaks();
}

}  // namespace
