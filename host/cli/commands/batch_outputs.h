// Where each input of a batch is written: a file of the input's own name in
// the output folder. Checked before anything starts, so that no file of the
// batch overwrites another's output.
#pragma once

#include <string>
#include <vector>

// DIR joined with each input's file name. Throws CommandError (usage) when
// two inputs would be written to the same file.
std::vector<std::string> batchOutputPaths(const std::vector<std::string>& inputs, const std::string& folder);

// Throws CommandError (output) unless folder exists, is a folder and a file
// can be created in it.
void checkOutputFolder(const std::string& folder);
