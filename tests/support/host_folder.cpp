/*
 * Gives a test a scratch folder that lasts as long as its object, plus whole-file reading and
 * writing. The constructor clears and fills the folder, and the destructor deletes it.
 */
#include "tests/support/host_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

HostFolder::HostFolder(const std::string& prefix, const std::string& name, std::initializer_list<const char*> inside) {
#if defined(_WIN32)
    const int id = _getpid();
#else
    const int id = static_cast<int>(getpid());
#endif
    path_ = fs::temp_directory_path() / ("ambivell-host-" + prefix + "-" + name + "-" + std::to_string(id));
    // An earlier process with the same id may have left a folder behind.
    fs::remove_all(path_);
    for (const char* folder : inside) fs::create_directories(path_ / folder);
}

HostFolder::~HostFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string HostFolder::file(const std::string& name) const {
    return (path_ / fs::path(name)).make_preferred().string();
}

std::vector<std::string> HostFolder::names(const std::string& folder) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_ / folder)) found.push_back(entry.path().filename().string());
    // Directory iteration has no promised order.
    std::sort(found.begin(), found.end());
    return found;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened yields an empty string, just as an empty one does.
    bytes << in.rdbuf();
    return bytes.str();
}

void spill(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
