// Builds without libpng have no scope.
#include "command_error.h"
#include "scope_command.h"

int runScope(const std::vector<std::string>&, std::ostream&) {
    throw CommandError(kExitUsage, "this build of ambivell-host has no scope (it was built without libpng)");
}
