/*
 * Loads a plug-in library, creates its effect and applies the command line's program and
 * parameter. The constructor goes from the cheapest check to the costliest: the path, the library,
 * the exported entry, the instance, the channel counts and finally effOpen. A constructed object
 * therefore has an opened instance, which the other methods use without a null test. Meanwhile
 * FileHost answers the plug-in's questions from its public fields.
 */
#include "stereo_effect.h"

#include <sys/stat.h>

#include <sstream>

#include "arguments.h"
#include "command_error.h"

// Reads the fields at the time of the call, so a caller must update them before telling the
// plug-in of a change. Unhandled opcodes get 0; the sample rate loses any fraction.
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

std::string plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

StereoEffect::StereoEffect(const std::string& path, bool requireStereo) : path_(path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes, while a directory is
    // refused by the next check.
    if (stat(path.c_str(), &st) != 0) throw CommandError(kExitPlugin, "plug-in " + path + " does not exist");
    if (!S_ISREG(st.st_mode)) throw CommandError(kExitPlugin, "plug-in " + path + " is not a file");

    // A bare file name would send the loader searching the system's library
    // folders: the user means the file here.
    const bool bare = path.find_first_of("/\\") == std::string::npos;
    std::string error;
    library_ = PluginLibrary::open(bare ? "./" + path : path, &error);
    if (!library_) throw CommandError(kExitPlugin, path + " is no plug-in library: " + error);
    if (!library_->entry())
        throw CommandError(kExitPlugin, path + " is no VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
    // The instance gets host_ by name here and runs code from the library. Members are destroyed
    // in reverse order of declaration, so instance_ goes before library_ and host_; keep that
    // order.
    instance_ = PluginInstance::create(*library_, host_, &error);
    if (!instance_) {
        // The loader's message starts with the path, said here already.
        if (error.compare(0, path.size() + 1, path + " ") == 0) error = "its entry " + error.substr(path.size() + 1);
        throw CommandError(kExitPlugin, path + " is no VST 2.4 plug-in: " + error);
    }

    AEffect* e = instance_->effect();
    // Tested before effOpen, as the record already holds the channel counts.
    if (requireStereo && (e->numInputs != 2 || e->numOutputs != 2)) {
        throw CommandError(kExitPlugin, path + " has " + plural(e->numInputs, "input") + " and " +
                                            plural(e->numOutputs, "output") +
                                            "; only effects with 2 inputs and 2 outputs can process stereo files");
    }
    instance_->dispatch(effOpen);
}

// Text that parses as a number is taken as an index, so a program named "3" can't be reached by
// that name. With 16 programs, 0 to 15 are valid.
void StereoEffect::selectProgram(const std::string& numberOrName) {
    const VstInt32 count = effect()->numPrograms;
    long long number = 0;
    if (Arguments::parseInt(numberOrName, &number)) {
        if (number < 0 || number >= count) {
            throw CommandError(kExitUsage, "program " + numberOrName + " is out of range: the plug-in has " +
                                               (count > 0 ? "programs 0 to " + std::to_string(count - 1)
                                                          : std::string("no programs")));
        }
        instance_->dispatch(effSetProgram, 0, static_cast<VstIntPtr>(number));
        return;
    }
    // effGetProgramName tells the current program's name, so each one has to be selected to read
    // it. A match simply stays selected, and the first of several equal names wins. Without a
    // match the last program remains selected when the exception is thrown.
    std::string names;
    for (VstInt32 p = 0; p < count; ++p) {
        instance_->dispatch(effSetProgram, 0, p);
        const std::string name = instance_->text(effGetProgramName);
        if (name == numberOrName) return;
        names += (p ? ", \"" : "\"") + name + "\"";
    }
    throw CommandError(kExitUsage, "no program named \"" + numberOrName + "\"" +
                                       (count > 0 ? "; the programs are " + names : "; the plug-in has no programs"));
}

void StereoEffect::setParameterText(const std::string& text) {
    if (effect()->numParams < 1) throw CommandError(kExitUsage, "the plug-in has no parameter to set");
    double value = 0;
    if (!Arguments::parseFloat(text, &value))
        throw CommandError(kExitUsage, "parameter value \"" + text + "\" is not a number");
    if (value < 0 || value > 1)
        throw CommandError(kExitUsage, "parameter value " + text + " is out of range: it goes from 0 to 1");
    instance_->setParameter(0, static_cast<float>(value));
}

// Asks the plug-in for its present state instead of repeating the arguments, so it is right
// without any options too. Parts a plug-in lacks are left out; with neither programs nor
// parameters the text is empty.
std::string StereoEffect::describeSettings() const {
    std::ostringstream text;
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
