/*
 * Decides which adapter opens a plug-in path and holds the refusals and the program lookup that
 * the adapters share. A folder is judged by its extension, a regular file by the entry points its
 * library exports. Failures leave as CommandError, with the usage code for a bad option value and
 * the plug-in code for a plug-in that cannot do what is asked.
 */
#include "host/cli/plugins/stereo_effect.h"

#include <sys/stat.h>

#include <sstream>

#include "host/cli/commands/arguments.h"
#include "host/cli/plugins/clap_stereo_effect.h"
#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/plugins/lv2_bundle.h"
#include "host/cli/plugins/vst3_stereo_effect.h"
#include "host/cli/plugins/vst_stereo_effect.h"

std::string StereoEffect::aKind() const {
    // The letters whose names start with a vowel: "an LV2", "a VST".
    const std::string text = kind();
    return (!text.empty() && std::string("AEFHILMNORSX").find(text[0]) != std::string::npos ? "an " : "a ") + text;
}

void StereoEffect::refuseDoublePrecision(bool doublePrecision) const {
    if (doublePrecision)
        throw CommandError(kExitUsage,
                           "--double is for " + formatNames(formatsWith(&PluginFormat::doublePrecision), "and") +
                               " plug-ins (their double-precision processing); " + path() + " is " + aKind());
}

void StereoEffect::refuseEditorScale(double scale, const std::string& why) const {
    // Scale 1 is the unscaled editor, which needs no support, so it passes.
    if (scale == 1) return;
    std::ostringstream text;
    text << scale;
    throw CommandError(kExitPlugin, path() + " cannot draw its editor at scale " + text.str() + ": " + why);
}

size_t StereoEffect::chooseByNumberOrName(const std::string& numberOrName, const std::vector<std::string>& names,
                                          const std::string& what) const {
    const size_t count = names.size();
    long long number = 0;
    // Text that parses as an integer is taken as a number and not tried as a name. With four
    // names, "3" picks the last, while "4" and "-1" are out of range; the sign is tested first
    // because the cast would turn -1 into a huge value.
    if (Arguments::parseInt(numberOrName, &number)) {
        if (number < 0 || static_cast<unsigned long long>(number) >= count) {
            throw CommandError(kExitUsage,
                               "program " + numberOrName + " is out of range: the " + kind() + " has " +
                                   (count > 0 ? what + "s 0 to " + std::to_string(count - 1) : "no " + what + "s"));
        }
        return static_cast<size_t>(number);
    }
    // The match is exact, and of two equal names the first is chosen.
    for (size_t i = 0; i < count; ++i)
        if (names[i] == numberOrName) return i;
    std::string quoted;
    for (size_t i = 0; i < count; ++i) quoted += (i ? ", \"" : "\"") + names[i] + "\"";
    throw CommandError(kExitUsage, "no program named \"" + numberOrName + "\"" +
                                       (count > 0 ? "; the " + kind() + "'s " + what + "s are " + quoted
                                                  : "; the " + kind() + " has no " + what + "s"));
}

std::unique_ptr<StereoEffect> openStereoEffect(const std::string& path, bool requireStereo) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) throw CommandError(kExitPlugin, "plug-in " + path + " does not exist");
    // VST 3 and LV2 plug-ins are bundles: folders named .vst3 and .lv2.
    if (S_ISDIR(st.st_mode)) {
        // Trailing slashes, as shells add them, would hide the extension: "Name.lv2/" is tested as
        // "Name.lv2". The loop stops at one character so that "/" itself remains.
        std::string folder = path;
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
        if (extensionOf(folder) == "vst3") return std::make_unique<Vst3StereoEffect>(path, requireStereo);
        if (extensionOf(folder) == "lv2") return openLv2Bundle(path, requireStereo);
        throw CommandError(kExitPlugin,
                           "plug-in " + path + " is a folder, not a VST 3 bundle (whose name ends in .vst3)");
    }
    if (!S_ISREG(st.st_mode)) throw CommandError(kExitPlugin, "plug-in " + path + " is not a file");

    // A bare file name would send the loader searching the system's library
    // folders: the user means the file here.
    const bool bare = path.find_first_of("/\\") == std::string::npos;
    const std::string file = bare ? "./" + path : path;
    std::string error;
    std::unique_ptr<PluginLibrary> library = PluginLibrary::open(file, &error);
    if (!library) throw CommandError(kExitPlugin, path + " is no plug-in library: " + error);

    // The exports decide, and the name only settles a tie. A library with both entry points opens
    // as CLAP if it is named .clap and as VST 2.4 otherwise. One with a single entry point opens
    // as that format whatever its name, and one with neither is refused, in words that follow the
    // name.
    const bool named = extensionOf(path) == "clap";
    const bool clap = library->symbol("clap_entry") != nullptr;
    const bool vst = library->entry() != nullptr;
    // The CLAP loader opens the file again as its own; this handle keeps it
    // loaded meanwhile.
    if (clap && (named || !vst)) return std::make_unique<ClapStereoEffect>(path, file, requireStereo);
    if (!vst) {
        if (named) throw CommandError(kExitPlugin, path + " is no CLAP plug-in: it exports no clap_entry");
        throw CommandError(kExitPlugin, path + " is no VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
    }
    // The open library passes to the effect here, whereas the CLAP branch lets this handle go on
    // return.
    return std::make_unique<VstStereoEffect>(path, std::move(library), requireStereo);
}
