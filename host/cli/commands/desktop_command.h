#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// desktop --program NAME | --gain G [--print], desktop --remove: writes or
// removes the user's PipeWire drop-in for the sink "Ambivell wide". Returns
// the exit status; throws CommandError for failures, which change nothing.
int runDesktop(const std::vector<std::string>& args, std::ostream& out);
