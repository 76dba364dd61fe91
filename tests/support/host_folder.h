// A fresh folder for one case of the command-line host's tests, unique to
// this process (other builds may run at once), removed with everything in
// it at the end; and whole files read and written as bytes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

class HostFolder {
public:
    // Named ambivell-host-PREFIX-NAME-PID in the temporary folder, with the
    // given folders made inside.
    HostFolder(const std::string& prefix, const std::string& name, std::initializer_list<const char*> inside);
    ~HostFolder();
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    // The path of name in the folder, with the system's separators.
    std::string file(const std::string& name) const;
    // The names in folder (relative to this one), sorted.
    std::vector<std::string> names(const std::string& folder = "") const;

private:
    std::filesystem::path path_;
};

std::string slurp(const std::string& path);
void spill(const std::string& path, const std::string& bytes);
