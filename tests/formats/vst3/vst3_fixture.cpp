/*
 * Opens the plug-in bundle once, on first use, and creates the tests' plug-ins from that one
 * module; filling parameter queues is a separate helper.
 */
#include "tests/formats/vst3/vst3_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/program_directory.h"

std::string vst3BundlePath() {
    if (const char* path = std::getenv("AMBIVELL_VST3_PLUGIN")) {
        if (*path) return path;
    }
    return programDirectory() + "Ambivell.vst3";
}

const Vst3Module& vst3Module() {
    static std::unique_ptr<Vst3Module> module = [] {
        std::string error;
        auto opened = Vst3Module::open(vst3BundlePath(), &error);
        if (!opened) {
            ADD_FAILURE() << error;
            // A recorded failure alone would let the caller go on, and there is no module to
            // return a reference to, so the whole program ends here.
            std::abort();
        }
        return opened;
    }();
    return *module;
}

std::unique_ptr<Vst3Instance> createVst3Plugin(HostContext& context) {
    std::string error;
    auto plugin = Vst3Instance::create(vst3Module(), context, ambivell_vst3::kClassId.bytes, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

void fill(ParameterChanges& changes, const std::vector<Points>& queues) {
    changes.clear();
    for (const Points& q : queues)
        for (const auto& point : q.points) changes.add(q.id, point.first, point.second);
}
