// State through IBStream: the component's bytes in our versioned
// little-endian format (the same from every build), read through streams
// that give a byte at a time and hold other bytes around ours, checked whole
// before anything changes; the controller's own state beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/little_endian_bytes.h"
#include "tests/formats/vst3/vst3_fixture.h"

namespace {

using namespace vst3;
using ambivell_vst3::kBypassId;
using ambivell_vst3::kGainId;
using ambivell_vst3::kProgramId;

// The component state written out by hand: magic, version 1, gain,
// program, bypass.
std::vector<uint8_t> componentState(float gain, uint32_t program, uint8_t bypass) {
    // 17 bytes in all: magic at 0, version at 4, gain at 8, program at 12 and bypass at 16. Tests
    // compare whole vectors against this, so a field that moves or grows fails here even if saving
    // and loading still agree with each other.
    std::vector<uint8_t> bytes(17, 0);
    std::memcpy(bytes.data(), "AMV3", 4);
    putU32(bytes, 4, 1);
    putFloat(bytes, 8, gain);
    putU32(bytes, 12, program);
    bytes[16] = bypass;
    return bytes;
}

// Magic and version 1, little-endian, with nothing after them: the controller's state carries no
// values of its own.
const std::vector<uint8_t> kControllerState = {'A', 'M', 'V', 'C', 1, 0, 0, 0};

// Gives each test a fresh plug-in. Since the assertion in SetUp is fatal, a failed creation skips
// the test body, and the tests use the pointer unchecked.
class Vst3State : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
    }
    // The limits shape the stream the plug-in writes to: the first number caps the bytes moved per
    // call, the second sets when calls start to fail (0 at once, -1 not at all). A failed save is
    // reported but not fatal, and the caller still gets whatever bytes arrived.
    std::vector<uint8_t> saved(MemoryStream::Limits limits = {}) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plugin->saveState(&bytes, limits));
        return bytes;
    }
    // Declared before the plug-in, so it is destroyed after it.
    HostContext context;
    std::unique_ptr<Vst3Instance> plugin;
};

TEST_F(Vst3State, FreshStatesHaveTheKnownBytes) {
    EXPECT_EQ(saved(), componentState(0.25f, 0, 0));
    std::vector<uint8_t> controller;
    ASSERT_TRUE(plugin->saveControllerState(&controller));
    EXPECT_EQ(controller, kControllerState);
    EXPECT_EQ(plugin->normalized(kGainId), 0.25) << "saving changes nothing";
}

TEST_F(Vst3State, RoundTripThroughShortReadsAndWrites) {
    // Four programs, 0 to 3, share the normalized range, so 2 / 3.0 is program 2. The gain is set
    // after the program so that 0.6 is the last value it receives.
    ASSERT_EQ(plugin->setNormalized(kProgramId, 2 / 3.0), kResultOk);
    ASSERT_EQ(plugin->setNormalized(kGainId, 0.6), kResultOk);
    ASSERT_EQ(plugin->setNormalized(kBypassId, 1.0), kResultOk);
    // At most three bytes a call, so the 17 bytes need at least six writes and the plug-in has to
    // carry on after each short one.
    const std::vector<uint8_t> bytes = saved(MemoryStream::Limits{3, -1});
    EXPECT_EQ(bytes, componentState(0.6f, 2, 1));

    // Into a fresh plug-in, a byte at a time.
    HostContext otherContext;
    auto other = createVst3Plugin(otherContext);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->loadState(bytes, MemoryStream::Limits{1, -1}), kResultOk);
    // The gain passes through a 32-bit float, and 0.6f is about 2.4e-8 away from 0.6, hence the
    // wider tolerance. The program is stored as an integer and comes back as 2 / 3.0 in double, so
    // 1e-12 is enough there.
    EXPECT_NEAR(other->normalized(kGainId), 0.6, 1e-7);
    EXPECT_NEAR(other->normalized(kProgramId), 2 / 3.0, 1e-12);
    EXPECT_EQ(other->normalized(kBypassId), 1.0);
    std::vector<uint8_t> again;
    ASSERT_TRUE(other->saveState(&again));
    EXPECT_EQ(again, bytes);

    // The controller half takes the same bytes, as hosts pass them on.
    HostContext thirdContext;
    auto third = createVst3Plugin(thirdContext);
    ASSERT_TRUE(third);
    ASSERT_EQ(third->loadComponentStateIntoController(bytes, MemoryStream::Limits{1, -1}), kResultOk);
    EXPECT_NEAR(third->normalized(kGainId), 0.6, 1e-7);
    EXPECT_EQ(third->normalized(kBypassId), 1.0);
}

// Hosts keep several states in one stream: ours is read from where the
// stream stands, exactly its length, and written after what is there.
TEST_F(Vst3State, OursAmongOtherBytesInOneStream) {
    const std::vector<uint8_t> ours = componentState(1.0f, 3, 0);
    std::vector<uint8_t> bytes = {'h', 'o', 's', 't', 0, 1, 2};
    // Seven host bytes come first, so our state covers 7 to 23 and the controller's 24 to 31.
    const size_t start = bytes.size();
    bytes.insert(bytes.end(), ours.begin(), ours.end());
    bytes.insert(bytes.end(), kControllerState.begin(), kControllerState.end());

    MemoryStream in(bytes, start, MemoryStream::Limits{2, -1});
    // Called through the interface directly because both halves must read from one stream object,
    // each starting where the one before stopped.
    ASSERT_EQ(plugin->component()->vtbl->setState(plugin->component(), in.stream()), kResultOk);
    EXPECT_EQ(in.position(), static_cast<int64_t>(start + ours.size())) << "read past our length";
    // Reading too much and seeking back would also end at 24, so the seeks are counted as well.
    EXPECT_EQ(in.seeks(), 0);
    EXPECT_EQ(plugin->normalized(kGainId), 1.0);
    // The controller's state follows in the same stream.
    ASSERT_EQ(plugin->controller()->vtbl->setState(plugin->controller(), in.stream()), kResultOk);
    EXPECT_EQ(in.position(), static_cast<int64_t>(bytes.size()));

    std::vector<uint8_t> out = {'x', 'y'};
    // The vector already holds two bytes, and the save must append to them. The values written are
    // the ones just loaded from the stream.
    ASSERT_TRUE(plugin->saveState(&out));
    ASSERT_TRUE(plugin->saveControllerState(&out));
    std::vector<uint8_t> expected = {'x', 'y'};
    expected.insert(expected.end(), ours.begin(), ours.end());
    expected.insert(expected.end(), kControllerState.begin(), kControllerState.end());
    EXPECT_EQ(out, expected);
}

TEST_F(Vst3State, BadStatesAreRefusedAndChangeNothing) {
    ASSERT_EQ(plugin->setNormalized(kProgramId, 1 / 3.0), kResultOk);
    ASSERT_EQ(plugin->setNormalized(kGainId, 0.6), kResultOk);
    const std::vector<uint8_t> before = saved();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        MemoryStream::Limits limits;
    };
    // The two version cases are copied before the magic is spoiled on the next line, so the
    // version is the only thing wrong with them.
    std::vector<uint8_t> wrongMagic = componentState(0.5f, 1, 0), version0 = wrongMagic, version2 = wrongMagic;
    wrongMagic[3] = 'C';
    putU32(version0, 4, 0);
    putU32(version2, 4, 2);
    // Four more bytes make this a plausible longer layout: it must be refused for its version, not
    // for missing data.
    version2.insert(version2.end(), {0, 0, 0, 0});
    // Valid, and with a gain other than the 0.6 in place. A loader that applied fields as it read
    // them would leave 0.5 behind when, say, the bypass byte at the end turns out bad.
    const std::vector<uint8_t> good = componentState(0.5f, 1, 0);
    const Case cases[] = {
        {"empty", {}, {}},
        {"magic only", {'A', 'M', 'V', '3'}, {}},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), {}},
        {"one byte short, a byte a read", std::vector<uint8_t>(good.begin(), good.end() - 1), {1, -1}},
        {"wrong magic", wrongMagic, {}},
        {"the controller's bytes", kControllerState, {}},
        {"version 0", version0, {}},
        {"a newer version", version2, {}},
        {"NaN gain", componentState(nan, 1, 0), {}},
        {"infinite gain", componentState(inf, 1, 0), {}},
        {"gain above 1", componentState(1.5f, 1, 0), {}},
        {"gain below 0", componentState(-0.1f, 1, 0), {}},
        {"program 4", componentState(0.5f, 4, 0), {}},
        {"program far out", componentState(0.5f, 0xFFFFFFFFu, 0), {}},
        {"bypass 2", componentState(0.5f, 1, 2), {}},
        {"read error at once", good, {INT32_MAX, 0}},
        {"read error on the way", good, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(plugin->loadState(c.bytes, c.limits), kResultOk);
        // Compares all 17 bytes, so a partly applied state shows in whichever field changed.
        EXPECT_EQ(saved(), before);
        EXPECT_NEAR(plugin->normalized(kGainId), 0.6, 1e-7);
        EXPECT_NEAR(plugin->normalized(kProgramId), 1 / 3.0, 1e-12);
        EXPECT_EQ(plugin->normalized(kBypassId), 0.0);
        // Nor does the controller half take them.
        EXPECT_NE(plugin->loadComponentStateIntoController(c.bytes, c.limits), kResultOk);
        EXPECT_NEAR(plugin->normalized(kGainId), 0.6, 1e-7);
    }
    // The good bytes still load; bytes after ours belong to someone else.
    std::vector<uint8_t> longer = good;
    longer.push_back(0xEE);
    // Loading stops after 17 of the 18 bytes and succeeds, which also shows that the refusals
    // above left the plug-in able to load.
    EXPECT_EQ(plugin->loadState(longer), kResultOk);
    EXPECT_EQ(plugin->normalized(kGainId), 0.5);
}

// Unlike the component, the controller accepts an empty state. Accepted or refused, none of these
// may move the gain from its initial 0.25.
TEST_F(Vst3State, ControllerStates) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"ours", kControllerState, true},
        {"empty", {}, true},
        {"wrong magic", {'A', 'M', 'V', '3', 1, 0, 0, 0}, false},
        {"a newer version", {'A', 'M', 'V', 'C', 2, 0, 0, 0}, false},
        {"short", {'A', 'M', 'V', 'C', 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plugin->loadControllerState(c.bytes, MemoryStream::Limits{1, -1}) == kResultOk, c.accepted);
        EXPECT_EQ(plugin->normalized(kGainId), 0.25);
    }
    MemoryStream failing(MemoryStream::Limits{INT32_MAX, 0});
    EXPECT_NE(plugin->controller()->vtbl->getState(plugin->controller(), failing.stream()), kResultOk);
    MemoryStream full(MemoryStream::Limits{INT32_MAX, 0});
    EXPECT_NE(plugin->component()->vtbl->getState(plugin->component(), full.stream()), kResultOk)
        << "a write error fails the save";
    // No error here, just zero bytes taken per call: a save that kept retrying until everything
    // was written would never return.
    MemoryStream stuck(MemoryStream::Limits{0, -1});
    EXPECT_NE(plugin->component()->vtbl->getState(plugin->component(), stuck.stream()), kResultOk)
        << "a stream that takes nothing";
}

TEST_F(Vst3State, WhileProcessingTheNextBlockUsesTheRestoredValues) {
    ASSERT_TRUE(plugin->start(256));
    // Loaded after processing has started and before the first block, so sample 20 of that block
    // must already be at the new gain.
    ASSERT_EQ(plugin->loadState(componentState(1.0f, 3, 0)), kResultOk);
    StereoSignal in(256);
    StereoBuffer out(256);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256), kResultOk);
    // Full width: out L = L + 1.5 (L - M).
    const float m = static_cast<float>((static_cast<double>(in.left[20]) + in.right[20]) / 2.0);
    // Compared exactly, so the arithmetic has to round as the plug-in's does: the mean in double,
    // the rest in float. With L = 0.5 and R = 0.25, M is 0.375 and the output 0.5 + 0.125 * 1.5 =
    // 0.6875.
    EXPECT_EQ(out.left[20], in.left[20] + (in.left[20] - m) * 1.5f);

    // The gain stays above zero, so only the bypass can account for an output equal to the input.
    // Whole channels are compared, which leaves no room for a fade at the start of the block.
    ASSERT_EQ(plugin->loadState(componentState(0.5f, 1, 1)), kResultOk);
    ASSERT_EQ(plugin->process(in.channels, out.channels, 256), kResultOk);
    EXPECT_EQ(out.left, in.left) << "bypassed";
    EXPECT_EQ(out.right, in.right);
}

}  // namespace
