// What the editor's art costs when a window opens: at 1 the three bitmap
// resources decoded, as SDEditor loads them; at 1.5, 2 and 3 the panel, the
// fader body and the handle drawn afresh, lettered through the platform's
// text. Prints each scale's time as a ratio to 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bitmap_ids.h"
#include "dib_decoder.h"
#include "resource_lookup.h"
#include "scaled_art.h"
#include "side_by_side.h"

namespace {

void decodeResources(benchmark::State& state) {
    for (auto _ : state) {
        for (int id : {AMBIVELL_PANEL_BITMAP, AMBIVELL_FADER_BODY_BITMAP, AMBIVELL_FADER_HANDLE_BITMAP}) {
            ResourceBytes bytes{};
            DecodedImage image;
            if (!findBitmapResource(id, &bytes) || !decodeDib(bytes.data, bytes.size, &image)) {
                state.SkipWithError("a bitmap resource is missing");
                return;
            }
            benchmark::DoNotOptimize(image.pixels.data());
        }
    }
}

// Scales in hundredths.
void drawArt(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        // The fader's pictures for their places on the panel, as the editor draws them.
        for (const ScaledPicture& p :
             {drawPanelAt(scale), drawFaderBodyAt(scale, 173, 85), drawFaderHandleAt(scale, 174)})
            benchmark::DoNotOptimize(p.pixels.data());
    }
}

}  // namespace

BENCHMARK(decodeResources)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawArt)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    side_by_side::RatioReporter reporter;
    side_by_side::runMedians(argc, argv, 5, false, reporter);
    // Medians, in microseconds as both are reported.
    const double one = reporter.time("decodeResources");
    std::printf("\nthe art's time at a scale to the resources' decode at 1 (lower is faster):\n");
    for (const char* scale : {"150", "200", "300"}) {
        const double t = reporter.time(std::string("drawArt/") + scale);
        std::printf("%-6.2f %10.0fx  (%.1f ms)\n", std::stod(scale) / 100, one > 0 ? t / one : 0.0, t / 1e3);
    }
    return 0;
}
