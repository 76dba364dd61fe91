/*
 * Splits a path at its last slash by text search alone, without asking the file system; folderOf
 * and baseName joined give the path back.
 */
#include "host/cli/platform/file_names.h"

namespace {

size_t lastSlash(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

std::string folderOf(const std::string& path) {
    const size_t slash = lastSlash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
    const size_t slash = lastSlash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Searching the base name keeps a folder's dot out: "a.b/c" has no extension, "x.tar.GZ" gives
// "gz".
std::string extensionOf(const std::string& path) {
    const std::string name = baseName(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return std::string();
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}
