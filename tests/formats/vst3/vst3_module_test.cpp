// What a VST 3 host learns of Ambivell through the module's exported
// functions: the factory and its one class, the object's interfaces and
// reference counts, the buses and arrangements, and refusals of calls a
// host must not make.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/formats/vst3/vst3_fixture.h"
#include "host/vst3/vst3_strings.h"

namespace {

using namespace vst3;

// Hosts store this ID; it is the same number on every build.
constexpr const char* kPrintedClassId = "416D5633436F7276616D626976656C6C";

// Asks an object for one interface, as a host does. The out pointer starts at 1 rather than null,
// so a refusal that leaves it unwritten shows up when the caller compares the result with nullptr.
// On success the caller holds a new reference and must release it. T must be the type that belongs
// to iid, since the cast from void* checks nothing.
template <typename T>
T* queried(FUnknown* object, const Uid& iid, tresult* result = nullptr) {
    void* obj = reinterpret_cast<void*>(1);
    const tresult r = object->vtbl->queryInterface(object, iid.bytes, &obj);
    if (result) *result = r;
    return static_cast<T*>(obj);
}

// The cast changes no address. It relies on every interface's function table beginning with the
// three FUnknown entries, so queryInterface, addRef and release can be called through a pointer to
// any of them.
FUnknown* unknown(void* interfacePointer) { return static_cast<FUnknown*>(interfacePointer); }

// Reads the same class through the three generations of class record and demands that they agree,
// so a host sees one plug-in whichever factory interface it asks for.
TEST(Vst3Identity, FactoryAndItsOneClass) {
    IPluginFactory* factory = vst3Module().factory();
    PFactoryInfo info;
    // With every byte set to 0x55 beforehand, a field the factory forgets keeps non-zero rubbish.
    // The checks on the last byte of url and email below depend on this: they pass only if the
    // factory wrote a zero there.
    std::memset(&info, 0x55, sizeof info);
    ASSERT_EQ(factory->vtbl->getFactoryInfo(factory, &info), kResultOk);
    EXPECT_STREQ(info.vendor, "Corvane Audio DSP");
    EXPECT_EQ(info.flags, kFactoryUnicode);
    EXPECT_EQ(info.url[sizeof info.url - 1], 0);
    EXPECT_EQ(info.email[sizeof info.email - 1], 0);
    ASSERT_EQ(factory->vtbl->countClasses(factory), 1);

    PClassInfo c;
    ASSERT_EQ(factory->vtbl->getClassInfo(factory, 0, &c), kResultOk);
    // The printed form is the same on every system although the raw bytes are not, so the text and
    // the bytes are checked separately.
    EXPECT_EQ(uidText(c.cid), kPrintedClassId);
    // The 16 bytes themselves, as this system's hosts compare them: each
    // number most significant byte first, or on Windows the GUID layout.
    const std::vector<uint8_t> linuxBytes = {0x41, 0x6D, 0x56, 0x33, 0x43, 0x6F, 0x72, 0x76,
                                             0x61, 0x6D, 0x62, 0x69, 0x76, 0x65, 0x6C, 0x6C};
    // The GUID layout stores the first 32-bit number and the next two 16-bit ones least
    // significant byte first: 416D5633 becomes 33 56 6D 41, 436F becomes 6F 43 and 7276 becomes 76
    // 72. The last eight bytes keep their order, so they match the other list.
    const std::vector<uint8_t> windowsBytes = {0x33, 0x56, 0x6D, 0x41, 0x6F, 0x43, 0x76, 0x72,
                                               0x61, 0x6D, 0x62, 0x69, 0x76, 0x65, 0x6C, 0x6C};
    EXPECT_EQ(std::vector<uint8_t>(c.cid, c.cid + 16), kComLayout ? windowsBytes : linuxBytes);
    EXPECT_EQ(c.cardinality, kManyInstances);
    EXPECT_STREQ(c.category, "Audio Module Class");
    EXPECT_STREQ(c.name, "Ambivell");

    // factoryAs hands out a reference, which the release at the end of this block gives back. The
    // pointer from factory() is used without a release throughout these tests.
    auto* factory2 = vst3Module().factoryAs<IPluginFactory2>(iid::IPluginFactory2);
    ASSERT_NE(factory2, nullptr);
    PClassInfo2 c2;
    std::memset(&c2, 0x55, sizeof c2);
    ASSERT_EQ(factory2->vtbl->getClassInfo2(factory2, 0, &c2), kResultOk);
    EXPECT_EQ(std::memcmp(c2.cid, c.cid, 16), 0);
    EXPECT_EQ(c2.cardinality, kManyInstances);
    EXPECT_STREQ(c2.category, "Audio Module Class");
    EXPECT_STREQ(c2.name, "Ambivell");
    EXPECT_EQ(c2.classFlags, 0u) << "one component: never distributable";
    EXPECT_STREQ(c2.subCategories, "Fx|Spatial|Stereo");
    EXPECT_STREQ(c2.vendor, "Corvane Audio DSP");
    EXPECT_STREQ(c2.version, "1.0.0");
    EXPECT_GT(std::strlen(c2.sdkVersion), 0u);
    EXPECT_EQ(c2.sdkVersion[sizeof c2.sdkVersion - 1], 0);
    factory2->vtbl->release(factory2);

    auto* factory3 = vst3Module().factoryAs<IPluginFactory3>(iid::IPluginFactory3);
    ASSERT_NE(factory3, nullptr);
    PClassInfoW w;
    std::memset(&w, 0x55, sizeof w);
    ASSERT_EQ(factory3->vtbl->getClassInfoUnicode(factory3, 0, &w), kResultOk);
    EXPECT_EQ(std::memcmp(w.cid, c.cid, 16), 0);
    EXPECT_EQ(w.cardinality, kManyInstances);
    EXPECT_STREQ(w.category, "Audio Module Class");
    EXPECT_EQ(utf8FromUtf16(w.name), "Ambivell");
    EXPECT_EQ(w.classFlags, 0u);
    EXPECT_STREQ(w.subCategories, "Fx|Spatial|Stereo");
    EXPECT_EQ(utf8FromUtf16(w.vendor), "Corvane Audio DSP");
    EXPECT_EQ(utf8FromUtf16(w.version), "1.0.0");
    // Compared with the narrow record instead of a literal, so only agreement between the two is
    // required and the SDK version may change freely.
    EXPECT_EQ(utf8FromUtf16(w.sdkVersion), c2.sdkVersion);

    // Indices out of range, and no record to fill.
    for (int32_t index : {-1, 1, 1000}) {
        // The factory counts one class, so index 0 is the only valid one and 1 is the first past
        // the end. getClassInfo2 is reached here through the newer interface, whose table also
        // carries the older calls.
        SCOPED_TRACE(index);
        EXPECT_EQ(factory->vtbl->getClassInfo(factory, index, &c), kInvalidArgument);
        EXPECT_EQ(factory3->vtbl->getClassInfo2(factory3, index, &c2), kInvalidArgument);
        EXPECT_EQ(factory3->vtbl->getClassInfoUnicode(factory3, index, &w), kInvalidArgument);
    }
    // For null records only a refusal is demanded, not a particular code, hence EXPECT_NE against
    // kResultOk here and in the similar checks further down.
    EXPECT_NE(factory->vtbl->getFactoryInfo(factory, nullptr), kResultOk);
    EXPECT_NE(factory->vtbl->getClassInfo(factory, 0, nullptr), kResultOk);
    EXPECT_NE(factory3->vtbl->getClassInfoUnicode(factory3, 0, nullptr), kResultOk);
    factory3->vtbl->release(factory3);
}

// One table answers every factory ID; FUnknown too; others are refused
// with null.
TEST(Vst3Identity, FactoryInterfacesAndReferences) {
    IPluginFactory* factory = vst3Module().factory();
    for (const Uid& id : {iid::FUnknown, iid::IPluginFactory, iid::IPluginFactory2, iid::IPluginFactory3}) {
        // The result starts as a code the call must not leave behind, an error here and kResultOk
        // in the loop of refusals, so a result that was never set cannot pass.
        tresult result = kInternalError;
        auto* same = queried<FUnknown>(unknown(factory), id, &result);
        EXPECT_EQ(result, kResultOk);
        EXPECT_EQ(same, unknown(factory));
        if (same) same->vtbl->release(same);
    }
    for (const Uid& id : {iid::IComponent, iid::IEditController, iid::IPlugView, iid::IBStream}) {
        tresult result = kResultOk;
        EXPECT_EQ(queried<FUnknown>(unknown(factory), id, &result), nullptr);
        EXPECT_EQ(result, kNoInterface);
    }
    // Each call hands out one more reference; each release takes it back.
    IPluginFactory* again = vst3Module().getPluginFactory()();
    ASSERT_EQ(again, factory) << "the one factory";
    // If the count was n before, getPluginFactory made it n + 1 and this addRef makes it n + 2.
    // The two releases must then return n + 1 and n, which leaves the shared factory as the test
    // found it.
    const uint32_t held = again->vtbl->addRef(again);
    EXPECT_EQ(again->vtbl->release(again), held - 1);
    EXPECT_EQ(again->vtbl->release(again), held - 2);
}

TEST(Vst3Identity, HostContextKeptAndGivenBack) {
    auto* factory3 = vst3Module().factoryAs<IPluginFactory3>(iid::IPluginFactory3);
    ASSERT_NE(factory3, nullptr);
    // Both contexts live on the stack while the factory lives on after this test, so the factory
    // must have let go of them before the function ends.
    HostContext first, second;
    ASSERT_EQ(factory3->vtbl->setHostContext(factory3, first.unknown()), kResultOk);
    EXPECT_EQ(first.pluginReferences(), 1u) << "kept with a reference of its own";
    ASSERT_EQ(factory3->vtbl->setHostContext(factory3, second.unknown()), kResultOk);
    EXPECT_EQ(first.pluginReferences(), 0u) << "the old one given back";
    EXPECT_EQ(second.pluginReferences(), 1u);
    // Instances still come while a context is kept.
    HostContext instanceContext;
    // The new instance is a temporary and is destroyed at the end of this statement, before
    // instanceContext goes out of scope.
    EXPECT_TRUE(createVst3Plugin(instanceContext));
    // Passing null makes the factory drop the context it keeps. Without this call it would go on
    // holding a pointer to a local variable after the test.
    factory3->vtbl->setHostContext(factory3, nullptr);
    EXPECT_EQ(second.pluginReferences(), 0u);
    factory3->vtbl->release(factory3);
}

// A host may open the module more than once: each entry has its exit, and
// the module serves until the last.
TEST(Vst3Identity, OpenedTwiceServesUntilTheLastExit) {
    const Vst3Module& first = vst3Module();
    std::string error;
    auto second = Vst3Module::open(vst3BundlePath(), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(second->factory(), first.factory()) << "the same module, loaded once by the system";
    {
        // The inner scope ends the instance before second is closed. Within it the context is
        // declared first, so it is destroyed after the plug-in that uses it.
        HostContext context;
        auto plugin = Vst3Instance::create(*second, context, nullptr, &error);
        EXPECT_TRUE(plugin) << error;
    }
    // This is the exit that pairs with the second opening. The shared module is still open, so
    // creating an instance and asking for its parameters must keep working below.
    second.reset();
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->parameterCount(), 3);
}

TEST(Vst3Identity, CreateInstanceOnlyForOurClassAndKnownInterfaces) {
    IPluginFactory* factory = vst3Module().factory();
    const Uid ours = ambivell_vst3::kClassId;
    // Differs from our class ID only in the last byte, 6D in place of 6C, so a comparison that
    // stops short of the full 16 bytes would wrongly accept it.
    const Uid other = makeUid(0x416D5633, 0x436F7276, 0x616D6269, 0x76656C6D);
    struct Case {
        const char* name;
        const uint8_t* cid;
        const uint8_t* iid;
        bool made;
    };
    const Case cases[] = {
        {"component", ours.bytes, iid::IComponent.bytes, true},
        {"audio processor", ours.bytes, iid::IAudioProcessor.bytes, true},
        {"edit controller", ours.bytes, iid::IEditController.bytes, true},
        {"FUnknown", ours.bytes, iid::FUnknown.bytes, true},
        {"other class", other.bytes, iid::IComponent.bytes, false},
        {"interface we have not", ours.bytes, iid::IBStream.bytes, false},
        {"connection point", ours.bytes, iid::IConnectionPoint.bytes, false},
        {"factory ID as class", iid::IPluginFactory.bytes, iid::IComponent.bytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Non-null at the start, so that the refused cases prove createInstance itself wrote null.
        void* obj = reinterpret_cast<void*>(1);
        const tresult result = factory->vtbl->createInstance(factory, c.cid, c.iid, &obj);
        if (c.made) {
            ASSERT_EQ(result, kResultOk);
            ASSERT_NE(obj, nullptr);
            // A returned count of 0 means the caller's reference was the only one and the object
            // is now gone. An extra reference taken during creation would show here as a leak.
            EXPECT_EQ(unknown(obj)->vtbl->release(unknown(obj)), 0u) << "one reference, ours";
        } else {
            EXPECT_EQ(result, kNoInterface);
            EXPECT_EQ(obj, nullptr);
        }
    }
    // With a null class ID or interface ID the out pointer must still be cleared. It is set back
    // to 1 before the second call because the first has already made it null.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_NE(factory->vtbl->createInstance(factory, nullptr, iid::IComponent.bytes, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
    obj = reinterpret_cast<void*>(1);
    EXPECT_NE(factory->vtbl->createInstance(factory, ours.bytes, nullptr, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
    // Without an out pointer there is nowhere to put an object, so the call can only report the
    // refusal by its result.
    EXPECT_NE(factory->vtbl->createInstance(factory, ours.bytes, iid::IComponent.bytes, nullptr), kResultOk);
}

// One object: the component answers for the processor, the controller and
// the unit info, with one reference each; what it has not, it refuses.
TEST(Vst3Identity, OneObjectWithCountedReferences) {
    // Declared outside the inner braces so that its count can still be read after the plug-in is
    // destroyed.
    HostContext context;
    {
        auto plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
        ASSERT_NE(plugin->processor(), nullptr);
        ASSERT_NE(plugin->controller(), nullptr);
        ASSERT_NE(plugin->unitInfo(), nullptr);
        FUnknown* component = unknown(plugin->component());
        for (const Uid& id : {iid::FUnknown, iid::IPluginBase, iid::IComponent, iid::IAudioProcessor,
                              iid::IEditController, iid::IUnitInfo}) {
            tresult result = kInternalError;
            auto* got = queried<FUnknown>(component, id, &result);
            EXPECT_EQ(result, kResultOk);
            ASSERT_NE(got, nullptr);
            // Every face leads back to the same object.
            auto* back = queried<FUnknown>(got, iid::IComponent);
            // Pointer equality is the test of identity: whichever interface the query starts from,
            // asking for IComponent must return the address the test began with.
            EXPECT_EQ(back, component);
            if (back) back->vtbl->release(back);
            got->vtbl->release(got);
        }
        for (const Uid& id :
             {iid::IConnectionPoint, iid::IPluginFactory, iid::IPlugView, iid::IBStream, iid::IHostApplication}) {
            tresult result = kResultOk;
            EXPECT_EQ(queried<FUnknown>(component, id, &result), nullptr);
            EXPECT_EQ(result, kNoInterface);
        }
        EXPECT_EQ(component->vtbl->queryInterface(component, iid::IComponent.bytes, nullptr), kInvalidArgument);

        // The count is shared by every face: at least the four held here
        // (component, processor, controller, unit info).
        const uint32_t count = component->vtbl->addRef(component);
        // Four references are held by the plug-in wrapper and the addRef just above makes the
        // fifth. Only a lower bound is tested, so references held elsewhere do no harm.
        EXPECT_GE(count, 5u);
        // The reference added through the component is taken back through the controller. With a
        // counter for each interface the returned number would not follow from count; with a
        // shared one it is exactly count - 1.
        EXPECT_EQ(unknown(plugin->controller())->vtbl->release(unknown(plugin->controller())), count - 1);

        // The controller half of a single component.
        TUID controllerClass;
        // kResultFalse says that there is no separate controller class, so a host goes on to query
        // the component itself for the edit controller.
        EXPECT_EQ(plugin->component()->vtbl->getControllerClassId(plugin->component(), controllerClass), kResultFalse);
        // The repeated call passes the same context, so the final check of the test covers it too:
        // a second reference taken here and never given back would leave the context's count above
        // 0.
        EXPECT_EQ(plugin->controller()->vtbl->initialize(plugin->controller(), context.unknown()), kResultOk)
            << "a harmless repeat";
        EXPECT_EQ(plugin->component()->vtbl->setIoMode(plugin->component(), 0), kResultOk);

        // The component handler is kept with a reference and given back
        // when another takes its place.
        ComponentHandler first, second;
        IEditController* e = plugin->controller();
        ASSERT_EQ(e->vtbl->setComponentHandler(e, first.handler()), kResultOk);
        EXPECT_EQ(first.pluginReferences(), 1u);
        ASSERT_EQ(e->vtbl->setComponentHandler(e, second.handler()), kResultOk);
        EXPECT_EQ(first.pluginReferences(), 0u);
        EXPECT_EQ(second.pluginReferences(), 1u);
        ASSERT_EQ(e->vtbl->setComponentHandler(e, nullptr), kResultOk);
        EXPECT_EQ(second.pluginReferences(), 0u);
        // A handler is set once more so that the destruction below has a reference to give back.
        ASSERT_EQ(e->vtbl->setComponentHandler(e, first.handler()), kResultOk);
        // Destroyed by hand because the handlers were declared after the plug-in and would
        // otherwise go out of scope before it, leaving it with pointers to dead objects. The local
        // pointers e and component must not be used after this.
        plugin.reset();
        EXPECT_EQ(first.pluginReferences(), 0u) << "given back when the plug-in goes";
    }
    EXPECT_EQ(context.pluginReferences(), 0u) << "the context given back by terminate";
}

// Checks that the bus count, the bus records and activateBus tell the same story: index 0 of each
// audio direction exists, and index 1 and every event bus are refused.
TEST(Vst3Buses, OneStereoMainBusEachWay) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    IComponent* c = plugin->component();
    EXPECT_EQ(c->vtbl->getBusCount(c, kMediaAudio, kDirectionInput), 1);
    EXPECT_EQ(c->vtbl->getBusCount(c, kMediaAudio, kDirectionOutput), 1);
    EXPECT_EQ(c->vtbl->getBusCount(c, kMediaEvent, kDirectionInput), 0);
    EXPECT_EQ(c->vtbl->getBusCount(c, kMediaEvent, kDirectionOutput), 0);
    for (int32_t dir : {kDirectionInput, kDirectionOutput}) {
        SCOPED_TRACE(dir);
        BusInfo bus;
        std::memset(&bus, 0x55, sizeof bus);
        ASSERT_EQ(c->vtbl->getBusInfo(c, kMediaAudio, dir, 0, &bus), kResultOk);
        EXPECT_EQ(bus.mediaType, kMediaAudio);
        EXPECT_EQ(bus.direction, dir);
        EXPECT_EQ(bus.channelCount, 2);
        EXPECT_EQ(utf8FromUtf16(bus.name), dir == kDirectionInput ? "Input" : "Output");
        EXPECT_EQ(bus.busType, kBusMain);
        EXPECT_EQ(bus.flags, kBusDefaultActive);
        // There is one bus in each direction, so 1 is the first index past the end. For events
        // even index 0 is out of range, since their count is 0.
        for (int32_t index : {-1, 1})
            EXPECT_EQ(c->vtbl->getBusInfo(c, kMediaAudio, dir, index, &bus), kInvalidArgument);
        EXPECT_EQ(c->vtbl->getBusInfo(c, kMediaEvent, dir, 0, &bus), kInvalidArgument);
        EXPECT_NE(c->vtbl->getBusInfo(c, kMediaAudio, dir, 0, nullptr), kResultOk);
        EXPECT_EQ(c->vtbl->activateBus(c, kMediaAudio, dir, 0, 1), kResultOk);
        EXPECT_NE(c->vtbl->activateBus(c, kMediaAudio, dir, 1, 1), kResultOk);
        EXPECT_NE(c->vtbl->activateBus(c, kMediaEvent, dir, 0, 1), kResultOk);
    }
    EXPECT_EQ(c->vtbl->getRoutingInfo(c, nullptr, nullptr), kNotImplemented);

    IAudioProcessor* p = plugin->processor();
    EXPECT_EQ(p->vtbl->getLatencySamples(p), 0u);
    EXPECT_EQ(p->vtbl->getTailSamples(p), 0u);
    EXPECT_EQ(p->vtbl->canProcessSampleSize(p, kSample32), kResultTrue);
    // The same answer has to hold in setupProcessing and process, which the wrong-use test below
    // checks with kSample64.
    EXPECT_EQ(p->vtbl->canProcessSampleSize(p, kSample64), kResultFalse);
}

// Stereo in and out is the one arrangement; any other is refused and the
// buses stay stereo.
TEST(Vst3Buses, OnlyStereoArrangementsAreTaken) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    IAudioProcessor* p = plugin->processor();
    // 0x3F sets six speaker bits, one for each channel of 5.1.
    const SpeakerArrangement stereo = kArrangementStereo, mono = kSpeakerM, surround = 0x3F;
    // Left and centre is a pair of channels but not stereo, so the case built on it fails a check
    // that merely counts channels.
    const SpeakerArrangement lr = kSpeakerL | kSpeakerR, lc = kSpeakerL | kSpeakerC;
    struct Case {
        const char* name;
        // One entry stands for one bus, so the length of each vector is the bus count sent to the
        // plug-in.
        std::vector<SpeakerArrangement> ins, outs;
        tresult answer;
    };
    const Case cases[] = {
        {"stereo to stereo", {stereo}, {stereo}, kResultTrue},
        {"mono to mono", {mono}, {mono}, kResultFalse},
        {"mono to stereo", {mono}, {stereo}, kResultFalse},
        {"stereo to mono", {stereo}, {mono}, kResultFalse},
        {"5.1", {surround}, {surround}, kResultFalse},
        {"left and centre", {lc}, {lr}, kResultFalse},
        {"no input", {}, {stereo}, kResultFalse},
        {"no output", {stereo}, {}, kResultFalse},
        {"two inputs", {stereo, stereo}, {stereo}, kResultFalse},
        {"two outputs", {stereo}, {stereo, stereo}, kResultFalse},
        {"empty arrangement", {0}, {0}, kResultFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const while the call takes pointers to writable arrays, so copies are
        // passed. An empty list goes out as a null pointer with a count of 0.
        std::vector<SpeakerArrangement> ins = c.ins, outs = c.outs;
        EXPECT_EQ(p->vtbl->setBusArrangements(p, ins.empty() ? nullptr : ins.data(), static_cast<int32_t>(ins.size()),
                                              outs.empty() ? nullptr : outs.data(), static_cast<int32_t>(outs.size())),
                  c.answer);
        for (int32_t dir : {kDirectionInput, kDirectionOutput}) {
            // Read after every case, in both directions, to catch a refusal that had already
            // stored one side: for stereo to mono, say, an output left as mono. Starting from 0
            // shows whether the value was written at all.
            SpeakerArrangement now = 0;
            EXPECT_EQ(p->vtbl->getBusArrangement(p, dir, 0, &now), kResultOk);
            EXPECT_EQ(now, stereo);
            EXPECT_EQ(p->vtbl->getBusArrangement(p, dir, 1, &now), kInvalidArgument);
        }
    }
    // The counts promise one entry in each list, but the lists are null, so the plug-in must look
    // at the pointers before it reads through them.
    EXPECT_NE(p->vtbl->setBusArrangements(p, nullptr, 1, nullptr, 1), kResultTrue);
    EXPECT_NE(p->vtbl->getBusArrangement(p, kDirectionInput, 0, nullptr), kResultOk);
}

// Process before setup and activation, double precision, broken records:
// refused, nothing written, and the plug-in works on afterwards.
TEST(Vst3WrongUse, RefusedWithoutHarm) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    IAudioProcessor* p = plugin->processor();
    StereoSignal in(64);
    StereoBuffer out(64);
    // 7.0 marks samples that were not touched. Writing silence would count as a change too, since
    // it replaces the mark with 0.
    out.left.assign(64, 7.0f);
    EXPECT_NE(plugin->process(in.channels, out.channels, 64), kResultOk) << "before setActive";
    EXPECT_EQ(out.left[0], 7.0f);

    ProcessSetup setup{kProcessRealtime, kSample64, 512, 48000};
    EXPECT_EQ(p->vtbl->setupProcessing(p, &setup), kResultFalse);
    EXPECT_NE(p->vtbl->setupProcessing(p, nullptr), kResultOk);
    // Setup, activation and start come in this order, and all three must succeed before the
    // records are tried. On an inactive plug-in each record would be refused for that reason alone
    // and the checks would prove nothing.
    ASSERT_TRUE(plugin->setup(512));
    ASSERT_TRUE(plugin->activate());
    EXPECT_EQ(p->vtbl->setupProcessing(p, &setup), kResultFalse) << "64-bit while active";
    setup.symbolicSampleSize = kSample32;
    EXPECT_EQ(p->vtbl->setupProcessing(p, &setup), kResultOk) << "again while active, as some hosts do";
    ASSERT_TRUE(plugin->startProcessing());

    // Records a host must not send are refused and write nothing.
    EXPECT_NE(p->vtbl->process(p, nullptr), kResultOk);
    AudioBusBuffers input{}, output{};
    input.numChannels = output.numChannels = 2;
    input.channelBuffers32 = in.channels;
    output.channelBuffers32 = out.channels;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    data.outputs = &output;
    data.symbolicSampleSize = kSample64;
    // The pointers still lead to float buffers. A plug-in that believed the 64-bit flag would
    // handle 64 doubles, 512 bytes, in channels that hold 256.
    EXPECT_EQ(p->vtbl->process(p, &data), kResultFalse) << "64-bit samples";
    data.symbolicSampleSize = kSample32;
    data.numSamples = -1;
    EXPECT_NE(p->vtbl->process(p, &data), kResultOk) << "negative frames";
    data.numSamples = 64;
    EXPECT_EQ(out.left[0], 7.0f);

    // A bus given without its two channels is refused and nothing changes;
    // without an input bus at all (a host may deactivate it) the output is
    // silence, and says so; without an output bus nothing is written.
    float* missing[2] = {in.channels[0], nullptr};
    // A refusal returns an error and leaves the parameter changes unread. The other two outcomes
    // return kResultOk and do take the changes, so a call without buses still delivers parameter
    // values.
    enum Outcome { kRefused, kSilence, kNothingWritten };
    struct Broken {
        const char* name;
        // The functions capture input, output and data by reference and damage those shared
        // records in place. The loop therefore rebuilds them before it calls spoil, and each case
        // has exactly one fault.
        std::function<void()> spoil;
        Outcome outcome;
    };
    const Broken cases[] = {
        {"an input channel missing", [&] { input.channelBuffers32 = missing; }, kRefused},
        {"no input channels", [&] { input.channelBuffers32 = nullptr; }, kRefused},
        {"one input channel", [&] { input.numChannels = 1; }, kRefused},
        {"an output channel missing", [&] { output.channelBuffers32 = missing; }, kRefused},
        {"one output channel", [&] { output.numChannels = 1; }, kRefused},
        {"no input bus", [&] { data.numInputs = 0; }, kSilence},
        {"no input record", [&] { data.inputs = nullptr; }, kSilence},
        {"no output bus", [&] { data.numOutputs = 0; }, kNothingWritten},
        {"no output record", [&] { data.outputs = nullptr; }, kNothingWritten},
    };
    ParameterChanges change;
    // The value 0.9 differs from the 0.25 set before each case, so the gain read afterwards tells
    // whether the block's changes were taken.
    change.add(ambivell_vst3::kGainId, 0, 0.9);
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that are accepted leave the gain at 0.9. Setting it back each time keeps the cases
        // independent of their order.
        plugin->setNormalized(ambivell_vst3::kGainId, 0.25);
        input = AudioBusBuffers{};
        output = AudioBusBuffers{};
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = in.channels;
        output.channelBuffers32 = out.channels;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = change.changes();
        out.left.assign(64, 7.0f);
        out.right.assign(64, 7.0f);
        c.spoil();
        const tresult result = p->vtbl->process(p, &data);
        if (c.outcome == kRefused) {
            EXPECT_NE(result, kResultOk);
            EXPECT_EQ(plugin->normalized(ambivell_vst3::kGainId), 0.25) << "the changes not taken either";
        } else {
            EXPECT_EQ(result, kResultOk);
            // The tolerance leaves room for a gain held as a float, where 0.9 is off by about
            // 2.4e-8. The refused cases can compare exactly because 0.25 has an exact float value.
            EXPECT_NEAR(plugin->normalized(ambivell_vst3::kGainId), 0.9, 1e-7);
        }
        const float written = c.outcome == kSilence ? 0.0f : 7.0f;
        EXPECT_EQ(out.left, std::vector<float>(64, written));
        EXPECT_EQ(out.right, std::vector<float>(64, written));
        if (c.outcome == kSilence) {
            // One bit for each silent channel: 1 for the left and 2 for the right make 3.
            EXPECT_EQ(output.silenceFlags, 3u);
        }
    }
    // Without this the good block below would bring the gain to 0.9 again, and the later check for
    // 0.25 would fail.
    data.inputParameterChanges = nullptr;
    plugin->setNormalized(ambivell_vst3::kGainId, 0.25);
    // The array missing holds the input's own left channel and also serves as the output in one
    // case. A process that wrote the first channel before it noticed the null second one would
    // have altered this signal.
    EXPECT_EQ(in.left, StereoSignal(64).left) << "the input is never written";

    // And real blocks still work.
    input.numChannels = 2;
    input.channelBuffers32 = in.channels;
    output.channelBuffers32 = out.channels;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &input;
    // The last case left data.outputs null, so the pointer has to be put back before a real block
    // can be processed.
    data.outputs = &output;
    EXPECT_EQ(p->vtbl->process(p, &data), kResultOk);
    // Both no-output cases leave the buffer full of 7.0, so a different first sample can only come
    // from the block just processed.
    EXPECT_NE(out.left[0], 7.0f);

    // Unknown IDs and null pointers on the controller side.
    IEditController* e = plugin->controller();
    String128 text;
    // Starts outside the normalized range of 0 to 1, so the later comparison with -1 shows that
    // none of the refused calls wrote to it.
    double value = -1;
    ParameterInfo info;
    // The text and value calls take a parameter ID, while getParameterInfo takes an index. With
    // three parameters, 3 is refused as either.
    EXPECT_EQ(e->vtbl->getParamStringByValue(e, 3, 0.5, text), kInvalidArgument);
    EXPECT_EQ(e->vtbl->getParamValueByString(e, 77, u"-6", &value), kInvalidArgument);
    EXPECT_EQ(e->vtbl->setParamNormalized(e, 3, 0.5), kInvalidArgument);
    EXPECT_EQ(e->vtbl->getParameterInfo(e, 3, &info), kInvalidArgument);
    EXPECT_EQ(e->vtbl->getParameterInfo(e, -1, &info), kInvalidArgument);
    EXPECT_NE(e->vtbl->getParameterInfo(e, 0, nullptr), kResultOk);
    EXPECT_NE(e->vtbl->getParamStringByValue(e, 0, 0.5, nullptr), kResultOk);
    EXPECT_NE(e->vtbl->getParamValueByString(e, 0, nullptr, &value), kResultOk);
    EXPECT_NE(e->vtbl->getParamValueByString(e, 0, u"-6", nullptr), kResultOk);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(e->vtbl->createView(e, nullptr), nullptr);
    EXPECT_EQ(e->vtbl->createView(e, "other"), nullptr);
    // The component and the controller have state calls of their own, so each is given a null
    // stream separately.
    EXPECT_NE(plugin->component()->vtbl->setState(plugin->component(), nullptr), kResultOk);
    EXPECT_NE(plugin->component()->vtbl->getState(plugin->component(), nullptr), kResultOk);
    EXPECT_NE(e->vtbl->setComponentState(e, nullptr), kResultOk);
    EXPECT_NE(e->vtbl->getState(e, nullptr), kResultOk);
    EXPECT_NE(e->vtbl->setState(e, nullptr), kResultOk);
    EXPECT_EQ(plugin->normalized(0), 0.25) << "nothing above changed the gain";

    IUnitInfo* u = plugin->unitInfo();
    UnitInfo unit;
    ProgramListInfo list;
    // There is one unit and one program list, both at index 0. getProgramName takes a list ID
    // instead of an index, and its four programs are numbered 0 to 3, which makes 4 the first bad
    // one.
    EXPECT_EQ(u->vtbl->getUnitInfo(u, 1, &unit), kInvalidArgument);
    EXPECT_EQ(u->vtbl->getProgramListInfo(u, 1, &list), kInvalidArgument);
    EXPECT_EQ(u->vtbl->getProgramName(u, 2, 0, text), kInvalidArgument);
    EXPECT_EQ(u->vtbl->getProgramName(u, ambivell_vst3::kFactoryListId, 4, text), kInvalidArgument);
    EXPECT_EQ(u->vtbl->getProgramName(u, ambivell_vst3::kFactoryListId, -1, text), kInvalidArgument);
    EXPECT_NE(u->vtbl->getProgramName(u, ambivell_vst3::kFactoryListId, 0, nullptr), kResultOk);
    EXPECT_NE(u->vtbl->getUnitInfo(u, 0, nullptr), kResultOk);

    // Stopping and deactivating twice, and a scanner's setActive(0) before
    // any activation, are harmless.
    EXPECT_TRUE(plugin->startProcessing(false));
    EXPECT_TRUE(plugin->startProcessing(false));
    EXPECT_TRUE(plugin->activate(false));
    EXPECT_TRUE(plugin->activate(false));
    // Deactivation must bring back the first state of this test, in which process was refused.
    EXPECT_NE(plugin->process(in.channels, out.channels, 64), kResultOk) << "after setActive(0)";
}

// Some callers switch processing and activity off before they have set anything up. Both calls
// must answer kResultOk, not an error, and must leave nothing behind that stops the normal start.
TEST(Vst3WrongUse, ScannerOrderOnAFreshComponent) {
    HostContext context;
    auto plugin = createVst3Plugin(context);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->processor()->vtbl->setProcessing(plugin->processor(), 0), kResultOk);
    EXPECT_EQ(plugin->component()->vtbl->setActive(plugin->component(), 0), kResultOk);
    EXPECT_TRUE(plugin->start(256)) << "and it starts normally after";
}

}  // namespace
