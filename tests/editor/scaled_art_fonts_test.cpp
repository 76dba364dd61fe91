// The art as the editor draws it at run time is the generator's drawing:
// where fontconfig gives the font files the generator reads, the panel at 1
// is bitmap 128 and at every other scale what the generator draws there.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/bitmap_files.h"
#include "toolkit/dib_decoder.h"
#include "resources/generator/font.h"
#include "resources/art/panel_art.h"
#include "editor/scaled_art.h"

namespace {

// The file fontconfig picks for Arial in the given style.
std::string arialFile(bool bold, bool italic) {
    std::string file;
    // A configuration of its own, freed again, as the plug-in's text does.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Arial"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

bool runTimeFontsAreTheGenerators() {
    const std::string dir = AMBIVELL_FONT_DIR "/LiberationSans-";
    return arialFile(false, false) == dir + "Regular.ttf" && arialFile(true, false) == dir + "Bold.ttf" &&
           arialFile(true, true) == dir + "BoldItalic.ttf";
}

std::vector<uint32_t> pixelsOf(const Image& image) {
    std::vector<uint32_t> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.at(x, y);
            out.push_back(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    return out;
}

TEST(ScaledArtFonts, PanelAtRunTimeIsTheGeneratorsAtEveryScale) {
    if (!runTimeFontsAreTheGenerators())
        GTEST_SKIP() << "fontconfig gives Arial from other files than " AMBIVELL_FONT_DIR;
    const std::vector<uint8_t> dib = dibOf(readResourceFile("panel.bmp"));
    DecodedImage committed;
    ASSERT_TRUE(decodeDib(dib.data(), dib.size(), &committed));
    EXPECT_EQ(drawPanelAt(1).pixels, committed.pixels);

    FontFiles files(AMBIVELL_FONT_DIR);
    for (double scale : {1.25, 1.5, 2.0, 3.0}) {
        const ScaledPicture runTime = drawPanelAt(scale);
        const Image generated = drawPanel(files, scale);
        ASSERT_EQ(runTime.width, generated.width());
        ASSERT_EQ(runTime.height, generated.height());
        EXPECT_EQ(runTime.pixels, pixelsOf(generated)) << "at " << scale;
    }
}

}  // namespace
