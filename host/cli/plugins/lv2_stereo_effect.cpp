/*
 * Loads one LV2 bundle into a lilv world of its own, reads its ports and presets, and runs the
 * plug-in on float buffers. The vector controls_ is the shared state: presets, the parameter
 * option and the editor write to it, and the instance reads it through pointers connected in
 * activate(). Audio ports are connected afresh in process(), which therefore needs activate()
 * first. The constructor settles the ports, the order of presets and the editor's UI; later calls
 * only look them up.
 */
#include "host/cli/plugins/lv2_stereo_effect.h"

#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <serd/serd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/cli/commands/arguments.h"
#include "host/cli/command_error.h"
#include "host/cli/plugins/lv2_bundle.h"
#include "host/cli/commands/lv2_info.h"

namespace {

// Gives "1 audio input" but "0 audio inputs" and "2 audio inputs".
std::string plural(int count, const char* word) { return std::to_string(count) + " " + word + (count == 1 ? "" : "s"); }

// The folder as a file: URI with its closing slash, as lilv names bundles.
std::string absoluteFolder(const std::string& path) {
    // realpath returns null when it cannot resolve the path, which is then used as given. The
    // result is still a plain path; the constructor makes the URI from it.
    char* real = realpath(path.c_str(), nullptr);
    std::string folder = real ? real : path;
    std::free(real);
    // The slash matters: the constructor compares this folder's URI with the bundle URI lilv
    // reports, and without it the two would differ.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string text(const LilvNode* node) { return node ? lilv_node_as_string(node) : ""; }

// Serd calls this once for each statement, so a subject with five properties arrives five times;
// the search keeps only its first place. Subjects that are not URIs, such as blank nodes, are
// passed over.
SerdStatus collectSubject(void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject, const SerdNode*,
                          const SerdNode*, const SerdNode*, const SerdNode*) {
    auto& subjects = *static_cast<std::vector<std::string>*>(handle);
    const std::string uri(reinterpret_cast<const char*>(subject->buf), subject->n_bytes);
    if (subject->type == SERD_URI && std::find(subjects.begin(), subjects.end(), uri) == subjects.end())
        subjects.push_back(uri);
    return SERD_SUCCESS;
}

// The resources the bundle's manifest names, in the order it names them:
// lilv keeps no order, and presets are numbered in the bundle's.
std::vector<std::string> manifestOrder(const std::string& folder) {
    std::vector<std::string> subjects;
    // The vector is handed over as the sink's handle, with no function to free it, so it stays
    // owned here.
    SerdReader* reader = serd_reader_new(SERD_TURTLE, &subjects, nullptr, nullptr, nullptr, collectSubject, nullptr);
    const std::string manifest = folder + "manifest.ttl";
    // A manifest that cannot be opened leaves the list empty, and the presets then keep the order
    // lilv gave them.
    if (FILE* file = std::fopen(manifest.c_str(), "rb")) {
        serd_reader_read_file_handle(reader, file, reinterpret_cast<const uint8_t*>(manifest.c_str()));
        std::fclose(file);
    }
    serd_reader_free(reader);
    return subjects;
}

}  // namespace

// The two flags say that neither double precision nor headless editors reach this format, in step
// with checkProcessing(), which refuses the first, and openEditor(), which returns false for the
// second.
const PluginFormat Lv2StereoEffect::kFormat = {
    "LV2", "a bundle, a folder whose name ends in .lv2 (Ambivell.lv2), the first plug-in it describes, through lilv",
    "one of its presets", false, false};

const PluginFormat* lv2Format() { return &Lv2StereoEffect::kFormat; }

std::unique_ptr<StereoEffect> openLv2Bundle(const std::string& path, bool requireStereo) {
    return std::make_unique<Lv2StereoEffect>(path, requireStereo);
}

// The node belongs to nodes_ and is freed in the destructor, so callers use it without freeing it.
const LilvNode* Lv2StereoEffect::node(const char* uri) {
    nodes_.push_back(lilv_new_uri(world_.get(), uri));
    return nodes_.back();
}

Lv2StereoEffect::Lv2StereoEffect(const std::string& path, bool requireStereo)
    : StereoEffect(path), world_(lilv_world_new()) {
    const std::string usable = path + " is no usable LV2 plug-in: ";
    // This bundle alone, so that an installed copy of the same plug-in
    // cannot stand in for it.
    const std::string folder = absoluteFolder(path);
    LilvNode* bundle = lilv_new_file_uri(world_.get(), nullptr, folder.c_str());
    lilv_world_load_bundle(world_.get(), bundle);
    const LilvPlugins* all = lilv_world_get_all_plugins(world_.get());
    LILV_FOREACH(plugins, i, all) {
        const LilvPlugin* candidate = lilv_plugins_get(all, i);
        // The world may be asked for plug-ins only after the bundle is loaded; the match on the
        // bundle's URI picks the first one that comes from this folder.
        if (lilv_node_equals(lilv_plugin_get_bundle_uri(candidate), bundle)) {
            plugin_ = candidate;
            break;
        }
    }
    lilv_node_free(bundle);
    if (!plugin_) throw CommandError(kExitPlugin, usable + "its manifest.ttl describes no plug-in");
    if (!lilv_plugin_verify(plugin_)) throw CommandError(kExitPlugin, usable + "its description is incomplete");

    const LilvNode* audio = node(LV2_CORE__AudioPort);
    const LilvNode* control = node(LV2_CORE__ControlPort);
    const LilvNode* input = node(LV2_CORE__InputPort);
    const LilvNode* optional = node(LV2_CORE__connectionOptional);
    const uint32_t count = lilv_plugin_get_num_ports(plugin_);
    // lilv fills in NaN for a bound or default the description does not give, which is why each
    // value passes through a substitute below.
    std::vector<float> minimum(count), maximum(count), fallback(count);
    lilv_plugin_get_port_ranges_float(plugin_, minimum.data(), maximum.data(), fallback.data());
    int audioIn = 0, audioOut = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, i);
        const bool isInput = lilv_port_is_a(plugin_, port, input);
        Port::Kind kind = Port::kOther;
        if (lilv_port_is_a(plugin_, port, audio)) kind = isInput ? Port::kAudioInput : Port::kAudioOutput;
        if (lilv_port_is_a(plugin_, port, control)) kind = isInput ? Port::kControlInput : Port::kControlOutput;
        LilvNode* name = lilv_port_get_name(plugin_, port);
        const auto value = [](float v, float otherwise) { return std::isnan(v) ? otherwise : v; };
        // A missing minimum becomes 0, a missing maximum 1 and a missing default the minimum. A
        // port that states only a minimum of 0.5 thus gets the range 0.5 to 1 and the default 0.5.
        // Ports are added in index order, so a port's place in ports_ is also its index.
        ports_.push_back({i, kind, text(lilv_port_get_symbol(plugin_, port)), text(name), value(minimum[i], 0),
                          value(maximum[i], 1), value(fallback[i], value(minimum[i], 0)),
                          lilv_port_has_property(plugin_, port, optional)});
        lilv_node_free(name);
        audioIn += kind == Port::kAudioInput;
        audioOut += kind == Port::kAudioOutput;
    }
    // Without requireStereo these checks are skipped, so a plug-in with other ports can still be
    // opened and described.
    if (requireStereo) {
        if (audioIn != 2 || audioOut != 2) {
            throw CommandError(kExitPlugin, path + " has " + plural(audioIn, "audio input") + " and " +
                                                plural(audioOut, "audio output") +
                                                "; only effects with 2 audio inputs and 2 audio outputs can process "
                                                "stereo files");
        }
        // An optional port of another kind is let through because activate() connects it to null,
        // which lv2:connectionOptional allows.
        for (const Port& port : ports_) {
            if (port.kind == Port::kOther && !port.optional)
                throw CommandError(kExitPlugin, usable + "its port " + port.symbol + " is neither audio nor control");
        }
    }
    // Sized once, with a slot for every port, so that a port index addresses it directly. It must
    // not grow or shrink afterwards: a live instance holds pointers to its elements.
    controls_.resize(count);
    for (const Port& port : ports_) controls_[port.index] = port.fallback;

    const LilvNode* label = node(LILV_NS_RDFS "label");
    LilvNodes* related = lilv_plugin_get_related(plugin_, node(LV2_PRESETS__Preset));
    LILV_FOREACH(nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // A manifest often only points to the file that describes a preset; loading that resource
        // brings in its label. A preset with no label goes by its URI.
        lilv_world_load_resource(world_.get(), preset);
        LilvNode* name = lilv_world_get(world_.get(), preset, label, nullptr);
        presets_.push_back({lilv_node_as_uri(preset), name ? text(name) : lilv_node_as_uri(preset)});
        lilv_node_free(name);
    }
    lilv_nodes_free(related);
    const std::vector<std::string> order = manifestOrder(folder);
    // The place is the preset's position among the manifest's subjects. If these are the plug-in,
    // preset B and preset A, B has place 1 and A place 2, so B becomes number 0 and A number 1. A
    // preset the manifest does not name gets the place past the end, and the stable sort leaves
    // such presets last in lilv's order.
    const auto place = [&order](const Preset& preset) {
        return std::find(order.begin(), order.end(), preset.uri) - order.begin();
    };
    std::stable_sort(presets_.begin(), presets_.end(),
                     [&](const Preset& a, const Preset& b) { return place(a) < place(b); });
    editor_.find(world_.get(), plugin_);
}

// The UI closes before the instance it controls is freed. The nodes go here too, since they belong
// to the world, which is freed after this body when the members are destroyed.
Lv2StereoEffect::~Lv2StereoEffect() {
    editor_.close();
    if (instance_) lilv_instance_free(instance_);
    for (LilvNode* n : nodes_) lilv_node_free(n);
}

std::string Lv2StereoEffect::name() const {
    // lilv hands over a new node here, so the text is copied before the node is freed.
    LilvNode* name = lilv_plugin_get_name(plugin_);
    const std::string result = text(name);
    lilv_node_free(name);
    return result;
}

void Lv2StereoEffect::writeInfo(std::ostream& out) { writeLv2Info(*this, out); }

namespace {

struct Collected {
    std::vector<std::pair<std::string, float>> values;
};

// lilv calls this for each port value in the state. Only values the size of a float are kept; an
// 8-byte double, for one, is dropped.
void collectValue(const char* symbol, void* data, const void* value, uint32_t size, uint32_t /*type*/) {
    if (size == sizeof(float))
        static_cast<Collected*>(data)->values.emplace_back(symbol, *static_cast<const float*>(value));
}

}  // namespace

// A preset that lilv cannot turn into a state gives an empty list, not an error. The state is read
// with the same URID map the instance gets, so both number URIs alike.
std::vector<std::pair<std::string, float>> Lv2StereoEffect::presetValues(const Preset& preset) {
    Collected collected;
    LilvNode* uri = lilv_new_uri(world_.get(), preset.uri.c_str());
    // The values exactly as a host restores them.
    if (LilvState* state = lilv_state_new_from_world(world_.get(), urids_.feature(), uri)) {
        lilv_state_emit_port_values(state, collectValue, &collected);
        lilv_state_free(state);
    }
    lilv_node_free(uri);
    return collected.values;
}

void Lv2StereoEffect::selectProgram(const std::string& numberOrName) {
    std::vector<std::string> names;
    for (const Preset& preset : presets_) names.push_back(preset.name);
    // Throws for an unknown preset before any control has changed.
    const size_t chosen = chooseByNumberOrName(numberOrName, names, "preset");
    // Values are matched to ports by symbol. A symbol with no control input is ignored, and a
    // control the preset does not mention keeps its present value. An instance already connected
    // sees the new values at its next run.
    for (const auto& value : presetValues(presets_[chosen])) {
        for (const Port& port : ports_)
            if (port.kind == Port::kControlInput && port.symbol == value.first) controls_[port.index] = value.second;
    }
    preset_ = static_cast<int>(chosen);
}

// The pointer leads into ports_, which is filled only in the constructor, so it holds as long as
// the effect does.
const Lv2StereoEffect::Port* Lv2StereoEffect::firstControl() const {
    for (const Port& port : ports_)
        if (port.kind == Port::kControlInput) return &port;
    return nullptr;
}

void Lv2StereoEffect::setParameterText(const std::string& text) {
    const Port* port = firstControl();
    if (!port) throw CommandError(kExitUsage, "the plug-in has no parameter to set");
    double value = 0;
    if (!Arguments::parseFloat(text, &value))
        throw CommandError(kExitUsage, "parameter value \"" + text + "\" is not a number");
    // Both ends of the range are allowed: for a port from 0 to 1, "1" is set and "1.5" is refused
    // with "it goes from 0 to 1".
    if (value < port->minimum || value > port->maximum) {
        std::ostringstream range;
        range << port->minimum << " to " << port->maximum;
        throw CommandError(kExitUsage, "parameter value " + text + " is out of range: it goes from " + range.str());
    }
    controls_[port->index] = static_cast<float>(value);
}

// With preset 2 named Hall and a first control Gain at 0.5 this reads: preset 2 "Hall", Gain 0.5.
std::string Lv2StereoEffect::describeSettings() const {
    std::ostringstream text;
    if (preset_ >= 0) text << "preset " << preset_ << " \"" << presets_[static_cast<size_t>(preset_)].name << "\", ";
    if (const Port* port = firstControl()) text << port->name << " " << controls_[port->index];
    return text.str();
}

void Lv2StereoEffect::checkProcessing(bool doublePrecision) const { refuseDoublePrecision(doublePrecision); }

void Lv2StereoEffect::activate(int sampleRate, size_t /*maxBlock*/, bool /*doublePrecision*/) {
    // An LV2 instance is bound to the sample rate it was created with. Going from 44100 to 48000
    // needs a new one, while activating again at the same rate reuses the old one with its control
    // connections.
    if (instance_ && instanceRate_ != sampleRate) {
        lilv_instance_free(instance_);
        instance_ = nullptr;
    }
    if (!instance_) {
        const LV2_Feature map{LV2_URID__map, urids_.feature()};
        const LV2_Feature* features[] = {&map, nullptr};
        instance_ = lilv_plugin_instantiate(plugin_, sampleRate, features);
        if (!instance_) {
            throw CommandError(kExitPlugin, path() + " could not be instantiated at " + std::to_string(sampleRate) +
                                                " Hz (its binary did not load or refused)");
        }
        instanceRate_ = sampleRate;
        for (const Port& port : ports_) {
            const bool isControl = port.kind == Port::kControlInput || port.kind == Port::kControlOutput;
            // Control ports stay connected to their slots in controls_ for the instance's life.
            // The others start at null, and process() gives the audio ports their buffers before
            // each run.
            lilv_instance_connect_port(instance_, port.index, isControl ? &controls_[port.index] : nullptr);
        }
    }
    lilv_instance_activate(instance_);
}

// The instance is kept, so a later activate() at the same rate need not create it again.
void Lv2StereoEffect::deactivate() {
    if (instance_) lilv_instance_deactivate(instance_);
}

// Buffers are dealt out in port order: with audio inputs at ports 2 and 3, inputs[0] goes to port
// 2 and inputs[1] to port 3. The arrays must hold a buffer for each audio port, which
// requireStereo fixes at two in and two out. Connecting on every call lets the caller pass
// different buffers each time.
void Lv2StereoEffect::process(float* const* inputs, float* const* outputs, size_t frames) {
    int in = 0, out = 0;
    for (const Port& port : ports_) {
        if (port.kind == Port::kAudioInput) lilv_instance_connect_port(instance_, port.index, inputs[in++]);
        if (port.kind == Port::kAudioOutput) lilv_instance_connect_port(instance_, port.index, outputs[out++]);
    }
    lilv_instance_run(instance_, static_cast<uint32_t>(frames));
}

void Lv2StereoEffect::process(double* const*, double* const*, size_t) {
    throw CommandError(kExitUsage, path() + " is run in single precision only");
}

void Lv2StereoEffect::setEditorScale(double scale) {
    // refuseEditorScale() returns quietly for scale 1, so that scale is accepted from any UI.
    if (!editor_.takesScale()) refuseEditorScale(scale, "its UI does not support the option ui:scaleFactor");
    editor_.setScale(scale);
}

bool Lv2StereoEffect::openEditor(void* parent, bool headless) {
    if (headless) return false;
    // The UI gets the current values, including those set by a preset or parameter before it
    // opened.
    std::vector<std::pair<uint32_t, float>> values;
    for (const Port& port : ports_)
        if (port.kind == Port::kControlInput) values.emplace_back(port.index, controls_[port.index]);
    // A host keeps what the UI writes, as a plug-in's control port.
    return editor_.open(parent, values, urids_, [this](uint32_t index, float value) {
        // The index comes from the UI, so it is checked against the port count. The value lands in
        // the slot the instance is connected to and takes effect at its next run.
        if (index < controls_.size()) controls_[index] = value;
    });
}
