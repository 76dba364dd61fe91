/*
 * Writes, prints or removes the drop-in file that gives PipeWire a sink running the LV2 plug-in at
 * a chosen gain. runDesktop checks the options, finds the plug-in, turns the program or number
 * into a Gain and builds the file's text from it. Before a file is replaced or removed, readOurs
 * makes sure that it carries this program's marker. The new text goes through a temporary file,
 * and the user is then told how to restart PipeWire, which this code does not do itself.
 */
#include "desktop_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "arguments.h"
#include "command_error.h"
#include "drop_in_file.h"
#include "lv2_plugin_place.h"
#include "output_file.h"

namespace {

// Only shown to the user, never run.
constexpr const char kRestart[] = "systemctl --user restart pipewire pipewire-pulse wireplumber";

struct Gain {
    float value = 0;
    std::string choice;  // where it comes from, in words
};

// Two presets A and B give "A", "B", each in its quotes; no presets give an empty text.
std::string quotedNames(const std::vector<Lv2Preset>& presets) {
    std::string names;
    for (const auto& preset : presets) names += (names.empty() ? "\"" : ", \"") + preset.name + "\"";
    return names;
}

// Names the searched places for the refusal in pluginForPipeWire. An empty LV2_PATH is treated as
// unset.
std::string searchedFolders() {
    const char* path = std::getenv("LV2_PATH");
    if (path && *path) return "the folders of LV2_PATH (" + std::string(path) + ")";
    return "~/.lv2, /usr/lib/lv2 and /usr/local/lib/lv2";
}

// The plug-in where PipeWire will find it, or a refusal that says where to
// put it.
Lv2PluginPlace pluginForPipeWire() {
    Lv2PluginPlace place = findLv2Plugin(Lv2Search::kAsHere);
    if (place.bundle.empty()) {
        throw CommandError(kExitPlugin, std::string("PipeWire would not find Ambivell's LV2 plug-in (") +
                                            kLv2PluginUri + ") in " + searchedFolders() +
                                            ": install the Debian package, or copy the bundle Ambivell.lv2 "
                                            "into ~/.lv2/");
    }
    // The sink's gain is set through this port, so a bundle without it is refused before any file
    // is written.
    if (!place.hasGainPort) {
        throw CommandError(kExitPlugin, "the LV2 plug-in in " + place.bundle + " has no control port \"" +
                                            kLv2GainSymbol + "\"; it is not the Ambivell the sink is made for");
    }
    return place;
}

// Relies on runDesktop having let through exactly one of --program and --gain: whatever is not a
// program is read as a gain.
Gain chosenGain(const Arguments& args, const Lv2PluginPlace& place) {
    if (args.has("program")) {
        const std::string name = args.value("program");
        for (const auto& preset : place.presets) {
            // The name must match exactly, upper and lower case included; of two presets with the
            // same name the first wins.
            if (preset.name == name) return {preset.gain, "program \"" + name + "\""};
        }
        throw CommandError(kExitUsage,
                           "no program named \"" + name + "\"" +
                               (place.presets.empty() ? "; the plug-in has none"
                                                      : "; the programs are " + quotedNames(place.presets)));
    }
    const std::string text = args.value("gain");
    double value = 0;
    if (!Arguments::parseFloat(text, &value)) throw CommandError(kExitUsage, "gain \"" + text + "\" is not a number");
    if (value < 0 || value > 1)
        throw CommandError(kExitUsage, "gain " + text + " is out of range: it goes from 0 to 1");
    return {static_cast<float>(value), "set with --gain"};
}

// What is at the drop-in's place now: nothing, or a file of ours with its
// text. Anything else is refused.
bool readOurs(const std::string& path, std::string* text) {
    // Returns false and leaves text untouched when nothing is there. stat follows symbolic links,
    // so a link to a plain file passes as one.
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        throw CommandError(kExitOutput, "cannot look at " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) throw CommandError(kExitOutput, path + " is no plain file; it was left alone");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // Also catches a file that could not be opened, since the stream keeps its failed state from
    // the constructor.
    if (!file) throw CommandError(kExitOutput, "cannot read " + path + ": " + std::strerror(errno));
    *text = contents.str();
    if (!isOurDropIn(*text)) {
        throw CommandError(kExitOutput, path + " exists and is not ambivell-host's (its first line is not \"" +
                                            dropInMarker().substr(0, dropInMarker().size() - 1) +
                                            "\"); it was left alone: move it away first");
    }
    return true;
}

// Makes the folder and any of its parents that are missing.
void makeFolders(const std::string& folder) {
    // Starts at 1 to pass over the leading slash, then makes one folder for each slash found.
    // "/a/b/" gives "/a" and then "/a/b"; after the closing slash at equals the length, 5, and the
    // loop ends.
    for (size_t at = 1; at != std::string::npos && at < folder.size(); ++at) {
        at = folder.find('/', at);
        const std::string part = folder.substr(0, at);
        // EEXIST is the usual case for the upper folders and no failure.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            throw CommandError(kExitOutput, "cannot make the folder " + part + ": " + std::strerror(errno));
    }
}

void printHowToUse(std::ostream& out) {
    out << "PipeWire reads the file when it starts: restart it with\n"
        << "  " << kRestart << "\n"
        << "then choose \"Ambivell wide\" as the output in the sound settings, or make it the default\n"
        << "with `wpctl set-default NUMBER` (its number is in `wpctl status`). The gain, 0 to 1, changes\n"
        << "live with\n"
        << "  pw-cli set-param ambivell-wide Props '{ params = [ \"ambivell:" << kLv2GainSymbol << "\" 0.5 ] }'\n"
        << "and ambivell-host desktop --remove takes the sink out again.\n";
}

// Where the plug-in is, and a warning when only this shell's LV2_PATH finds
// it: PipeWire started by systemd has the environment of systemd's user
// manager, not the shell's.
void printPluginPlace(const Lv2PluginPlace& place, std::ostream& out) {
    out << "plug-in: " << place.bundle << " (" << kLv2PluginUri << ")\n";
    // Without LV2_PATH the plug-in cannot have been found through it, so there is nothing to warn
    // of.
    if (!std::getenv("LV2_PATH")) return;
    if (findLv2Plugin(Lv2Search::kUnlessSet).bundle.empty()) {
        out << "note:    only LV2_PATH leads there; PipeWire started by systemd sees it only when systemd's\n"
            << "         environment has it too (systemctl --user show-environment). In ~/.lv2/ it is always "
               "found.\n";
    }
}

// readOurs throws for a file that is not ours, so unlink is reached only for one with the marker.
// A missing file counts as success, which lets the command be repeated.
int removeDropIn(const std::string& path, std::ostream& out) {
    std::string text;
    if (!readOurs(path, &text)) {
        out << "nothing to remove: " << path << " does not exist\n";
        return kExitOk;
    }
    if (unlink(path.c_str()) != 0)
        throw CommandError(kExitOutput, "cannot remove " + path + ": " + std::strerror(errno));
    out << "removed " << path << "\n"
        << "restart PipeWire to take the sink \"Ambivell wide\" away:\n"
        << "  " << kRestart << "\n";
    return kExitOk;
}

}  // namespace

int runDesktop(const std::vector<std::string>& argList, std::ostream& out) {
    OptionDescriptions acceptedOptions;
    acceptedOptions.withValue = {"program", "gain"};
    acceptedOptions.flags = {"remove", "print"};
    const Arguments args(argList, acceptedOptions);
    if (!args.positionals().empty())
        throw CommandError(kExitUsage, "desktop takes no " + args.positionals()[0] + " (see ambivell-host --help)");
    // Adds up three bools, so 0 and 2 or more can be told apart in the message: --gain with
    // --remove makes 2 and gets "give only one of".
    const int choices = args.has("program") + args.has("gain") + args.has("remove");
    if (choices != 1)
        throw CommandError(kExitUsage, std::string(choices ? "give only one of" : "desktop needs one of") +
                                           " --program NAME, --gain G and --remove");
    // --print is not among the choices counted above, so its clash with --remove needs a test of
    // its own.
    if (args.has("remove") && args.has("print"))
        throw CommandError(kExitUsage, "--print goes with --program or --gain");

    // Comes before the search for the plug-in, so the sink can still be removed once the plug-in
    // is gone.
    if (args.has("remove")) return removeDropIn(userDropInFolder() + kDropInName, out);

    const Lv2PluginPlace place = pluginForPipeWire();
    const Gain gain = chosenGain(args, place);
    const std::string text = dropInText(gain.value, gain.choice);
    // Returns before the drop-in's place is looked at: --print works even where a foreign file is
    // in the way.
    if (args.has("print")) {
        out << text;
        return kExitOk;
    }

    const std::string folder = userDropInFolder();
    const std::string path = folder + kDropInName;
    std::string old;
    // Throws for a foreign file before a folder is made or anything is written.
    const bool existed = readOurs(path, &old);
    const std::string what = "the sink \"Ambivell wide\" at gain " + gainText(gain.value) + " (" + gain.choice + ")";
    // The whole text is compared, not just the gain, so a drop-in whose text differs in any other
    // way is written anew.
    if (existed && old == text) {
        out << "unchanged: " << path << " already makes " << what << "\n";
    } else {
        makeFolders(folder);
        // The text reaches path only with commit. A failure before that leaves an existing drop-in
        // as it was.
        OutputFile file(path);
        if (std::fputs(text.c_str(), file.stream()) < 0)
            throw CommandError(kExitOutput, "cannot write " + file.temporaryPath() + ": " + std::strerror(errno));
        file.commit();
        out << (existed ? "replaced " : "wrote ") << path << ": " << what << "\n";
    }
    // Printed for an unchanged file too, since PipeWire may not have been restarted since it was
    // written.
    printPluginPlace(place, out);
    printHowToUse(out);
    return kExitOk;
}
