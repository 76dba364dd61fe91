// What a host's audio thread calls in Ambivell.clap never allocates or takes
// a lock: start and stop, blocks with and without value events, flush while
// active.
#include <gtest/gtest.h>

#include "tests/formats/clap/clap_fixture.h"
#include "tests/support/realtime_guard.h"

namespace {

TEST(ClapRealtime, AudioThreadCallsNeitherAllocateNorLock) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->activate(48000, 1, 4096));
    StereoSignal in(4096);
    StereoBuffer out(4096);
    InputEvents none, many;
    for (uint32_t t = 0; t < 4096; t += 97) many.addValue(t, 0, static_cast<double>(t) / 4096.0);
    many.addRaw(clap_event_header{sizeof(clap_event_header), 5, 0, CLAP_EVENT_TRANSPORT, 0});
    OutputEvents sent;
    sent.events.reserve(64);
    realtime::reset();
    {
        realtime::GuardedSection section;
        ASSERT_TRUE(plugin->startProcessing());
        for (uint32_t frames : {1u, 64u, 512u, 4096u}) {
            plugin->process(in.channels, out.channels, frames, none, &sent);
            plugin->process(in.channels, out.channels, frames, many, &sent);
            plugin->process(in.channels, in.channels, frames, many, &sent);
        }
        plugin->flush(many, &sent);
        plugin->stopProcessing();
    }
    EXPECT_EQ(realtime::violations(), 0) << realtime::firstViolation();
}

}  // namespace
