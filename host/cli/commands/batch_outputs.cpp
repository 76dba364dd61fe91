#include "host/cli/commands/batch_outputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "host/cli/command_error.h"
#include "host/cli/platform/file_names.h"
#include "host/cli/platform/output_file.h"
#include "host/cli/platform/files.h"

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && isSeparator(folder.back())) return folder + name;
    // A folder written the Windows way gets its separator.
    const bool backslashes = folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
    return folder + (backslashes ? "\\" : "/") + name;
}

}  // namespace

std::vector<std::string> batchOutputPaths(const std::vector<std::string>& inputs, const std::string& folder) {
    std::vector<std::string> outputs;
    std::map<std::string, size_t> taken;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string name = baseName(inputs[i]);
        outputs.push_back(joined(folder, name));
        // No file name (a folder): that input fails on its own, writing nothing.
        if (name.empty() || name == "." || name == "..") continue;
        const auto earlier = taken.emplace(fileNameKey(name), i);
        if (!earlier.second) {
            throw CommandError(kExitUsage, inputs[earlier.first->second] + " and " + inputs[i] +
                                               " would both be written as " + outputs[i] +
                                               "; give every input a name of its own");
        }
    }
    return outputs;
}

void checkOutputFolder(const std::string& folder) {
    // The Windows C library finds no folder named with a separator at the end.
    std::string bare = folder;
    while (bare.size() > 1 && isSeparator(bare.back()) && bare[bare.size() - 2] != ':') bare.pop_back();
    struct stat st;
    if (stat(bare.c_str(), &st) != 0) {
        if (errno == ENOENT) throw CommandError(kExitOutput, "output folder " + folder + " does not exist");
        throw CommandError(kExitOutput, "cannot reach output folder " + folder + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) throw CommandError(kExitOutput, "output folder " + folder + " is not a folder");
    // Creating a file is the only sure test of the right to write; the
    // temporary file goes with the object.
    OutputFile probe(joined(folder, ".ambivell-host-probe"));
}
