#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// snapshot PLUGIN OUT.png [--program N|NAME] [--param V] [--headless]: opens
// the plug-in's editor and writes what it shows as PNG. Returns the exit
// status; throws CommandError for failures.
int runSnapshot(const std::vector<std::string>& args, std::ostream& out);
