#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// scope IN [OUT2] PICTURE.png: the goniometer picture and the correlation
// and width figures of one file, or of two side by side (before and after).
// Returns the exit status; throws CommandError for failures.
int runScope(const std::vector<std::string>& args, std::ostream& out);
