/*
 * Runs one CLAP plug-in as a StereoEffect, from loading its library to processing audio and
 * showing its editor. The constructor checks library, factory, descriptor, instance and ports in
 * that order and throws at the first that fails, so the other methods can rely on library_ and
 * instance_ being set. Settings go in before activate(); startProcessing(), process(),
 * stopProcessing() and deactivate() follow. Requests from the plug-in gather in host_ and are
 * answered where serveCallback() is called. The editor methods share guiCreated_ and scaleSent_,
 * which closeEditor() resets.
 */
#include "host/cli/plugins/clap_stereo_effect.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "host/cli/commands/arguments.h"
#include "host/cli/plugins/platform/clap_window.h"
#include "host/cli/command_error.h"
#include "host/cli/commands/clap_info.h"

namespace {

std::string plural(uint32_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The channels of each port on one side, "2 and 1 channels", or "no port".
std::string portsText(const clap_plugin_audio_ports* ports, const clap_plugin* plugin, bool isInput) {
    const uint32_t count = ports ? ports->count(plugin, isInput) : 0;
    if (count == 0) return std::string("no ") + (isInput ? "input" : "output") + " port";
    // Two ports with 2 and 1 channels give "2 input ports of 2 and 1 channels"; a single mono port
    // gives "1 input port of 1 channel".
    std::string text = plural(count, isInput ? "input port" : "output port") + " of ";
    uint32_t channels = 0;
    for (uint32_t i = 0; i < count; ++i) {
        clap_audio_port_info info{};
        // A port that gives no info is shown with 0 channels. After the loop the variable holds
        // the last port's count, which the choice of singular or plural below needs when there is
        // one port.
        channels = ports->get(plugin, i, isInput, &info) ? info.channel_count : 0;
        text += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + std::to_string(channels);
    }
    return text + (count == 1 && channels == 1 ? " channel" : " channels");
}

// Exactly one port on each side, with two channels each. A plug-in without the ports extension, or
// whose port info cannot be read, does not pass.
bool isStereoPair(const clap_plugin_audio_ports* ports, const clap_plugin* plugin) {
    if (!ports || ports->count(plugin, true) != 1 || ports->count(plugin, false) != 1) return false;
    clap_audio_port_info in{}, out{};
    return ports->get(plugin, 0, true, &in) && ports->get(plugin, 0, false, &out) && in.channel_count == 2 &&
           out.channel_count == 2;
}

}  // namespace

const PluginFormat ClapStereoEffect::kFormat = {
    "CLAP",
    "a file that exports clap_entry (with both entries, one whose name ends in .clap: Ambivell.clap), the first "
    "plug-in of its factory",
    "one of the presets it lists", false, false};

ClapStereoEffect::ClapStereoEffect(const std::string& path, const std::string& file, bool requireStereo)
    : StereoEffect(path) {
    std::string error;
    library_ = ClapLibrary::open(file, &error);
    if (!library_) {
        // The loader's message starts with the file's path, said here already.
        if (error.compare(0, file.size() + 1, file + " ") == 0) error = "it " + error.substr(file.size() + 1);
        throw CommandError(kExitPlugin, path + " is no usable CLAP plug-in: " + error);
    }
    const clap_plugin_factory* factory = library_->pluginFactory();
    if (!factory || !factory->get_plugin_count || !factory->get_plugin_descriptor || !factory->create_plugin)
        throw CommandError(kExitPlugin, path + " is no usable CLAP plug-in: it has no plug-in factory");
    const clap_plugin_descriptor* descriptor =
        factory->get_plugin_count(factory) > 0 ? factory->get_plugin_descriptor(factory, 0) : nullptr;
    if (!descriptor || !descriptor->id)
        throw CommandError(kExitPlugin, path + " is no usable CLAP plug-in: its factory has no plug-in");
    const std::string id = descriptor->id;
    instance_ = ClapInstance::create(*library_, host_, id.c_str(), &error);
    if (!instance_) throw CommandError(kExitPlugin, path + " is no usable CLAP plug-in: " + error);

    const clap_plugin* plugin = instance_->plugin();
    const auto* ports = instance_->extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    // An extension with a function missing is treated as absent, so that the helpers above may
    // call count and get after a null check alone. The message then says "no input port and no
    // output port".
    if (ports && (!ports->count || !ports->get)) ports = nullptr;
    if (requireStereo && !isStereoPair(ports, plugin)) {
        throw CommandError(kExitPlugin, path + " has " + portsText(ports, plugin, true) + " and " +
                                            portsText(ports, plugin, false) +
                                            "; only effects with one stereo input and one stereo output port "
                                            "can process stereo files");
    }
    presets_ = listClapPresets(*library_, id);
}

// The editor goes first, while the plug-in still exists to hide and destroy it. The members then
// go in reverse order of declaration: instance_ before the host_ it was created with and the
// library_ that holds its code.
ClapStereoEffect::~ClapStereoEffect() {
    if (guiCreated_) closeEditor();
    // A request still open is answered before the plug-in goes.
    host_.serveCallback();
}

std::string ClapStereoEffect::name() const {
    const char* name = descriptor().name;
    return name ? name : "";
}

void ClapStereoEffect::selectProgram(const std::string& numberOrName) {
    std::vector<std::string> names;
    for (const ClapPreset& preset : presets_) names.push_back(preset.name);
    // The result is a place in presets_, because names was filled in the same order.
    const size_t chosen = chooseByNumberOrName(numberOrName, names, "preset");
    const auto* load = instance_->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD);
    // Tries the compat id for plug-ins that offer the extension just under that one.
    if (!load) load = instance_->extension<clap_plugin_preset_load>(CLAP_EXT_PRESET_LOAD_COMPAT);
    const ClapPreset& preset = presets_[chosen];
    const std::string what = "preset " + std::to_string(chosen) + " \"" + preset.name + "\"";
    if (!load || !load->from_location) throw CommandError(kExitPlugin, path() + " lists presets but cannot load them");
    // Old messages are cleared so that a reason quoted below comes from this load. The plug-in may
    // report errors to the host during from_location().
    host_.presetErrors.clear();
    // The location itself is null because the presets listed are inside the plug-in; the load key
    // alone tells them apart.
    if (!load->from_location(instance_->plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                             preset.loadKey.c_str())) {
        const std::string reason = host_.presetErrors.empty() ? "" : " (" + host_.presetErrors.back() + ")";
        throw CommandError(kExitPlugin, path() + " could not load its " + what + reason);
    }
    // Set after the load has succeeded, so a failed one leaves describeSettings() with the preset
    // chosen before.
    preset_ = static_cast<int>(chosen);
}

// False also when the params extension lacks a function used here. A true result therefore tells
// callers that params() is not null, and setParameterText() relies on that when it looks at flush.
bool ClapStereoEffect::firstParameter(clap_param_info* info) const {
    const clap_plugin_params* params = instance_->params();
    return params && params->count && params->get_info && params->count(instance_->plugin()) > 0 &&
           params->get_info(instance_->plugin(), 0, info);
}

void ClapStereoEffect::setParameterText(const std::string& text) {
    clap_param_info info{};
    if (!firstParameter(&info) || !instance_->params()->flush)
        throw CommandError(kExitUsage, "the plug-in has no parameter to set");
    double value = 0;
    if (!Arguments::parseFloat(text, &value))
        throw CommandError(kExitUsage, "parameter value \"" + text + "\" is not a number");
    // Both ends are allowed: with a range of 0 to 1, the value 1 is taken and 1.5 is refused. The
    // value is in the plug-in's own units, not scaled to the range.
    if (value < info.min_value || value > info.max_value) {
        std::ostringstream range;
        range << info.min_value << " to " << info.max_value;
        throw CommandError(kExitUsage, "parameter value " + text + " is out of range: it goes from " + range.str());
    }
    // Not active yet: the main thread's flush takes the value event.
    InputEvents events;
    events.addValue(0, info.id, value);
    instance_->flush(events, nullptr);
}

std::string ClapStereoEffect::describeSettings() const {
    std::ostringstream text;
    if (preset_ >= 0) text << "preset " << preset_ << " \"" << presets_[static_cast<size_t>(preset_)].name << "\", ";
    clap_param_info info{};
    if (firstParameter(&info)) {
        // Asks the plug-in for the current value instead of repeating the text that was set, so
        // the defaults show as well.
        const double value = instance_->value(info.id);
        text << info.name << " " << instance_->valueText(value, info.id) << " (value " << value << ")";
    }
    return text.str();
}

void ClapStereoEffect::checkProcessing(bool doublePrecision) const { refuseDoublePrecision(doublePrecision); }

void ClapStereoEffect::activate(int sampleRate, size_t maxBlock, bool /*doublePrecision*/) {
    // The smallest block is given as 1 frame, so that a shorter block, such as the rest at the end
    // of a file, stays within what was agreed.
    if (!instance_->activate(sampleRate, 1, static_cast<uint32_t>(maxBlock))) {
        throw CommandError(kExitPlugin, path() + " refused to start at " + std::to_string(sampleRate) +
                                            " Hz with blocks of up to " + std::to_string(maxBlock) + " frames");
    }
}

void ClapStereoEffect::deactivate() {
    // What the plug-in asked for while it processed comes first.
    host_.serveCallback();
    instance_->deactivate();
}

// The host calls wake when the plug-in asks for a callback; serveRequests() then answers it.
void ClapStereoEffect::wakeOnRequests(std::function<void()> wake) { host_.onRequestCallback = std::move(wake); }

void ClapStereoEffect::serveRequests() { host_.serveCallback(); }

void ClapStereoEffect::startProcessing() {
    if (!instance_->startProcessing()) throw CommandError(kExitPlugin, path() + " refused to start processing");
}

void ClapStereoEffect::stopProcessing() { instance_->stopProcessing(); }

void ClapStereoEffect::process(float* const* inputs, float* const* outputs, size_t frames) {
    // Just the error status stops the run; the other statuses, such as a plug-in that would rather
    // sleep, are ignored and the next block is processed as usual. No events are sent with the
    // audio, since the settings were made beforehand.
    if (instance_->process(inputs, outputs, static_cast<uint32_t>(frames), noEvents_, nullptr) == CLAP_PROCESS_ERROR)
        throw CommandError(kExitFailed, path() + " reported an error while processing");
}

void ClapStereoEffect::process(double* const*, double* const*, size_t) {
    throw CommandError(kExitUsage, path() + " is run in single precision only");
}

bool ClapStereoEffect::hasEditor() const {
    const clap_plugin_gui* gui = instance_->gui();
    // The last argument asks for an embedded editor, not a floating window, and must match the one
    // given to create().
    return gui && gui->is_api_supported && gui->is_api_supported(instance_->plugin(), clapWindowApi(), false);
}

bool ClapStereoEffect::createGui() {
    // Creates the gui at most once until closeEditor(), so the scale, size and open calls can each
    // begin here. A failed create leaves the flag false, and the next call tries again. True also
    // means that gui() is not null.
    if (!guiCreated_)
        guiCreated_ = hasEditor() && instance_->gui()->create(instance_->plugin(), clapWindowApi(), false);
    return guiCreated_;
}

void ClapStereoEffect::setEditorScale(double scale) {
    const clap_plugin_gui* gui = instance_->gui();
    if (!createGui()) return;  // no editor: said when its size is asked
    // Set even when the scale is refused below, so that editorSize() does not send 1.0 after it.
    scaleSent_ = true;
    if (!gui->set_scale) {
        refuseEditorScale(scale, "its gui extension has no set_scale");
    } else if (!gui->set_scale(instance_->plugin(), scale)) {
        refuseEditorScale(scale, "its gui's set_scale refused the scale");
    }
}

bool ClapStereoEffect::editorSize(int* width, int* height) {
    const clap_plugin_gui* gui = instance_->gui();
    const clap_plugin* plugin = instance_->plugin();
    // The embedded order: create, scale, then the size.
    if (!createGui()) return false;
    // With no scale chosen by the caller, 1.0 is sent once before the size is read; a second call
    // finds the flag set and leaves the scale alone.
    if (!scaleSent_) {
        scaleSent_ = true;
        if (gui->set_scale) gui->set_scale(plugin, 1.0);
    }
    uint32_t w = 0, h = 0;
    // The sizes come unsigned but go out as int, so anything above INT32_MAX is refused. The
    // caller's variables are left untouched on failure.
    if (!gui->get_size || !gui->get_size(plugin, &w, &h) || w > INT32_MAX || h > INT32_MAX) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool ClapStereoEffect::openEditor(void* parent, bool headless) {
    int width = 0, height = 0;
    // Headless is tested first, so no gui is created then. The size is not used here; the call is
    // made because it creates the gui and sends the scale, which must come before set_parent().
    if (headless || !editorSize(&width, &height)) return false;
    const clap_plugin_gui* gui = instance_->gui();
    const clap_window window = clapWindow(parent);
    if (gui->set_parent && gui->set_parent(instance_->plugin(), &window) && gui->show && gui->show(instance_->plugin()))
        return true;
    closeEditor();  // not left in a window the caller is about to destroy
    return false;
}

void ClapStereoEffect::idleEditor() {
    // Timers go first, so that a callback they ask for can be answered in the same round.
    host_.fireTimers();
    host_.serveCallback();
}

void ClapStereoEffect::closeEditor() {
    if (!guiCreated_) return;
    // Both flags are cleared so that the editor can be opened again from the start. A scale does
    // not carry over: after 2.0 and a close, the next opening sends 1.0 unless setEditorScale() is
    // called again.
    guiCreated_ = false;
    scaleSent_ = false;
    const clap_plugin_gui* gui = instance_->gui();
    // Hidden before it is destroyed, and this must happen while the parent window still exists.
    if (gui->hide) gui->hide(instance_->plugin());
    if (gui->destroy) gui->destroy(instance_->plugin());
}

void ClapStereoEffect::writeInfo(std::ostream& out) { writeClapInfo(*this, out); }
