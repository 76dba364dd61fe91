// The command-line host: runs VST 2.4 effects outside a sequencer.
#include <iostream>
#include <string>

#include "info_command.h"

namespace {

int usage(std::ostream& out, int status) {
    out << "usage: ambivell-host info PLUGIN\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(std::cerr, 2);
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") return usage(std::cout, 0);
    if (command == "info") {
        if (argc != 3) return usage(std::cerr, 2);
        return runInfo(argv[2], std::cout, std::cerr);
    }
    std::cerr << "error: unknown command '" << command << "'\n";
    return usage(std::cerr, 2);
}
