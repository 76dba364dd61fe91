// The same driver fed by libFuzzer's inputs, for coverage-guided runs of
// the clang build (scripts/fuzz.sh --libfuzzer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "request_fuzzer.h"
#include "test_plugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<PluginLibrary> library = [] {
        std::string error;
        auto opened = PluginLibrary::open(pluginPath(), &error);
        if (!opened) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return opened;
    }();
    PluginHost host;
    RequestFuzzer fuzzer(*library, host);
    ByteChoices choices(data, size);
    while (!choices.exhausted()) {
        const std::string fault = fuzzer.step(choices);
        if (!fault.empty()) {
            std::fprintf(stderr, "fault after %ld calls: %s\n", fuzzer.calls(), fault.c_str());
            std::abort();
        }
    }
    return 0;
}
