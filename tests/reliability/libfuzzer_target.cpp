// The same driver fed by libFuzzer's inputs, for coverage-guided runs of
// the clang build (scripts/fuzz.sh --libfuzzer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/reliability/request_fuzzer.h"
#include "tests/support/test_plugin.h"

// AMBIVELL_HEADLESS_PLUGIN, when set, names the plug-in built with the
// headless platform: its editor is then opened and given input too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* headless = std::getenv("AMBIVELL_HEADLESS_PLUGIN");
    static const bool withEditor = headless && *headless;
    static std::unique_ptr<PluginLibrary> library = [] {
        std::string error;
        auto opened = PluginLibrary::open(withEditor ? headless : pluginPath(), &error);
        if (!opened) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return opened;
    }();
    FuzzHost host;
    AmbivellHeadlessParent parent{};
    parent.magic = AMBIVELL_HEADLESS_MAGIC;
    RequestFuzzer fuzzer(*library, host, withEditor ? &parent : nullptr);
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
