// Time to open the editor as a host does, through the exported entry of the
// library built with the headless platform: effEditOpen and the first
// effEditIdle, which shows the whole panel, at scale 1, 2 and 3 (told through
// the vendor-specific call before opening), each to 1x. Given a second
// library of the same plug-in (an older build), its 1x runs beside ours in
// the same run, interleaved, to show whether opening at 1x got slower.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/editor_scale_request.h"
#include "toolkit/platform/parent_headless.h"
#include "host/vst2/plugin_instance.h"
#include "host/vst2/plugin_library.h"
#include "bench/support/side_by_side.h"

namespace {

PluginHost host;
std::unique_ptr<PluginLibrary> ours, baseline;

std::unique_ptr<PluginLibrary> openLibrary(const std::string& path) {
    std::string error;
    std::unique_ptr<PluginLibrary> library = PluginLibrary::open(path, &error);
    if (!library) std::fprintf(stderr, "error: %s\n", error.c_str());
    return library;
}

// A fresh parent for every opening, with room for the largest editor (4x).
struct Parent {
    AmbivellHeadlessParent record;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(948 * 1220);
    Parent() {
        std::memset(&record, 0, sizeof record);
        record.magic = AMBIVELL_HEADLESS_MAGIC;
        record.pixels = pixels.data();
        record.pixelCapacity = static_cast<int>(pixels.size());
    }
};

// Opens and shows the editor of a new instance at percent / 100 of its
// size, timing only effEditOpen and the first effEditIdle; closes it
// untimed. An instance of its own for each case: the scale a host gave stays.
void openAt(benchmark::State& state, const PluginLibrary& library) {
    std::string error;
    const std::unique_ptr<PluginInstance> plugin = PluginInstance::create(library, host, &error);
    if (!plugin) {
        state.SkipWithError(error.c_str());
        return;
    }
    plugin->dispatch(effOpen);
    const int percent = static_cast<int>(state.range(0));
    // At 1 nothing is said, as by a host that knows no scale.
    if (percent != 100 && plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr,
                                           static_cast<float>(percent) / 100.0f) == 0) {
        state.SkipWithError("the editor refused the scale");
        return;
    }
    Parent parent;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const VstIntPtr opened = plugin->dispatch(effEditOpen, 0, 0, &parent.record);
        plugin->dispatch(effEditIdle);
        const auto end = std::chrono::steady_clock::now();
        plugin->dispatch(effEditClose);
        if (!opened || parent.record.presentCount == 0) {
            state.SkipWithError("the editor did not open and show");
            break;
        }
        parent.record.presentCount = 0;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void openEditor(benchmark::State& state) { openAt(state, *ours); }
void openBaselineEditor(benchmark::State& state) { openAt(state, *baseline); }

}  // namespace

int main(int argc, char** argv) {
    const std::string self = argv[0];
    ours = openLibrary(self.substr(0, self.find_last_of("/\\") + 1) + AMBIVELL_HEADLESS_PLUGIN_FILE);
    if (!ours) return 1;
    // editor_open_bench [BASELINE.so] [benchmark options]
    std::string baselinePath;
    if (argc > 1 && argv[1][0] != '-') {
        baselinePath = argv[1];
        baseline = openLibrary(baselinePath);
        if (!baseline) return 1;
        for (int k = 1; k + 1 < argc; ++k) argv[k] = argv[k + 1];
        --argc;
        benchmark::RegisterBenchmark("openBaselineEditor", openBaselineEditor)->Arg(100)->UseManualTime();
    }
    benchmark::RegisterBenchmark("openEditor", openEditor)->Arg(100)->Arg(200)->Arg(300)->UseManualTime();

    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 9, true, reporter);

    // The names end in "/manual_time".
    const auto ratio = [&](const char* a, const char* b) { return reporter.ratio(a, b, "manual_time"); };
    std::printf("\ntime to open the editor (effEditOpen and the first idle), to 1x:\n");
    std::printf("  2x %.2f\n  3x %.2f\n", ratio("openEditor/200", "openEditor/100"),
                ratio("openEditor/300", "openEditor/100"));
    if (!baselinePath.empty()) {
        std::printf("1x, this library to %s: %.3f\n", baselinePath.c_str(),
                    ratio("openEditor/100", "openBaselineEditor/100"));
    }
    return 0;
}
