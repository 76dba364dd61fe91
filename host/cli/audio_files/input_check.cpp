/*
 * Checks an input path with stat and then a trial open, throwing CommandError with kExitInput if
 * it is missing, a folder or cannot be opened.
 */
#include "host/cli/audio_files/input_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/cli/command_error.h"

void checkInputFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) throw CommandError(kExitInput, "input " + path + " does not exist");
        throw CommandError(kExitInput, "cannot read input " + path + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) throw CommandError(kExitInput, "input " + path + " is a folder, not an audio file");
    // Opening is the only sure test of the right to read (and says why not).
    if (!S_ISFIFO(st.st_mode)) {
        // A pipe skips this trial: opening one can wait for a writer, and closing it again could
        // cut that writer off.
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) throw CommandError(kExitInput, "cannot read input " + path + ": " + std::strerror(errno));
        std::fclose(file);
    }
}
