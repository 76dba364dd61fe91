// Builds without X11 and libpng take no snapshots.
#include "command_error.h"
#include "snapshot_command.h"

int runSnapshot(const std::vector<std::string>&, std::ostream&) {
    throw CommandError(kExitUsage, "this build of ambivell-host takes no snapshots (it was built without X11 and libpng)");
}
