// Parts of file names, with either slash as separator (Windows takes both).
#pragma once

#include <string>

// The folder part with its final slash, or empty for a bare name.
std::string folderOf(const std::string& path);
// The part after the last slash.
std::string baseName(const std::string& path);
// The extension of the base name in lower case, without the dot; empty
// when there is none.
std::string extensionOf(const std::string& path);
