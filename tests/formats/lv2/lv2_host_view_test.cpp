// What an LV2 host reads about the bundle through lilv: the URI, the name,
// the ports with their ranges, the UI, and the four presets with their
// names and values, which must be what the VST 2.4 library's programs say.
#include <gtest/gtest.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "tests/formats/lv2/lilv_bundle.h"
#include "formats/lv2/lv2_ports.h"
#include "tests/support/test_plugin.h"

namespace {

// An X11 host shows X11 UIs as they are, without a wrapper.
unsigned sameToolkit(const char* container, const char* ui) { return std::strcmp(container, ui) == 0 ? 1 : 0; }

// GoogleTest builds a new fixture for each test, so each one loads its own lilv world and no nodes
// carry over.
class HostView : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use plugin without a
    // null check.
    void SetUp() override {
        plugin = bundle.plugin();
        ASSERT_TRUE(plugin) << "no plug-in " AMBIVELL_LV2_URI " in LV2_PATH";
    }

    // Returns the object of one matching statement as text, or an empty string when there is none.
    // The text is copied before the node is freed, since the node owns its characters.
    std::string value(const LilvNode* subject, const char* predicate) {
        LilvNode* found = lilv_world_get(bundle.world(), subject, bundle.uri(predicate), nullptr);
        std::string out = found ? lilv_node_as_string(found) : "";
        lilv_node_free(found);
        return out;
    }

    // Owns the world that plugin points into, so plugin is valid only as long as this member.
    LilvBundle bundle;
    const LilvPlugin* plugin = nullptr;
};

TEST_F(HostView, NamesTheEffectAndItsVendor) {
    EXPECT_STREQ(lilv_node_as_uri(lilv_plugin_get_uri(plugin)), AMBIVELL_LV2_URI);
    // The name and author nodes are the caller's to free, unlike the URI node above, which stays
    // the plug-in's.
    LilvNode* name = lilv_plugin_get_name(plugin);
    LilvNode* author = lilv_plugin_get_author_name(plugin);
    ASSERT_TRUE(name && author);
    EXPECT_STREQ(lilv_node_as_string(name), "Ambivell");
    EXPECT_STREQ(lilv_node_as_string(author), "Corvane Audio DSP");
    lilv_node_free(name);
    lilv_node_free(author);
    EXPECT_TRUE(lilv_plugin_verify(plugin));

    // Its copyright as hosts show it: the licence of LICENSE, and the
    // maintainer by name.
    LilvNode* license = lilv_new_uri(bundle.world(), "http://usefulinc.com/ns/doap#license");
    LilvNodes* licenses = lilv_plugin_get_value(plugin, license);
    ASSERT_TRUE(licenses);
    ASSERT_EQ(lilv_nodes_size(licenses), 1u);
    EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(licenses)), "http://opensource.org/licenses/MIT");
    lilv_nodes_free(licenses);
    lilv_node_free(license);
    // The bundle path ends in a slash, so cutting its length off the library path leaves the bare
    // file name: "/x/a.lv2/ambivell_dsp.so" without "/x/a.lv2/". A library in a subfolder would
    // show that folder and fail.
    EXPECT_EQ(pathOf(lilv_plugin_get_library_uri(plugin)).substr(pathOf(lilv_plugin_get_bundle_uri(plugin)).size()),
              "ambivell_dsp.so");

    // Real-time capable, and nothing a host must provide.
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    EXPECT_EQ(lilv_nodes_size(required), 0u);
    lilv_nodes_free(required);
    LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
    // Only membership is checked, so further optional features may be added; a required one would
    // fail above.
    EXPECT_TRUE(lilv_nodes_contains(optional, bundle.uri(LV2_CORE__hardRTCapable)));
    lilv_nodes_free(optional);
    EXPECT_FALSE(lilv_plugin_has_latency(plugin));
}

TEST_F(HostView, HasStereoAudioPortsAndTheGainControl) {
    struct Expected {
        const char* symbol;
        const char* name;
        const char* kind;
        const char* direction;
    };
    // The row number is the port index, so this order has to follow the port numbering. Hosts
    // connect by index, while saved sessions and presets refer to the symbol.
    const Expected expected[] = {
        {"in_left", "Left in", LV2_CORE__AudioPort, LV2_CORE__InputPort},
        {"in_right", "Right in", LV2_CORE__AudioPort, LV2_CORE__InputPort},
        {"out_left", "Left out", LV2_CORE__AudioPort, LV2_CORE__OutputPort},
        {"out_right", "Right out", LV2_CORE__AudioPort, LV2_CORE__OutputPort},
        {"gain", "Gain", LV2_CORE__ControlPort, LV2_CORE__InputPort},
    };
    // Fatal, because five is also the number of table rows and the size of the arrays below, into
    // which lilv writes one entry per port.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin), 5u);
    for (uint32_t index = 0; index < 5; ++index) {
        SCOPED_TRACE(expected[index].symbol);
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), expected[index].symbol);
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_STREQ(name ? lilv_node_as_string(name) : "", expected[index].name);
        lilv_node_free(name);
        EXPECT_TRUE(lilv_port_is_a(plugin, port, bundle.uri(expected[index].kind)));
        EXPECT_TRUE(lilv_port_is_a(plugin, port, bundle.uri(expected[index].direction)));
    }

    float minimum[5], maximum[5], defaults[5];
    // lilv fills in NaN where a port states no such value, so only the gain's entries are
    // compared. 0, 1 and 0.25 are exact as floats, which allows a plain equality test.
    lilv_plugin_get_port_ranges_float(plugin, minimum, maximum, defaults);
    EXPECT_EQ(minimum[ambivell_lv2::kGain], 0.0f);
    EXPECT_EQ(maximum[ambivell_lv2::kGain], 1.0f);
    EXPECT_EQ(defaults[ambivell_lv2::kGain], 0.25f);
}

TEST_F(HostView, IsFiledAsASpatialPlugin) {
    const LilvPluginClass* filed = lilv_plugin_get_class(plugin);
    ASSERT_TRUE(filed);
    EXPECT_STREQ(lilv_node_as_uri(lilv_plugin_class_get_uri(filed)), LV2_CORE__SpatialPlugin);
    // The label belongs to the class, not the plug-in: it shows that lilv has loaded the class
    // definition as well.
    EXPECT_STREQ(lilv_node_as_string(lilv_plugin_class_get_label(filed)), "Spatial Plugin");
}

// Hosts that take a stereo stream whole (GStreamer among them) find the
// channels through a stereo input and a stereo output group.
TEST_F(HostView, PairsTheAudioPortsInStereoGroups) {
    struct Expected {
        const char* symbol;
        const char* direction;
        const char* designation;
        const char* group;
    };
    const Expected expected[] = {
        {"in_left", LV2_CORE__InputPort, LV2_PORT_GROUPS__left, AMBIVELL_LV2_INPUT_GROUP_URI},
        {"in_right", LV2_CORE__InputPort, LV2_PORT_GROUPS__right, AMBIVELL_LV2_INPUT_GROUP_URI},
        {"out_left", LV2_CORE__OutputPort, LV2_PORT_GROUPS__left, AMBIVELL_LV2_OUTPUT_GROUP_URI},
        {"out_right", LV2_CORE__OutputPort, LV2_PORT_GROUPS__right, AMBIVELL_LV2_OUTPUT_GROUP_URI},
    };
    for (const Expected& port : expected) {
        SCOPED_TRACE(port.symbol);
        // The designation alone is ambiguous, as left names both in_left and out_left; the port
        // class given with it decides between them.
        const LilvPort* found =
            lilv_plugin_get_port_by_designation(plugin, bundle.uri(port.direction), bundle.uri(port.designation));
        ASSERT_TRUE(found);
        EXPECT_STREQ(lilv_node_as_string(lilv_port_get_symbol(plugin, found)), port.symbol);
        LilvNodes* groups = lilv_port_get_value(plugin, found, bundle.uri(LV2_PORT_GROUPS__group));
        // Exactly one group: none would leave no first node to read, and with two a host could not
        // tell which one counts.
        ASSERT_EQ(lilv_nodes_size(groups), 1u);
        EXPECT_STREQ(lilv_node_as_uri(lilv_nodes_get_first(groups)), port.group);
        lilv_nodes_free(groups);
    }

    const LilvNode* input = bundle.uri(AMBIVELL_LV2_INPUT_GROUP_URI);
    const LilvNode* output = bundle.uri(AMBIVELL_LV2_OUTPUT_GROUP_URI);
    const LilvNode* type = bundle.uri(LILV_NS_RDF "type");
    // A group has several types at once, so each is asked for as a statement of its own. value()
    // would return just one of them.
    EXPECT_TRUE(lilv_world_ask(bundle.world(), input, type, bundle.uri(LV2_PORT_GROUPS__InputGroup)));
    EXPECT_TRUE(lilv_world_ask(bundle.world(), input, type, bundle.uri(LV2_PORT_GROUPS__StereoGroup)));
    EXPECT_TRUE(lilv_world_ask(bundle.world(), output, type, bundle.uri(LV2_PORT_GROUPS__OutputGroup)));
    EXPECT_TRUE(lilv_world_ask(bundle.world(), output, type, bundle.uri(LV2_PORT_GROUPS__StereoGroup)));
    // The output group names the input group as its source, which tells a host that the one is the
    // processed form of the other.
    EXPECT_TRUE(lilv_world_ask(bundle.world(), output, bundle.uri(LV2_PORT_GROUPS__source), input));
    EXPECT_EQ(value(lilv_plugin_get_uri(plugin), LV2_PORT_GROUPS__mainInput), AMBIVELL_LV2_INPUT_GROUP_URI);
    EXPECT_EQ(value(lilv_plugin_get_uri(plugin), LV2_PORT_GROUPS__mainOutput), AMBIVELL_LV2_OUTPUT_GROUP_URI);
}

TEST_F(HostView, OffersTheEmbeddedX11Ui) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    ASSERT_EQ(lilv_uis_size(uis), 1u);
    const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
    EXPECT_STREQ(lilv_node_as_uri(lilv_ui_get_uri(ui)), AMBIVELL_LV2_UI_URI);
    const LilvNode* type = nullptr;
    // lilv calls sameToolkit with the X11 class and the classes of the UI. A result above 0 means
    // the host can show it, and type receives the class that matched.
    EXPECT_TRUE(lilv_ui_is_supported(ui, sameToolkit, bundle.uri(LV2_UI__X11UI), &type));
    EXPECT_EQ(pathOf(lilv_ui_get_binary_uri(ui)).substr(pathOf(lilv_ui_get_bundle_uri(ui)).size()), "ambivell_ui.so");
    std::set<std::string> required;
    // The UI's features are read as plain statements about its URI. The set comparison below
    // ignores their order but fails on an extra requirement as well as on a missing one.
    LilvNodes* features =
        lilv_world_find_nodes(bundle.world(), lilv_ui_get_uri(ui), bundle.uri(LV2_CORE__requiredFeature), nullptr);
    LILV_FOREACH(nodes, i, features) required.insert(lilv_node_as_uri(lilv_nodes_get(features, i)));
    lilv_nodes_free(features);
    EXPECT_EQ(required, (std::set<std::string>{LV2_UI__parent, LV2_UI__idleInterface}));
    // The scale comes as an option the UI supports, through features it can
    // do without.
    const auto objects = [&](const char* predicate) {
        // Collects the URIs a predicate of the UI points to. They are copied as strings, so the
        // result outlives the nodes freed below.
        std::set<std::string> found;
        LilvNodes* nodes = lilv_world_find_nodes(bundle.world(), lilv_ui_get_uri(ui), bundle.uri(predicate), nullptr);
        // The first argument is the name prefix of lilv's collection functions and the last is the
        // variable; here both happen to be spelled nodes.
        LILV_FOREACH(nodes, i, nodes) found.insert(lilv_node_as_uri(lilv_nodes_get(nodes, i)));
        lilv_nodes_free(nodes);
        return found;
    };
    EXPECT_EQ(objects(LV2_OPTIONS__supportedOption), (std::set<std::string>{LV2_UI__scaleFactor}));
    // A required option would shut out hosts that pass no scale.
    EXPECT_TRUE(objects(LV2_OPTIONS__requiredOption).empty());
    const std::set<std::string> optional = objects(LV2_CORE__optionalFeature);
    EXPECT_EQ(optional.count(LV2_OPTIONS__options), 1u);
    EXPECT_EQ(optional.count(LV2_URID__map), 1u);
    // Freed last, as ui and its URI node belong to this collection.
    lilv_uis_free(uis);
}

// Checks the presets against fixed names and values first, then against the programs of the VST
// library, so that a change to just one of the two formats fails.
TEST_F(HostView, ListsTheFourPresetsOfTheEffectsPrograms) {
    const std::vector<LilvBundle::Preset> presets = bundle.presets();
    std::map<std::string, float> shown;
    for (const auto& preset : presets) {
        SCOPED_TRACE(preset.uri);
        // Fatal, since the next lines read the first value. A preset that set a second port would
        // fail here too.
        ASSERT_EQ(preset.values.size(), 1u);
        EXPECT_EQ(preset.values[0].first, "gain");
        shown[preset.label] = preset.values[0].second;
    }
    // Counts the vector, not the map: two presets with the same label would share one entry in
    // shown.
    EXPECT_EQ(presets.size(), 4u);
    const std::map<std::string, float> expected = {
        {"Es-tereo", 0.25f}, {"Abieeerto", 0.5f}, {"Super-estereo", 0.75f}, {"Mega-estereo", 1.0f}};
    EXPECT_EQ(shown, expected);

    // The same as the VST 2.4 library's first four programs.
    PluginHost host;
    auto vst = createPlugin(host);
    ASSERT_TRUE(vst);
    // Programs and presets are matched by name, because the map is sorted by label and keeps no
    // program order. Selecting a program comes first, as the name and parameter 0 are then read
    // for the current one.
    for (VstInt32 program = 0; program < 4; ++program) {
        vst->dispatch(effSetProgram, 0, program);
        const std::string name = vst->text(effGetProgramName);
        // Checked before the lookup below, where operator[] would add a missing name with the
        // value 0.
        ASSERT_TRUE(shown.count(name)) << name;
        EXPECT_EQ(shown[name], vst->getParameter(0)) << name;
    }
}

}  // namespace
