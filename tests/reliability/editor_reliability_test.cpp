// The same host misuse and load with the editor in play, through the
// plug-in built with the headless platform: thousands of effects whose
// window is opened and closed (some destroyed with it still open), and the
// window opened, idled and closed on a user-interface thread while audio
// runs and three other threads change the parameter.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless_editor.h"
#include "tests/reliability/lifecycle_cycles.h"
#include "tests/support/reference_audio.h"
#include "tests/support/test_plugin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(EditorLifecycle, TenThousandCyclesWithTheEditorOpenedAndClosed) {
    PluginHost host;
    // One parent for every window, as a host's track view would give; what
    // the windows show is not looked at here.
    AmbivellHeadlessParent parent{};
    parent.magic = AMBIVELL_HEADLESS_MAGIC;
    const int cycles = cyclesFromEnvironment(10000);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        auto plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
        ASSERT_EQ(plugin->getParameter(0), 0.25f) << "cycle " << cycle;
        // Some hosts never open the editor, some open it twice in a session.
        const int opens = cycle % 4 == 3 ? 0 : 1 + cycle % 2;
        for (int i = 0; i < opens; ++i) {
            ASSERT_EQ(plugin->dispatch(effEditOpen, 0, 0, &parent), 1) << "cycle " << cycle;
            plugin->setParameter(0, static_cast<float>(cycle % 9) / 8.0f);
            // Drawing the whole panel is what costs; every so often is
            // enough to have windows that drew and windows that never did.
            if (cycle % 16 == 0) plugin->dispatch(effEditIdle);
            // Some hosts destroy the effect with the window still open.
            if (cycle % 5 == 4 && i == opens - 1) break;
            plugin->dispatch(effEditClose);
        }
        plugin.reset();
        ASSERT_EQ(parent.windowsOpen, 0) << "cycle " << cycle << ": a window outlived its effect";
    }
    std::printf("%d create/destroy cycles, %d editor windows opened\n", cycles, parent.windowsMade);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks found";
#endif
}

// Hosts pass the modifier bits of a key as a float: values that are no
// small whole number (garbage from a careless host) carry no modifiers and
// never reach a conversion that is undefined for them.
TEST(EditorKeys, ModifierValuesThatAreNoBitsCountAsNone) {
    PluginHost host;
    auto plugin = createPlugin(host);
    HeadlessEditor editor(*plugin);
    ASSERT_EQ(editor.open(), 1);
    editor.click(180, 120, 1 | 16);  // Control-click: the default, 0.75, and the keys' focus
    ASSERT_FLOAT_EQ(plugin->getParameter(0), 0.75f);
    float expected = 0.75f;
    for (float modifiers : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1e30f, -1.0f, 256.0f, -1e30f}) {
        const VstIntPtr used = plugin->dispatch(effEditKeyDown, 0, VKEY_DOWN, nullptr, modifiers);
        EXPECT_EQ(used, 1) << modifiers;
        expected -= 0.1f;
        EXPECT_NEAR(plugin->getParameter(0), expected, 1e-5) << "a whole step, as without Shift: " << modifiers;
    }
    // And real bits still count: Shift makes a tenth of a step.
    plugin->dispatch(effEditKeyDown, 0, VKEY_UP, nullptr, static_cast<float>(MODIFIER_SHIFT));
    EXPECT_NEAR(plugin->getParameter(0), expected + 0.01f, 1e-5);
}

const float kValues[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
constexpr size_t kValueCount = sizeof kValues / sizeof kValues[0];
constexpr size_t kFrames = 128;

bool isOneOfTheValues(float g) {
    for (float v : kValues)
        if (g == v) return true;
    return false;
}

// Audio, three threads of parameter changes and program switches, and the
// editor's window opened, idled and closed on a fourth: every frame comes
// out at one of the values set, and nothing races (checked under
// ThreadSanitizer).
TEST(EditorThreads, ParameterChangesFromThreeThreadsWhileAudioRunsAndTheEditorOpensAndCloses) {
    PluginHost host;
    auto plugin = createPlugin(host);
    for (VstInt32 p = 0; p < 8; ++p) {
        plugin->dispatch(effSetProgram, 0, p);
        plugin->setParameter(0, kValues[static_cast<size_t>(p) % kValueCount]);
    }
    std::vector<float> left(kFrames), right(kFrames);
    std::vector<std::vector<float>> wantL(kValueCount, std::vector<float>(kFrames)),
        wantR(kValueCount, std::vector<float>(kFrames));
    std::mt19937 random(12);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (size_t i = 0; i < kFrames; ++i) {
        left[i] = uniform(random);
        right[i] = uniform(random);
    }
    for (size_t v = 0; v < kValueCount; ++v)
        reference::widenBlock(left.data(), right.data(), kValues[v], wantL[v].data(), wantR[v].data(), kFrames);

    std::atomic<bool> stop{false};
    std::atomic<long> changes{0};
    std::atomic<int> windows{0};
    std::string audioFault;
    std::thread audio([&] {
        std::vector<float> outL(kFrames), outR(kFrames);
        std::vector<float> inL = left, inR = right;
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        while (!stop.load() && audioFault.empty()) {
            plugin->process(in, out, static_cast<VstInt32>(kFrames));
            for (size_t i = 0; i < kFrames && audioFault.empty(); ++i) {
                bool matched = false;
                for (size_t v = 0; v < kValueCount && !matched; ++v)
                    matched =
                        reference::sameSample(outL[i], wantL[v][i]) && reference::sameSample(outR[i], wantR[v][i]);
                if (!matched) audioFault = "frame " + std::to_string(i) + " matches no value";
            }
        }
    });
    auto changer = [&](unsigned seed) {
        std::mt19937 choose(seed);
        while (!stop.load()) {
            if (choose() % 5 == 0)
                plugin->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(choose() % 8));
            else
                plugin->setParameter(0, kValues[choose() % kValueCount]);
            changes.fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::thread a(changer, 1u), b(changer, 2u), c(changer, 3u);
    std::string editorFault;
    std::thread ui([&] {
        HeadlessEditor editor(*plugin);
        for (int round = 0; round < 200 && editorFault.empty(); ++round) {
            if (editor.open() != 1) editorFault = "open refused in round " + std::to_string(round);
            for (int i = 0; i < 1 + round % 4; ++i) editor.idle();
            if (!isOneOfTheValues(plugin->getParameter(0))) editorFault = "the parameter left the values set";
            editor.close();
            windows.fetch_add(1);
        }
    });
    ui.join();
    stop.store(true);
    audio.join();
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(editorFault, "");
    EXPECT_EQ(audioFault, "");
    std::printf("%d editor windows opened during %ld parameter requests\n", windows.load(), changes.load());
}

}  // namespace
