#pragma once

#include <iosfwd>
#include <string>

// Prints what a host sees of the plug-in at path: identity, flags, buses,
// programs and the parameters. Returns the exit status; throws CommandError
// when the plug-in cannot be loaded.
int runInfo(const std::string& pluginPath, std::ostream& out);
