/*
 * Opens the first audio class of a VST 3 bundle and drives it through calls that answer with
 * result codes, turning refusals into CommandError. The constructor loads the module, creates the
 * instance, checks its buses and reads the program names that selectProgram and describeSettings
 * index later. Settings go in while the plug-in is inactive; audio then runs through activate,
 * startProcessing, process, stopProcessing and deactivate. The editor methods share one view,
 * created by the first of them that needs it and kept until closeEditor releases it.
 */
#include "host/cli/plugins/vst3_stereo_effect.h"

#include <sstream>

#include "host/cli/commands/arguments.h"
#include "host/cli/command_error.h"
#include "host/cli/commands/vst3_info.h"
#include "host/vst3/vst3_strings.h"
#include "host/vst3/platform/editor_frame.h"

namespace {

// Takes words whose plural ends in "es": 2 and "input bus" give "2 input buses".
std::string plural(int32_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "es");
}

// The channels of each audio bus one way: "1 input bus of 2 channels", or
// "no input bus".
std::string busesText(vst3::IComponent* c, int32_t dir) {
    const char* what = dir == vst3::kDirectionInput ? "input bus" : "output bus";
    const int32_t count = c->vtbl->getBusCount(c, vst3::kMediaAudio, dir);
    if (count <= 0) return std::string("no ") + what;
    std::string text = plural(count, what) + " of ";
    int32_t channels = 0;
    // Buses of 2, 2 and 1 channels read "3 input buses of 2, 2 and 1 channels". A bus whose info
    // cannot be read counts as 0 channels.
    for (int32_t i = 0; i < count; ++i) {
        vst3::BusInfo info{};
        channels = c->vtbl->getBusInfo(c, vst3::kMediaAudio, dir, i, &info) == vst3::kResultOk ? info.channelCount : 0;
        text += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + std::to_string(channels);
    }
    // The singular fits only a lone bus of one channel; with several buses the word closes a list.
    return text + (count == 1 && channels == 1 ? " channel" : " channels");
}

// Every audio bus counts, so a plug-in with a second input bus, such as a side chain, does not
// pass even when its first is stereo.
bool isStereoPair(vst3::IComponent* c) {
    vst3::BusInfo in{}, out{};
    return c->vtbl->getBusCount(c, vst3::kMediaAudio, vst3::kDirectionInput) == 1 &&
           c->vtbl->getBusCount(c, vst3::kMediaAudio, vst3::kDirectionOutput) == 1 &&
           c->vtbl->getBusInfo(c, vst3::kMediaAudio, vst3::kDirectionInput, 0, &in) == vst3::kResultOk &&
           c->vtbl->getBusInfo(c, vst3::kMediaAudio, vst3::kDirectionOutput, 0, &out) == vst3::kResultOk &&
           in.channelCount == 2 && out.channelCount == 2;
}

}  // namespace

const PluginFormat Vst3StereoEffect::kFormat = {
    "VST 3", "a bundle, a folder whose name ends in .vst3 (Ambivell.vst3), the first audio class of its factory",
    "a program of the program list its unit info gives", false, false};

Vst3StereoEffect::Vst3StereoEffect(const std::string& path, bool requireStereo)
    : StereoEffect(path), frame_(systemHasRunLoop()) {
    const std::string usable = path + " is no usable VST 3 plug-in: ";
    std::string error;
    module_ = Vst3Module::open(path, &error);
    if (!module_) {
        // The loader's messages start with the binary's path inside the bundle.
        const std::string binary = Vst3Module::binaryIn(path);
        // The message is worded to fit after the "is no usable VST 3 plug-in" prefix: one that
        // already names the binary only gets "its binary " before it, any other is put in brackets
        // after the binary's path.
        error = error.compare(0, binary.size(), binary) == 0 ? "its binary " + error
                                                             : "cannot load its binary " + binary + " (" + error + ")";
        throw CommandError(kExitPlugin, usable + error);
    }
    // Fills class_, whose cid the next step creates the instance from and whose name field name()
    // reads later.
    if (!module_->firstAudioClass(&class_)) throw CommandError(kExitPlugin, usable + "its factory has no audio class");
    plugin_ = Vst3Instance::create(*module_, context_, class_.cid, &error);
    if (!plugin_) throw CommandError(kExitPlugin, usable + error);
    // Both are needed from here on: blocks go through the processor, parameters through the
    // controller.
    if (!plugin_->processor() || !plugin_->controller())
        throw CommandError(kExitPlugin, usable + "it is no single component with a processor and a controller");
    vst3::IComponent* c = plugin_->component();
    if (requireStereo && !isStereoPair(c)) {
        throw CommandError(kExitPlugin, path + " has " + busesText(c, vst3::kDirectionInput) + " and " +
                                            busesText(c, vst3::kDirectionOutput) +
                                            "; only effects with one stereo input and one stereo output bus can "
                                            "process stereo files");
    }
    // Read once; a name's place in this list is the program number used everywhere else.
    programs_ = plugin_->programNames();
}

// The view goes before the instance that made it. The explicit reset also puts the instance before
// frame_, which is declared later and would otherwise be destroyed first; module_, declared first,
// outlives them all, so the plug-in's code stays loaded until the end.
Vst3StereoEffect::~Vst3StereoEffect() {
    closeEditor();
    plugin_.reset();
}

std::string Vst3StereoEffect::name() const {
    // One char longer than the field, so a name that fills it without a terminator still ends in a
    // zero.
    char name[sizeof class_.name + 1] = {};
    for (size_t i = 0; i < sizeof class_.name && class_.name[i]; ++i) name[i] = class_.name[i];
    return name;
}

// Takes the first parameter flagged as program change and leaves id untouched when there is none.
bool Vst3StereoEffect::programParameter(vst3::ParamID* id) const {
    vst3::ParameterInfo info{};
    for (int32_t i = 0; i < plugin_->parameterCount(); ++i) {
        if (plugin_->parameterInfo(i, &info) && (info.flags & vst3::kParamProgramChange)) {
            *id = info.id;
            return true;
        }
    }
    return false;
}

void Vst3StereoEffect::selectProgram(const std::string& numberOrName) {
    const size_t count = programs_.size();
    const size_t chosen = chooseByNumberOrName(numberOrName, programs_, "program");
    // Program k of n is k / (n - 1) on the program-change parameter.
    vst3::ParamID id = 0;
    // With 5 programs, program 2 becomes 2 / 4 = 0.5. A single program gives 0, which avoids
    // dividing by zero.
    const double value = count > 1 ? static_cast<double>(chosen) / static_cast<double>(count - 1) : 0.0;
    if (!programParameter(&id) || plugin_->setNormalized(id, value) != vst3::kResultOk)
        throw CommandError(kExitPlugin, path() + " could not select its program " + std::to_string(chosen));
    // Set only after the plug-in took the value, so describeSettings does not report a program
    // that was refused.
    program_ = static_cast<int>(chosen);
}

bool Vst3StereoEffect::firstParameter(vst3::ParameterInfo* info) const {
    return plugin_->parameterCount() > 0 && plugin_->parameterInfo(0, info);
}

// Call this while the plug-in is inactive: it runs its own setup and ends deactivated, so activate
// has to come afterwards.
void Vst3StereoEffect::setParameterText(const std::string& text) {
    vst3::ParameterInfo info{};
    if (!firstParameter(&info)) throw CommandError(kExitUsage, "the plug-in has no parameter to set");
    double value = 0;
    if (!Arguments::parseFloat(text, &value))
        throw CommandError(kExitUsage, "parameter value \"" + text + "\" is not a number");
    if (value < 0 || value > 1)
        throw CommandError(kExitUsage, "parameter value " + text + " is out of range: it goes from 0 to 1");
    // A queue point in a flush, which needs an active, processing plug-in:
    // started for it and stopped again.
    ParameterChanges changes;
    changes.add(info.id, 0, value);
    // Each step needs the one before, and the first refusal skips the rest. The block size and
    // rate serve this flush only; activate sets up again with the real ones.
    const bool started =
        plugin_->setup(1024, 48000, vst3::kProcessOffline) && plugin_->activate() && plugin_->startProcessing();
    const bool applied = started && plugin_->flush(&changes) == vst3::kResultOk;
    // Undone in reverse order, and before the throw, so that a refused value also leaves the
    // plug-in stopped and inactive.
    plugin_->startProcessing(false);
    plugin_->activate(false);
    if (!applied) throw CommandError(kExitPlugin, path() + " did not take the parameter value " + text);
}

std::string Vst3StereoEffect::describeSettings() const {
    std::ostringstream text;
    // Left out until selectProgram has succeeded, as program_ is then still -1.
    if (program_ >= 0) text << "program " << program_ << " \"" << programs_[static_cast<size_t>(program_)] << "\", ";
    vst3::ParameterInfo info{};
    if (firstParameter(&info)) {
        const double value = plugin_->normalized(info.id);
        const std::string units = utf8FromUtf16(info.units);
        // A title "Gain", text "-6.0", units "dB" and value 0.25 read "Gain -6.0 dB (value 0.25)";
        // without units the extra space goes too.
        text << utf8FromUtf16(info.title) << " " << plugin_->valueText(info.id, value)
             << (units.empty() ? "" : " " + units) << " (value " << value << ")";
    }
    return text.str();
}

void Vst3StereoEffect::checkProcessing(bool doublePrecision) const { refuseDoublePrecision(doublePrecision); }

void Vst3StereoEffect::activate(int sampleRate, size_t maxBlock, bool /*doublePrecision*/) {
    // Setup comes first because VST 3 accepts it only while the component is inactive.
    if (!plugin_->setup(static_cast<int32_t>(maxBlock), sampleRate, vst3::kProcessOffline) || !plugin_->activate()) {
        throw CommandError(kExitPlugin, path() + " refused to start at " + std::to_string(sampleRate) +
                                            " Hz with blocks of up to " + std::to_string(maxBlock) + " frames");
    }
}

void Vst3StereoEffect::deactivate() { plugin_->activate(false); }

void Vst3StereoEffect::startProcessing() {
    if (!plugin_->startProcessing()) throw CommandError(kExitPlugin, path() + " refused to start processing");
}

void Vst3StereoEffect::stopProcessing() { plugin_->startProcessing(false); }

void Vst3StereoEffect::process(float* const* inputs, float* const* outputs, size_t frames) {
    // frames must not exceed the maxBlock given to activate, which the plug-in was set up for.
    if (plugin_->process(inputs, outputs, static_cast<int32_t>(frames)) != vst3::kResultOk)
        throw CommandError(kExitFailed, path() + " reported an error while processing");
}

void Vst3StereoEffect::process(double* const*, double* const*, size_t) {
    throw CommandError(kExitUsage, path() + " is run in single precision only");
}

// Asks a view of its own and releases it at once, so view_ stays as it is and the question can
// come at any time. A view that cannot attach to this platform's kind of window counts as no
// editor.
bool Vst3StereoEffect::hasEditor() const {
    vst3::IPlugView* probe = plugin_->createView();
    if (!probe) return false;
    const bool native = probe->vtbl->isPlatformTypeSupported(probe, nativeViewType()) == vst3::kResultTrue;
    probe->vtbl->release(probe);
    return native;
}

void Vst3StereoEffect::setEditorScale(double scale) {
    // The view is kept, since the scale belongs to it: editorSize and openEditor go on with the
    // same one.
    if (!view_) view_ = plugin_->createView();
    if (!view_) return;  // no editor: said when its size is asked
    void* face = nullptr;
    if (view_->vtbl->queryInterface(view_, vst3::iid::IPlugViewContentScaleSupport.bytes, &face) != vst3::kResultOk ||
        !face) {
        // Returns only at scale 1; any other scale throws.
        refuseEditorScale(scale, "its view has no IPlugViewContentScaleSupport");
        return;
    }
    auto* support = static_cast<vst3::IPlugViewContentScaleSupport*>(face);
    const vst3::tresult taken = support->vtbl->setContentScaleFactor(support, static_cast<float>(scale));
    // queryInterface handed over a reference of its own, released here whatever the answer was.
    support->vtbl->release(support);
    if (taken != vst3::kResultOk) refuseEditorScale(scale, "its view's setContentScaleFactor refused the scale");
}

bool Vst3StereoEffect::editorSize(int* width, int* height) {
    if (!view_) view_ = plugin_->createView();
    if (!view_) return false;
    // The frame is set once per view, before the size is asked and before the view is attached, so
    // the view has it from then on.
    if (!framed_) {
        view_->vtbl->setFrame(view_, frame_.frame());
        framed_ = true;
    }
    vst3::ViewRect rect{};
    if (view_->vtbl->getSize(view_, &rect) != vst3::kResultOk) return false;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return true;
}

bool Vst3StereoEffect::openEditor(void* parent, bool headless) {
    int width = 0, height = 0;
    // editorSize is called for more than the size: it makes sure that the view exists and has its
    // frame before attached is called. A headless parent is no native window, so it is turned down
    // first.
    if (headless || !editorSize(&width, &height)) return false;
    attached_ = view_->vtbl->attached(view_, parent, nativeViewType()) == vst3::kResultOk;
    return attached_;
}

void Vst3StereoEffect::idleEditor() { frame_.runOnce(); }

// Undoes only what was done, in reverse: removed if attached, the frame taken back if set, then
// the release. With view_ null again a second call does nothing, and the next editor call starts
// with a new view.
void Vst3StereoEffect::closeEditor() {
    if (!view_) return;
    if (attached_) view_->vtbl->removed(view_);
    attached_ = false;
    if (framed_) view_->vtbl->setFrame(view_, nullptr);
    framed_ = false;
    view_->vtbl->release(view_);
    view_ = nullptr;
}

void Vst3StereoEffect::writeInfo(std::ostream& out) { writeVst3Info(*this, out); }
