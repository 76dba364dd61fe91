// The command-line host: runs stereo effects of every format it has an
// adapter for outside a sequencer, and sets up Ambivell's PipeWire sink for
// the desktop.
#include <iostream>
#include <string>
#include <vector>

#include "ambivell_version.h"
#include "host/cli/audio_files/audio_file.h"
#include "host/cli/command_error.h"
#include "host/cli/commands/desktop_command.h"
#include "host/cli/commands/format_texts.h"
#include "host/cli/commands/info_command.h"
#include "host/cli/platform/signals.h"
#include "pictures/picture_error.h"
#include "host/cli/commands/process_command.h"
#include "host/cli/commands/scope_command.h"
#include "host/cli/commands/snapshot_command.h"

namespace {

// Printed in two places: on stderr after the message of usageError, and on stdout at the head of
// the help. The compiler joins the literals into one string, so each output line has to carry its
// own \n. What the options mean stands in kCommandsHelp, so a changed option touches both texts.
const char kUsage[] =
    "usage:\n"
    "  ambivell-host info PLUGIN\n"
    "  ambivell-host process PLUGIN IN OUT [--program N|NAME] [--param V] [--double]\n"
    "                        [--block N] [--mono] [--sample-type TYPE]\n"
    "  ambivell-host process PLUGIN IN... --out-dir DIR [--jobs N] [options as above]\n"
    "  ambivell-host scope IN [OUT2] PICTURE.png [--mono]\n"
    "  ambivell-host snapshot PLUGIN OUT.png [--program N|NAME] [--param V] [--scale S]\n"
    "                         [--headless]\n"
    "  ambivell-host desktop --program NAME | --gain G [--print]\n"
    "  ambivell-host desktop --remove\n"
    "  ambivell-host --help | --version\n";

// After the formats' part on PLUGIN.
const char kCommandsHelp[] =
    "info      shows the plug-in's identity, flags, buses, programs and parameters.\n"
    "process   runs the plug-in over the audio file IN and writes OUT, block by block.\n"
    "          OUT's type comes from its extension (.wav, .aiff, .flac, .ogg, ...); the\n"
    "          sample rate and the sample type of IN are kept. OUT appears only when it\n"
    "          is complete; an existing OUT is replaced only then.\n"
    "            --program N|NAME  select a program by number (from 0) or exact name\n"
    "            --param V         set parameter 0 to V (0 to 1), after the program\n"
    "            --double          process in double precision\n"
    "            --block N         frames per block, 1 to 65536 (default 1024)\n"
    "            --mono            accept a mono IN, fed to both inputs\n"
    "            --sample-type T   write samples of type T instead of IN's\n"
    "          With --out-dir DIR every IN is written to DIR under its own name, by N\n"
    "          workers at once (--jobs N, default one per processor). A file that\n"
    "          fails is reported and the others go on; the exit status is the highest\n"
    "          of the files'. Two INs of the same name are refused before any starts.\n"
    "scope     draws the goniometer (mid up, side across) of IN, or of IN and OUT2\n"
    "          side by side, into PICTURE.png and prints correlation and width\n"
    "          (width = RMS of the side / RMS of the mid).\n"
    "snapshot  opens the plug-in's editor in a window of its own and writes what the\n"
    "          window shows as PNG: on Windows a Win32 window; on Linux an X11 window\n"
    "          on DISPLAY, or on a private Xvfb when there is no display; --headless\n"
    "          for a plug-in built with our headless platform.\n"
    "            --scale S         draw the editor at scale S, 1 to 4 (default 1), told\n"
    "                              to the plug-in in its format's way; the picture\n"
    "                              is the editor's size at S in pixels\n"
    "desktop   (Linux) writes this user's PipeWire sink \"Ambivell wide\",\n"
    "          ~/.config/pipewire/pipewire.conf.d/ambivell-wide.conf (below\n"
    "          XDG_CONFIG_HOME when that is set): Ambivell's LV2 plug-in at the gain of\n"
    "          its program NAME or at G (0 to 1). It checks first that PipeWire finds\n"
    "          the plug-in, and says how to restart PipeWire and choose the sink.\n"
    "            --print           show the file instead of writing it\n"
    "            --remove          take the file out again\n"
    "          It writes or removes that file alone, and only when it is its own.\n"
    "\n"
    "exit status:\n"
    "  0    success (a warning about clipping still counts as success)\n"
    "  1    reading or writing failed part way; nothing was replaced\n"
    "  2    bad command line: unknown option, missing argument, value out of range\n";
// After the formats' line on exit status 3.
const char kLaterStatusHelp[] =
    "  4    an input is missing, unreadable, no audio file or not stereo\n"
    "  5    an output cannot be written: folder missing or read-only, unknown type,\n"
    "       the same file as the input\n"
    "  130  interrupted by Ctrl-C (143: terminated); the temporary file is removed\n";

// Returns the status instead of throwing, so that a caller can report and leave in one statement:
// "return usageError(...)". A CommandError caught in main prints its message alone, without the
// usage text.
int usageError(const std::string& message) {
    std::cerr << "error: " << message << "\n" << kUsage;
    return kExitUsage;
}

// The result becomes the program's exit status. args holds the words after the command's name, so
// args[0] is the first operand and not the command. Nothing is caught here: what a command throws
// goes up to main, which turns it into a message and a status.
int run(const std::string& command, const std::vector<std::string>& args) {
    if (command == "info") {
        // Counted here because runInfo takes a single string, while the other commands get the
        // whole list to parse. The check also guards args[0]: "info" alone gives an empty list,
        // and "info a b" has two entries and is refused as well.
        if (args.size() != 1) return usageError("info needs PLUGIN");
        return runInfo(args[0], std::cout);
    }
    // The one command that is handed both streams, the error stream as well as the output.
    if (command == "process") return runProcess(args, std::cout, std::cerr);
    if (command == "scope") return runScope(args, std::cout);
    if (command == "snapshot") return runSnapshot(args, std::cout);
    if (command == "desktop") return runDesktop(args, std::cout);
    // Names are compared exactly, so "Info" or an empty word ends up here too, with status
    // kExitUsage.
    return usageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument argv[1] is null, from which no string may be built, and argv + 2 further
    // down would lie beyond argv + argc.
    if (argc < 2) return usageError("no command given");
    const std::string command = argv[1];
    // Looks at the first word alone: "process --help" goes on to runProcess with "--help" among
    // its arguments.
    if (command == "-h" || command == "--help" || command == "help") {
        // Requested help is normal output, hence stdout and kExitOk. The order of the parts
        // matters: the status list in kCommandsHelp stops at 2, the formats add theirs, and
        // kLaterStatusHelp goes on from 4.
        std::cout << kUsage << "\n"
                  << pluginHelpText() << kCommandsHelp << pluginExitStatusHelp() << kLaterStatusHelp
                  << "\nsample types: " << audioSampleTypeNames() << "\n";
        return kExitOk;
    }
    if (command == "--version") {
        // No << stands around AMBIVELL_VERSION_TEXT: it has to be a string literal, which the
        // compiler joins to its neighbours.
        std::cout << "ambivell-host " AMBIVELL_VERSION_TEXT "\n";
        return kExitOk;
    }
    // From here on Ctrl-C no longer ends the process by itself: the handler just stores the
    // signal's number, and a running command has to ask interruptionSignal() for it. Help and
    // version have returned before this and keep the system's default action.
    installInterruptionHandlers();
    try {
        // For "ambivell-host info x" argc is 3 and the list is {"x"}; with argc 2 it is empty.
        // Built inside the try, so that a failed allocation is reported like other errors.
        return run(command, std::vector<std::string>(argv + 2, argv + argc));
    } catch (const CommandError& error) {
        // Handlers are tried from top to bottom. This one stands ahead of std::exception because
        // it passes on the status the thrower chose, where the last one answers kExitFailed
        // whatever the cause.
        std::cerr << "error: " << error.what() << "\n";
        return error.status();
    } catch (const PictureError& error) {
        // A picture that cannot be written is an output that failed part way.
        std::cerr << "error: " << error.what() << "\n";
        return kExitFailed;
    } catch (const std::exception& error) {
        // Takes what the standard library throws, such as std::bad_alloc, so that it ends in a
        // message and a status instead of std::terminate.
        std::cerr << "error: " << error.what() << "\n";
        return kExitFailed;
    }
}
