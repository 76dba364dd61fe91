// The desktop sink is PipeWire's, which Windows does not have.
#include "command_error.h"
#include "desktop_command.h"

int runDesktop(const std::vector<std::string>&, std::ostream&) {
    throw CommandError(kExitUsage, "desktop sets up a PipeWire sink on Linux; Windows has no PipeWire");
}
