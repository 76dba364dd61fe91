// What a CLAP host learns of Ambivell through clap_entry: identity, ports,
// the parameter and its texts, the factory presets, and refusals of calls a
// host must not make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/formats/clap/clap_fixture.h"
#include "tests/formats/typed_value_table.h"
#include "host/vst2/plugin_instance.h"
#include "tests/support/test_plugin.h"

namespace {

// The test takes the steps of a host in order, from entry to factory to descriptor to instance,
// and each pointer is asserted before the next step reads through it.
TEST(ClapIdentity, EntryFactoryAndDescriptor) {
    const clap_plugin_entry& entry = clapLibrary().entry();
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_EQ(entry.clap_version.minor, 2u);
    // An unknown id and a null id get the same answer, so the entry has to cope with a null
    // pointer before it compares any text.
    EXPECT_EQ(entry.get_factory("clap.no-such-factory"), nullptr);
    EXPECT_EQ(entry.get_factory(nullptr), nullptr);

    const clap_plugin_factory* factory = clapLibrary().pluginFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->get_plugin_count(factory), 1u);
    // With a count of 1 the sole valid index is 0, so index 1 is the first one out of range and
    // must give null.
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    const clap_plugin_descriptor* d = factory->get_plugin_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->clap_version.major, 1u);
    EXPECT_STREQ(d->id, kAmbivellId);
    EXPECT_STREQ(d->name, "Ambivell");
    EXPECT_STREQ(d->vendor, "Corvane Audio DSP");
    EXPECT_STREQ(d->version, "1.0.0");
    ASSERT_NE(d->description, nullptr);
    EXPECT_GT(std::strlen(d->description), 0u);
    // These texts may be empty but not null, since a host may read them without a check.
    for (const char* text : {d->url, d->manual_url, d->support_url}) EXPECT_NE(text, nullptr);
    std::vector<std::string> features;
    // The list ends at a null pointer, not at a known length. If the list itself were null, the
    // vector would stay empty and the comparison below would fail without a crash. That comparison
    // also fixes the order of the features.
    for (const char* const* f = d->features; f && *f; ++f) features.push_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "utility", "mixing", "stereo"}));

    // The instance carries the same descriptor.
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    // This compares addresses, not contents: an equal copy of the descriptor would fail.
    EXPECT_EQ(plugin->plugin()->desc, d);
}

// A host may load the library more than once: each init has its deinit,
// and the library serves until the last.
TEST(ClapIdentity, LoadedTwiceServesUntilTheLastDeinit) {
    const clap_plugin_entry& entry = clapLibrary().entry();
    // The refused init must not disturb the library, because the rest of the test goes on using
    // it.
    EXPECT_FALSE(entry.init(nullptr));
    std::string error;
    auto second = ClapLibrary::open(clapPluginPath(), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(&second->entry(), &entry) << "the same module, loaded once by the system";
    {
        // The inner scope ends this instance before the second handle is released, so no plugin
        // outlives the library handle it was created from. Within the scope the host is declared
        // first and so destroyed last.
        ClapHost host;
        auto plugin = ClapInstance::create(*second, host, kAmbivellId, &error);
        EXPECT_TRUE(plugin) << error;
    }
    // From here just the shared handle is left. Creating a plugin after this point shows that
    // releasing one user did not shut the module down for the other.
    second.reset();
    ClapHost host;
    auto plugin = createClapPlugin(host);
    EXPECT_TRUE(plugin);
}

TEST(ClapIdentity, OneStereoPairInPlaceSinglePrecision) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    const auto* ports = plugin->extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE(ports, nullptr);
    // Both records are kept outside the loop, input in slot 0 and output in slot 1, because the
    // pairing can be checked only once both are filled.
    clap_audio_port_info info[2];
    for (bool isInput : {true, false}) {
        SCOPED_TRACE(isInput ? "input" : "output");
        ASSERT_EQ(ports->count(plugin->plugin(), isInput), 1u);
        clap_audio_port_info& port = info[isInput ? 0 : 1];
        ASSERT_TRUE(ports->get(plugin->plugin(), 0, isInput, &port));
        // The flags are compared as a whole, so an extra flag fails as surely as a missing one.
        EXPECT_EQ(port.flags, CLAP_AUDIO_PORT_IS_MAIN);  // no 64-bit flag: single precision only
        EXPECT_EQ(port.channel_count, 2u);
        EXPECT_STREQ(port.port_type, "stereo");
        EXPECT_GT(std::strlen(port.name), 0u);
        clap_audio_port_info unused;
        // One port per direction makes index 1 out of range. The call after it has a valid index
        // but nowhere to write, and must be refused too.
        EXPECT_FALSE(ports->get(plugin->plugin(), 1, isInput, &unused));
        EXPECT_FALSE(ports->get(plugin->plugin(), 0, isInput, nullptr));
    }
    // In-place processing needs the pair to agree in both directions: each port names the id of
    // the other. A pairing declared on one side alone fails one of these two checks.
    EXPECT_EQ(info[0].in_place_pair, info[1].id);
    EXPECT_EQ(info[1].in_place_pair, info[0].id);

    const auto* latency = plugin->extension<clap_plugin_latency>(CLAP_EXT_LATENCY);
    ASSERT_NE(latency, nullptr);
    ASSERT_TRUE(plugin->activate());
    // The latency is read once the plugin is active. Zero frames means that a host has no delay to
    // compensate for.
    EXPECT_EQ(latency->get(plugin->plugin()), 0u);
}

TEST(ClapParameter, InfoAndValue) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    const clap_plugin_params* params = plugin->params();
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->count(plugin->plugin()), 1u);
    clap_param_info info;
    ASSERT_TRUE(params->get_info(plugin->plugin(), 0, &info));
    EXPECT_STREQ(info.name, "Gain");
    EXPECT_STREQ(info.module, "");
    // Exact equality again: the parameter is automatable and carries no other flag, such as
    // stepped, hidden or read-only.
    EXPECT_EQ(info.flags, CLAP_PARAM_IS_AUTOMATABLE);
    EXPECT_EQ(info.min_value, 0.0);
    EXPECT_EQ(info.max_value, 1.0);
    EXPECT_EQ(info.default_value, 0.25);
    // A new instance must already hold the default it reports. The id comes from the info record,
    // as a host would take it, and is not assumed.
    EXPECT_EQ(plugin->value(info.id), 0.25);
    EXPECT_FALSE(params->get_info(plugin->plugin(), 1, &info));
    EXPECT_FALSE(params->get_info(plugin->plugin(), 0, nullptr));
    double v = 0;
    // There is just one parameter, so the id after its own is unknown whatever id the plugin uses.
    EXPECT_FALSE(params->get_value(plugin->plugin(), info.id + 1, &v));
    EXPECT_FALSE(params->get_value(plugin->plugin(), info.id, nullptr));
}

// value_to_text reads as the VST 2.4 display of the same value, with its unit.
TEST(ClapParameter, ValueTextsAreTheDisplaysOfTheVstLibrary) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts are 20 * log10(value), so 0.5 gives -6.02060 and 0.01 gives -40.0000. The number
    // fills eight characters, sign included, and further digits are cut, not rounded: 0.999999 is
    // about -0.0000087 dB, which would round to -0.00001 but shows as -0.00000. Zero has no finite
    // logarithm and shows as -oo.
    const Case cases[] = {{0.25, "-12.0412 dB"},    {0.5, "-6.02060 dB"},      {0.75, "-2.49877 dB"},
                          {1.0, "0.000000 dB"},     {0.0, "-oo dB"},           {0.01, "-40.0000 dB"},
                          {0.00001, "-100.000 dB"}, {0.999999, "-0.00000 dB"}, {0.6, "-4.43697 dB"}};
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    PluginHost vstHost;
    auto vst = createPlugin(vstHost);
    ASSERT_TRUE(vst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plugin->valueText(c.value), c.text);
        // The VST display has no value argument and shows the current parameter, so the value must
        // be set before the text is read. It is narrowed to float here, and values such as 0.6
        // that float cannot hold exactly must still give the same text.
        vst->setParameter(0, static_cast<float>(c.value));
        // The VST side gives number and unit through two separate opcodes. Joined by a space they
        // must equal the single CLAP text.
        EXPECT_EQ(plugin->valueText(c.value), vst->text(effGetParamDisplay) + " " + vst->text(effGetParamLabel));
    }
    // Formatting another value changes nothing.
    EXPECT_EQ(plugin->value(), 0.25);

    // The text "-12.0412 dB" needs 12 bytes with its terminator. Four are too few, and the call
    // must fail instead of handing back a shortened text.
    char small[4];
    EXPECT_FALSE(plugin->params()->value_to_text(plugin->plugin(), 0, 0.25, small, sizeof small));
    EXPECT_FALSE(plugin->params()->value_to_text(plugin->plugin(), 0, 0.25, nullptr, 64));
    EXPECT_FALSE(plugin->params()->value_to_text(plugin->plugin(), 0, std::nan(""), small, sizeof small));
    EXPECT_FALSE(plugin->params()->value_to_text(plugin->plugin(), 5, 0.25, small, sizeof small));
}

// The one rule of typed_value_table.h through text_to_value, and the value
// read shown by value_to_text (with the unit a CLAP host shows).
TEST(ClapParameter, TypedTextsFollowTheOneRule) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    for (const TypedValueCase& c : kTypedValues) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // -1 lies outside the range 0 to 1, so if it is still there after a refusal, the output
        // was left untouched.
        double value = -1;
        // The return value is compared with the table's verdict, so a text wrongly accepted fails
        // just like one wrongly refused.
        ASSERT_EQ(plugin->params()->text_to_value(plugin->plugin(), 0, c.typed, &value), c.accepted);
        if (c.accepted)
            EXPECT_EQ(plugin->valueText(value), std::string(c.shown) + " dB");
        else
            EXPECT_EQ(value, -1);
    }
    double value = -1;
    EXPECT_TRUE(plugin->params()->text_to_value(plugin->plugin(), 0, "-inf", &value));
    EXPECT_EQ(value, 0.0);
    // +3 dB would be a gain of about 1.41, above the maximum of 1.0, so the text is accepted and
    // the value is held at the maximum.
    EXPECT_TRUE(plugin->params()->text_to_value(plugin->plugin(), 0, "+3", &value));
    EXPECT_EQ(value, 1.0);
    // A null text, a null output and an unknown parameter id are each refused while the other
    // arguments stay valid, so each refusal has a single cause.
    EXPECT_FALSE(plugin->params()->text_to_value(plugin->plugin(), 0, nullptr, &value));
    EXPECT_FALSE(plugin->params()->text_to_value(plugin->plugin(), 0, "-6", nullptr));
    EXPECT_FALSE(plugin->params()->text_to_value(plugin->plugin(), 3, "-6", &value));
    EXPECT_EQ(plugin->value(), 0.25) << "reading a text sets nothing";
}

// Every shown text, unit and all, reads back as a value shown the same.
TEST(ClapParameter, ShownTextsReadBackAsThemselves) {
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    forRoundTripValues([&](float v) {
        const std::string shown = plugin->valueText(v);
        double back = -1;
        // A failed ASSERT returns from the lambda alone, not from the test body.
        ASSERT_TRUE(plugin->params()->text_to_value(plugin->plugin(), 0, shown.c_str(), &back)) << shown;
        // The texts are compared, not the values, because a shown text has lost digits. For
        // example 0.75 shows as -2.49877 dB, which is a gain of about 0.7500004: a different
        // number, but it must show the same text again.
        EXPECT_EQ(plugin->valueText(back), shown) << v;
    });
}

// After the factory checks, one instance is taken through its whole life, so the order of steps
// matters: each refusal is checked in the state left by the calls before it, and the value 0.5 set
// midway is expected again later.
TEST(ClapWrongUse, RefusedWithoutHarm) {
    const clap_plugin_factory* factory = clapLibrary().pluginFactory();
    ClapHost host;
    EXPECT_EQ(factory->create_plugin(factory, host.record(), "com.corvane.other"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, host.record(), nullptr), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, kAmbivellId), nullptr);
    // The copy differs from the accepted host record in its version alone, so the version must be
    // the reason for the refusal.
    clap_host oldHost = *host.record();
    oldHost.clap_version = {0, 9, 0};
    EXPECT_EQ(factory->create_plugin(factory, &oldHost, kAmbivellId), nullptr);

    // Destroyed without init, and init twice.
    const clap_plugin* bare = factory->create_plugin(factory, host.record(), kAmbivellId);
    ASSERT_NE(bare, nullptr);
    // This record comes straight from the factory with no ClapInstance around it, so the test must
    // destroy it itself.
    bare->destroy(bare);

    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    const clap_plugin* p = plugin->plugin();
    EXPECT_FALSE(p->init(p));
    EXPECT_EQ(p->get_extension(p, "clap.no-such-extension"), nullptr);
    EXPECT_EQ(p->get_extension(p, nullptr), nullptr);

    StereoSignal in(64);
    StereoBuffer out(64);
    // An empty event list keeps the parameter still in the blocks that use it.
    InputEvents none;
    // Processing before activate, and before start_processing.
    EXPECT_FALSE(p->start_processing(p));
    EXPECT_EQ(plugin->process(in.channels, out.channels, 64, none, nullptr), CLAP_PROCESS_ERROR);
    // A sample rate of zero is refused, and so on the next line is a minimum block of 128 above a
    // maximum of 64. Both must leave the plugin inactive, or the valid activation after them would
    // fail.
    EXPECT_FALSE(plugin->activate(0, 1, 64));
    EXPECT_FALSE(plugin->activate(48000, 128, 64));
    ASSERT_TRUE(plugin->activate(48000, 1, 64));
    // Activating twice without a deactivate between is refused, even with the same settings.
    EXPECT_FALSE(plugin->activate(48000, 1, 64));
    // Being active is not enough: until processing is started, a block is still an error.
    EXPECT_EQ(plugin->process(in.channels, out.channels, 64, none, nullptr), CLAP_PROCESS_ERROR);
    ASSERT_TRUE(plugin->startProcessing());
    EXPECT_FALSE(plugin->startProcessing());
    EXPECT_EQ(p->process(p, nullptr), CLAP_PROCESS_ERROR);

    // Blocks without usable buffers are errors; the parameter still follows.
    clap_process broken{};
    broken.frames_count = 64;
    InputEvents change;
    change.addValue(0, 0, 0.5);
    broken.in_events = change.list();
    EXPECT_EQ(p->process(p, &broken), CLAP_PROCESS_ERROR);
    // The error concerns the audio alone. The event was read before or despite it, and moved the
    // value from 0.25 to 0.5.
    EXPECT_EQ(plugin->value(), 0.5);
    // The channel array exists but its second entry is null, so checking the array pointer and the
    // channel count alone would not catch it.
    float* missing[2] = {in.channels[0], nullptr};
    clap_audio_buffer input{missing, nullptr, 2, 0, 0}, output{out.channels, nullptr, 2, 0, 0};
    // The process record holds the addresses of these buffers, so a later assignment to input
    // changes what the plugin sees without touching the record.
    broken.audio_inputs = &input;
    broken.audio_outputs = &output;
    broken.audio_inputs_count = broken.audio_outputs_count = 1;
    // A null event list must be tolerated too, and it keeps the change to 0.5 from being sent
    // again.
    broken.in_events = nullptr;
    EXPECT_EQ(p->process(p, &broken), CLAP_PROCESS_ERROR);
    // Now the channel array itself is missing, while the count still claims two channels.
    input = {nullptr, nullptr, 2, 0, 0};
    EXPECT_EQ(p->process(p, &broken), CLAP_PROCESS_ERROR);

    // Events of other kinds and of other parameters are passed over.
    InputEvents other;
    // Parameter 7 does not exist, so its 0.9 must not land on the one parameter there is.
    other.addValue(0, 7, 0.9);
    // The type number is that of a parameter value, but the event lies in space 1 and not in the
    // core space 0, where that number has its meaning.
    other.addRaw(clap_event_header{sizeof(clap_event_header), 0, 1, CLAP_EVENT_PARAM_VALUE, 0});
    // Here space and type are right, but the stated size covers the header alone. Reading a value
    // from it would go past the end of the event, so the size must be checked before the cast.
    other.addRaw(clap_event_header{sizeof(clap_event_header), 0, 0, CLAP_EVENT_PARAM_VALUE, 0});
    other.addRaw(clap_event_header{sizeof(clap_event_header), 3, 0, CLAP_EVENT_TRANSPORT, 0});
    // This event has the right kind and the right parameter, but its value is not a number, and
    // storing it would spoil the gain.
    other.addValue(1, 0, std::nan(""));
    // Events that are passed over do not fail the block: it is processed as usual, and the value
    // stays at 0.5.
    EXPECT_EQ(plugin->process(in.channels, out.channels, 64, other, nullptr), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(plugin->value(), 0.5);

    plugin->stopProcessing();
    // Stopping returns the plugin to active but not processing, where a block is an error as it
    // was before the start.
    EXPECT_EQ(plugin->process(in.channels, out.channels, 64, none, nullptr), CLAP_PROCESS_ERROR);

    const auto* state = plugin->extension<clap_plugin_state>(CLAP_EXT_STATE);
    EXPECT_FALSE(state->save(p, nullptr));
    EXPECT_FALSE(state->load(p, nullptr));
    const auto* presets = plugin->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
    ASSERT_NE(presets, nullptr);
    // A null location is normal for presets held in the plugin itself, so it is the null key that
    // must be refused.
    EXPECT_FALSE(presets->from_location(p, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));

    // The extensions' functions with a record that is not ours.
    clap_plugin stranger = *p;
    stranger.desc = nullptr;
    // The copy keeps the function pointers and differs in its descriptor alone. The count has no
    // way to report an error, so a foreign record reads as having no parameters.
    EXPECT_EQ(plugin->params()->count(&stranger), 0u);
    EXPECT_FALSE(stranger.activate(&stranger, 48000, 1, 64));
    // This covers the whole test: none of the refusals above may lead the plugin to call its host
    // from the wrong thread.
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

// ---- Factory presets: discovery and load ----

struct Indexer {
    clap_preset_discovery_indexer record;
    std::vector<clap_preset_discovery_location> locations;
    Indexer() {
        // The functions are assigned by position, so they must stand in the order of the members
        // of the C struct.
        record = {CLAP_VERSION_OURS, "test indexer",  "Corvane",        "",       "1", this,
                  declareFiletype,   declareLocation, declareSoundpack, extension};
    }
    static bool CLAP_ABI declareFiletype(const clap_preset_discovery_indexer*, const clap_preset_discovery_filetype*) {
        return true;
    }
    static bool CLAP_ABI declareLocation(const clap_preset_discovery_indexer* ix,
                                         const clap_preset_discovery_location* location) {
        // The struct is copied, but the text pointers inside it still belong to the provider. They
        // should be read before the provider is destroyed, as the test below does.
        static_cast<Indexer*>(ix->indexer_data)->locations.push_back(*location);
        return true;
    }
    static bool CLAP_ABI declareSoundpack(const clap_preset_discovery_indexer*,
                                          const clap_preset_discovery_soundpack*) {
        return true;
    }
    // The indexer offers no extensions, so a provider has to manage without them.
    static const void* CLAP_ABI extension(const clap_preset_discovery_indexer*, const char*) { return nullptr; }
};

// Collects the presets a provider reports. They arrive as a stream of calls: beginPreset opens an
// entry, and the calls after it describe that entry until the next one begins. As with Indexer,
// the record points back to its own object, so a Receiver must not be copied or moved while in
// use.
struct Receiver {
    struct Preset {
        // Name and key are stored as copies, so they remain valid after the provider is destroyed,
        // which is when the test reads them.
        std::string name, key;
        std::vector<std::string> pluginIds;
        uint32_t flags = 0;
    };
    clap_preset_discovery_metadata_receiver record;
    std::vector<Preset> presets;
    int errors = 0;
    Receiver() {
        record = {this,       onError,        beginPreset,   addPluginId, setSoundpack, setFlags,
                  addCreator, setDescription, setTimestamps, addFeature,  addExtra};
    }
    static Receiver* of(const clap_preset_discovery_metadata_receiver* r) {
        return static_cast<Receiver*>(r->receiver_data);
    }
    static void CLAP_ABI onError(const clap_preset_discovery_metadata_receiver* r, int32_t, const char*) {
        ++of(r)->errors;
    }
    static bool CLAP_ABI beginPreset(const clap_preset_discovery_metadata_receiver* r, const char* name,
                                     const char* key) {
        // A std::string must not be built from a null pointer, so a missing name or key is stored
        // as an empty text.
        of(r)->presets.push_back(Preset{name ? name : "", key ? key : "", {}, 0});
        return true;
    }
    static void CLAP_ABI addPluginId(const clap_preset_discovery_metadata_receiver* r,
                                     const clap_universal_plugin_id* id) {
        // This needs an entry opened by beginPreset, since back() on an empty vector is undefined.
        // The ABI and id are joined as "clap:" followed by the plugin id, so one comparison covers
        // both.
        of(r)->presets.back().pluginIds.push_back(std::string(id->abi) + ":" + id->id);
    }
    static void CLAP_ABI setSoundpack(const clap_preset_discovery_metadata_receiver*, const char*) {}
    static void CLAP_ABI setFlags(const clap_preset_discovery_metadata_receiver* r, uint32_t flags) {
        of(r)->presets.back().flags = flags;
    }
    // The callbacks with empty bodies ignore their data, but each slot still needs a function a
    // provider can call.
    static void CLAP_ABI addCreator(const clap_preset_discovery_metadata_receiver*, const char*) {}
    static void CLAP_ABI setDescription(const clap_preset_discovery_metadata_receiver*, const char*) {}
    static void CLAP_ABI setTimestamps(const clap_preset_discovery_metadata_receiver*, uint64_t, uint64_t) {}
    static void CLAP_ABI addFeature(const clap_preset_discovery_metadata_receiver*, const char*) {}
    static void CLAP_ABI addExtra(const clap_preset_discovery_metadata_receiver*, const char*, const char*) {}
};

TEST(ClapPresets, DiscoveredThenLoaded) {
    // Hosts may ask under the current id or the older compatibility id, and both must find a
    // factory.
    for (const char* id : {CLAP_PRESET_DISCOVERY_FACTORY_ID, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT})
        ASSERT_NE(clapLibrary().factory(id), nullptr) << id;
    const auto* factory =
        static_cast<const clap_preset_discovery_factory*>(clapLibrary().factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
    ASSERT_EQ(factory->count(factory), 1u);
    const clap_preset_discovery_provider_descriptor* d = factory->get_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
    EXPECT_STREQ(d->vendor, "Corvane Audio DSP");

    Indexer indexer;
    EXPECT_EQ(factory->create(factory, &indexer.record, "no.such.provider"), nullptr);
    EXPECT_EQ(factory->create(factory, nullptr, d->id), nullptr);
    const clap_preset_discovery_provider* provider = factory->create(factory, &indexer.record, d->id);
    ASSERT_NE(provider, nullptr);
    // A provider declares its locations during init, so the list of the indexer is checked only
    // after this call.
    ASSERT_TRUE(provider->init(provider));
    ASSERT_EQ(indexer.locations.size(), 1u);
    EXPECT_EQ(indexer.locations[0].kind, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);
    // Presets built into the plugin have no path, so the location is null and the kind alone says
    // where they are.
    EXPECT_EQ(indexer.locations[0].location, nullptr);
    EXPECT_EQ(indexer.locations[0].flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);

    Receiver receiver;
    ASSERT_TRUE(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &receiver.record));
    // The provider declared no file location, so this must fail through its return value. The
    // error count checked below stays at 0, so onError must not be called for it.
    EXPECT_FALSE(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/x", &receiver.record));
    provider->destroy(provider);
    EXPECT_EQ(receiver.errors, 0);
    const std::vector<std::string> names = {"Es-tereo", "Abieeerto", "Super-estereo", "Mega-estereo"};
    ASSERT_EQ(receiver.presets.size(), names.size());

    // Each preset loads its program with its factory value, whatever the
    // program was changed to before.
    ClapHost host;
    auto plugin = createClapPlugin(host);
    ASSERT_TRUE(plugin);
    const auto* load = plugin->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(plugin->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD_COMPAT), load);
    InputEvents edit;
    // This moves the current program away from its factory value of 0.25, so the first load below
    // has something to restore.
    edit.addValue(0, 0, 0.1);
    plugin->flush(edit, nullptr);
    // Values, names and reported presets are matched by index: the preset at k = 1 is "Abieeerto"
    // and must load 0.5.
    const double values[] = {0.25, 0.5, 0.75, 1.0};
    for (size_t k = 0; k < names.size(); ++k) {
        const Receiver::Preset& preset = receiver.presets[k];
        SCOPED_TRACE(preset.name);
        EXPECT_EQ(preset.name, names[k]);
        EXPECT_EQ(preset.pluginIds, std::vector<std::string>{std::string("clap:") + kAmbivellId});
        EXPECT_EQ(preset.flags, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        // The key is handed back just as the provider reported it, which ties discovery and
        // loading together.
        ASSERT_TRUE(
            load->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, preset.key.c_str()));
        EXPECT_EQ(plugin->value(), values[k]);
        // A load is complete only when the host has heard of it: once with the key of the preset,
        // and once with a request to read the values again.
        EXPECT_EQ(host.presetsLoaded.back(), preset.key);
        EXPECT_EQ(host.rescans.back(), CLAP_PARAM_RESCAN_VALUES);
    }
    // Only the keys listed above load: no other spelling of their numbers,
    // no unnamed program, nothing outside the bank.
    // clang-format off
    const char* const badKeys[] = {
        "03", "00", "0000000000000000000002", "+1", " 1", "1 ", "1\n", "0x1", "1.0", "1e0",
        "\xd9\xa1" /* an Arabic-Indic one */, "4", "7", "8", "-1", "-0", "4294967296", "x", "", "01x",
    };
    // clang-format on
    for (const char* key : badKeys) {
        SCOPED_TRACE(std::string("key \"") + key + "\"");
        // The counts are taken before the call, so each key is judged by what it adds and not by
        // what earlier keys left behind.
        const size_t errors = host.presetErrors.size(), loads = host.presetsLoaded.size();
        EXPECT_FALSE(load->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, key));
        ASSERT_EQ(host.presetErrors.size(), errors + 1) << "the host is told why";
        // rfind with position 0 can match at the very start alone, so this asks whether the
        // message begins with the key. For "03" it must begin with "03: ".
        EXPECT_EQ(host.presetErrors.back().rfind(std::string(key) + ": ", 0), 0u) << host.presetErrors.back();
        // 1.0 was left by the last preset loaded above. A refused key must keep that value and, as
        // the next check shows, must not be announced as loaded.
        EXPECT_EQ(plugin->value(), 1.0);
        EXPECT_EQ(host.presetsLoaded.size(), loads);
    }
    EXPECT_FALSE(load->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
    // A file location is refused even with a key given, so the kind of location must be checked as
    // well as the key.
    EXPECT_FALSE(load->from_location(plugin->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_FILE, "/tmp/a.preset", "0"));
    EXPECT_EQ(plugin->value(), 1.0);
    EXPECT_EQ(host.wrongThreadCalls.load(), 0);
}

}  // namespace
