/*
 * Finds the CLAP binary, opens it once and makes plug-in instances from that one library for the
 * caller's host. A library that does not open ends the whole program, while an instance that
 * cannot be made fails the test and comes back null.
 */
#include "tests/formats/clap/clap_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/program_directory.h"

std::string clapPluginPath() {
    if (const char* path = std::getenv("AMBIVELL_CLAP_PLUGIN")) {
        // A variable that is set but empty counts as unset.
        if (*path) return path;
    }
    return programDirectory() + "Ambivell.clap";
}

const ClapLibrary& clapLibrary() {
    // Opened on the first call and kept until the program exits.
    static std::unique_ptr<ClapLibrary> library = [] {
        std::string error;
        auto opened = ClapLibrary::open(clapPluginPath(), &error);
        if (!opened) {
            ADD_FAILURE() << error;
            std::abort();
        }
        return opened;
    }();
    return *library;
}

std::unique_ptr<ClapInstance> createClapPlugin(ClapHost& host) {
    std::string error;
    auto instance = ClapInstance::create(clapLibrary(), host, kAmbivellId, &error);
    EXPECT_TRUE(instance) << error;
    return instance;
}
