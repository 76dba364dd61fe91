// What a host's audio thread calls in Ambivell.vst3 never allocates or takes
// a lock: setProcessing on and off, blocks with and without queue points
// (program changes among them, reported through the output list), in place,
// and flushes.
#include <gtest/gtest.h>

#include "tests/support/realtime_guard.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

TEST(Vst3Realtime, AudioThreadCallsNeitherAllocateNorLock) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->setup(4096));
    ASSERT_TRUE(plugin->activate());
    StereoSignal in(4096);
    StereoBuffer out(4096);
    ParameterChanges none, many, reported(8, 4096);
    for (int32_t t = 0; t < 4096; t += 97) many.add(kGainId, t, t / 4096.0);
    many.add(kProgramId, 300, 1.0);
    many.add(kBypassId, 2000, 1.0);
    many.add(kBypassId, 3000, 0.0);
    many.add(99, 5, 0.5);
    realtime::reset();
    {
        realtime::GuardedSection section;
        ASSERT_TRUE(plugin->startProcessing());
        for (int32_t frames : {1, 64, 512, 4096}) {
            plugin->process(in.channels, out.channels, frames, &none, &reported);
            plugin->process(in.channels, out.channels, frames, &many, &reported);
            plugin->process(in.channels, in.channels, frames, &many, nullptr);
            reported.clear();
        }
        plugin->flush(&many, &reported);
        plugin->startProcessing(false);
    }
    EXPECT_EQ(realtime::violations(), 0) << realtime::firstViolation();
}

}  // namespace
