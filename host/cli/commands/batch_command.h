#pragma once

#include <iosfwd>

class Arguments;

// process PLUGIN IN... --out-dir DIR [--jobs N] [options]: every IN through
// the plug-in into a file of the same name in DIR, on N workers (default:
// one per processor), each with a plug-in instance of its own that the
// calling (main) thread activates and deactivates for it. A file that
// fails is reported and the others go on. Returns the highest exit status
// of the files (0 when all were written); throws CommandError for what
// stops the batch before it starts.
int runBatch(const Arguments& args, std::ostream& out, std::ostream& err);
