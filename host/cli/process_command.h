#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// process PLUGIN IN OUT [options]: runs the plug-in over an audio file block
// by block and writes the result. Returns the exit status; throws
// CommandError for failures.
int runProcess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
