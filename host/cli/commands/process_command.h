#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// process PLUGIN IN OUT [options]: runs the plug-in over an audio file block
// by block and writes the result; with --out-dir DIR, over every IN given,
// into DIR. Returns the exit status; throws CommandError for failures.
int runProcess(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
