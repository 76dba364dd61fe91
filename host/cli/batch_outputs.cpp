#include "batch_outputs.h"

#include <sys/stat.h>

#include <map>

#include "command_error.h"
#include "output_file.h"

namespace {

bool isSeparator(char c) {
#if defined(_WIN32)
    return c == '/' || c == '\\' || c == ':';
#else
    return c == '/';
#endif
}

std::string fileName(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    return path.substr(start);
}

// The name as the file system compares names: Windows ignores case.
std::string comparable(std::string name) {
#if defined(_WIN32)
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
    return name;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && isSeparator(folder.back())) return folder + name;
#if defined(_WIN32)
    if (folder.find('\\') != std::string::npos) return folder + "\\" + name;
#endif
    return folder + "/" + name;
}

}  // namespace

std::vector<std::string> batchOutputPaths(const std::vector<std::string>& inputs, const std::string& folder) {
    std::vector<std::string> outputs;
    std::map<std::string, size_t> taken;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string name = fileName(inputs[i]);
        outputs.push_back(joined(folder, name));
        // No file name (a folder): that input fails on its own, writing nothing.
        if (name.empty() || name == "." || name == "..") continue;
        const auto earlier = taken.emplace(comparable(name), i);
        if (!earlier.second) {
            throw CommandError(kExitUsage, inputs[earlier.first->second] + " and " + inputs[i] +
                                               " would both be written as " + outputs[i] +
                                               "; give every input a name of its own");
        }
    }
    return outputs;
}

void checkOutputFolder(const std::string& folder) {
    std::string bare = folder;
#if defined(_WIN32)
    // The Windows C library finds no folder named with a separator at the end.
    while (bare.size() > 3 && isSeparator(bare.back()) && bare.back() != ':') bare.pop_back();
#endif
    struct stat st;
    if (stat(bare.c_str(), &st) != 0) throw CommandError(kExitOutput, "output folder " + folder + " does not exist");
    if (!S_ISDIR(st.st_mode)) throw CommandError(kExitOutput, "output folder " + folder + " is not a folder");
    // Creating a file is the only sure test of the right to write; the
    // temporary file goes with the object.
    OutputFile probe(joined(folder, ".ambivell-host-probe"));
}
