/*
 * Drives a VST 2.4 plug-in through its dispatcher, its AEffect record and its process calls, and
 * answers the questions it asks back through FileHost. The constructor creates the instance,
 * checks the channel counts and opens the effect. Program and parameter are kept in the plug-in
 * itself, so describeSettings reads them back from there. activate records rate and block size in
 * host_ as well as sending them, so that the callback gives the same answers, and switches the
 * effect on last.
 */
#include "host/cli/plugins/vst_stereo_effect.h"

#include <sstream>

#include "host/cli/commands/arguments.h"
#include "host/cli/command_error.h"
#include "host/cli/commands/vst_info.h"
#include "framework/editor_scale_request.h"

// Rate and block size are those activate stored; until then the plug-in hears the defaults, 44100
// and 1024. An opcode not listed gets 0, the usual answer for something unsupported.
VstIntPtr FileHost::callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterGetSampleRate: return static_cast<VstIntPtr>(sampleRate);
        case audioMasterGetBlockSize: return blockSize;
        case audioMasterGetCurrentProcessLevel: return 4;  // offline processing
        default: return 0;
    }
}

namespace {

std::string plural(int count, const char* word) { return std::to_string(count) + " " + word + (count == 1 ? "" : "s"); }

}  // namespace

const PluginFormat VstStereoEffect::kFormat = {
    "VST 2.4", "a library that exports VSTPluginMain or main (Ambivell.so, Ambivell.dll)", "one of its programs", true,
    true};

// Takes over the library. The instance is declared after library_ and host_, so it is destroyed
// first, while the code it runs and the host it was given still exist.
VstStereoEffect::VstStereoEffect(const std::string& path, std::unique_ptr<PluginLibrary> library, bool requireStereo)
    : StereoEffect(path), library_(std::move(library)) {
    std::string error;
    instance_ = PluginInstance::create(*library_, host_, &error);
    // The comparison takes in the space after the path, so path.size() + 1 characters are cut and
    // the rest follows "its entry ".
    if (!instance_) {
        // The loader's message starts with the path, said here already.
        if (error.compare(0, path.size() + 1, path + " ") == 0) error = "its entry " + error.substr(path.size() + 1);
        throw CommandError(kExitPlugin, path + " is no VST 2.4 plug-in: " + error);
    }

    AEffect* e = instance_->effect();
    // Checked on the record before effOpen, so a plug-in with other channel counts is turned away
    // without being opened.
    if (requireStereo && (e->numInputs != 2 || e->numOutputs != 2)) {
        throw CommandError(kExitPlugin, path + " has " + plural(e->numInputs, "input") + " and " +
                                            plural(e->numOutputs, "output") +
                                            "; only effects with 2 inputs and 2 outputs can process stereo files");
    }
    instance_->dispatch(effOpen);
}

void VstStereoEffect::selectProgram(const std::string& numberOrName) {
    const VstInt32 count = effect()->numPrograms;
    long long number = 0;
    // A number is tried first, so text that parses as one is never looked up as a name.
    if (Arguments::parseInt(numberOrName, &number)) {
        // With 8 programs, 0 to 7 pass; with none, every number is refused.
        if (number < 0 || number >= count) {
            throw CommandError(kExitUsage, "program " + numberOrName + " is out of range: the plug-in has " +
                                               (count > 0 ? "programs 0 to " + std::to_string(count - 1)
                                                          : std::string("no programs")));
        }
        instance_->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(number));
        return;
    }
    std::string names;
    for (VstInt32 p = 0; p < count; ++p) {
        // effGetProgramName tells only the current program's name, so each program is selected to
        // read it. On a match the right one is therefore selected already, and the search just
        // returns.
        instance_->dispatch(effSetProgram, 0, p);
        const std::string name = instance_->text(effGetProgramName);
        if (name == numberOrName) return;
        // Collects the names passed over for the error message, as "A", "B".
        names += (p ? ", \"" : "\"") + name + "\"";
    }
    throw CommandError(kExitUsage, "no program named \"" + numberOrName + "\"" +
                                       (count > 0 ? "; the programs are " + names : "; the plug-in has no programs"));
}

void VstStereoEffect::setParameterText(const std::string& text) {
    if (effect()->numParams < 1) throw CommandError(kExitUsage, "the plug-in has no parameter to set");
    double value = 0;
    if (!Arguments::parseFloat(text, &value))
        throw CommandError(kExitUsage, "parameter value \"" + text + "\" is not a number");
    if (value < 0 || value > 1)
        throw CommandError(kExitUsage, "parameter value " + text + " is out of range: it goes from 0 to 1");
    // Goes straight to the plug-in, with no need for it to be active.
    instance_->setParameter(0, static_cast<float>(value));
}

std::string VstStereoEffect::describeSettings() const {
    std::ostringstream text;
    // Asks the plug-in for its current program, so one is reported even when selectProgram was not
    // called.
    if (effect()->numPrograms > 0) {
        text << "program " << instance_->dispatch(effGetProgram) << " \"" << instance_->text(effGetProgramName)
             << "\", ";
    }
    if (effect()->numParams > 0) {
        text << instance_->text(effGetParamName, 0) << " " << instance_->text(effGetParamDisplay, 0) << " "
             << instance_->text(effGetParamLabel, 0) << " (value " << instance_->getParameter(0) << ")";
    }
    return text.str();
}

// Doubles need both the flag and the function pointer, singles just the pointer. Run this before
// process, which does not check again.
void VstStereoEffect::checkProcessing(bool doublePrecision) const {
    AEffect* e = effect();
    if (doublePrecision && (!(e->flags & effFlagsCanDoubleReplacing) || !e->processDoubleReplacing))
        throw CommandError(kExitPlugin, path() + " cannot process in double precision");
    if (!doublePrecision && !e->processReplacing)
        throw CommandError(kExitPlugin, path() + " has no replacing processing");
}

void VstStereoEffect::activate(int sampleRate, size_t maxBlock, bool doublePrecision) {
    // host_ is updated before the first dispatch, because the plug-in may call back for these
    // values while it handles one.
    host_.sampleRate = static_cast<float>(sampleRate);
    host_.blockSize = static_cast<VstInt32>(maxBlock);
    instance_->dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    instance_->dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(maxBlock));
    instance_->dispatch(effSetProcessPrecision, 0, doublePrecision ? 1 : 0);
    // Comes last: rate, block size and precision are to be set while the effect is still switched
    // off.
    instance_->dispatch(effMainsChanged, 0, 1);
}

void VstStereoEffect::deactivate() { instance_->dispatch(effMainsChanged, 0, 0); }

void VstStereoEffect::startProcessing() { instance_->dispatch(effStartProcess); }

void VstStereoEffect::stopProcessing() { instance_->dispatch(effStopProcess); }

void VstStereoEffect::process(float* const* inputs, float* const* outputs, size_t frames) {
    // The casts only fit the VST 2.4 signature, which takes plain pointers. Its process call
    // returns nothing, so there is no failure to report here.
    instance_->process(const_cast<float**>(inputs), const_cast<float**>(outputs), static_cast<VstInt32>(frames));
}

void VstStereoEffect::process(double* const* inputs, double* const* outputs, size_t frames) {
    instance_->processDouble(const_cast<double**>(inputs), const_cast<double**>(outputs),
                             static_cast<VstInt32>(frames));
}

void VstStereoEffect::setEditorScale(double scale) {
    // A copy, because the dispatcher takes a pointer to writable memory.
    std::string canDo = kEditorScaleCanDo;
    // Only a positive answer counts as yes: 0, for not known, and negative ones, for no, both end
    // in the refusal, which throws unless the scale is 1.
    if (instance_->dispatch(effCanDo, 0, 0, &canDo[0]) <= 0) {
        refuseEditorScale(scale, "it does not answer canDo \"supportsViewDpiScaling\"");
        return;
    }
    // The scale travels in the float argument, and an answer of 0 means it was not taken.
    if (instance_->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr,
                            static_cast<float>(scale)) == 0)
        refuseEditorScale(scale, "it refused the scale");
}

bool VstStereoEffect::editorSize(int* width, int* height) {
    // The plug-in points rect at a record of its own, which is read here and not freed. It stays
    // null when the plug-in gives none. Edges 0 and 640 make a width of 640.
    ERect* rect = nullptr;
    instance_->dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect) return false;
    *width = rect->right - rect->left;
    *height = rect->bottom - rect->top;
    return true;
}

bool VstStereoEffect::openEditor(void* parent, bool /*headless*/) {
    // parent is passed on as it is, headless or not; an answer of 0 means that the editor did not
    // open.
    return instance_->dispatch(effEditOpen, 0, 0, parent) != 0;
}

void VstStereoEffect::writeInfo(std::ostream& out) { writeVstInfo(*this, out); }
