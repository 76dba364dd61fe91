// Draws the editor's bitmaps and writes them, with the library's manifest,
// as the resource files:
//   ambivell-bitmaps <bitmap-dir> [<picture-dir>]
// The picture folder, when given, receives PNGs of the panel for the docs.
//   ambivell-bitmaps --scale <s> <png-file>
// writes the panel drawn afresh at scale s (1 to 4), as the editor draws it
// for a screen of that scale.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "resources/generator/bmp_file.h"
#include "resources/art/fader_art.h"
#include "resources/generator/font.h"
#include "resources/generator/handle_palette.h"
#include "resources/generator/manifest.h"
#include "resources/art/panel_art.h"
#include "pictures/png_file.h"

#ifndef AMBIVELL_FONT_DIR
#define AMBIVELL_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (writeFile(path, bytes)) return true;
    std::perror(path.c_str());
    return false;
}

// The image enlarged by a whole factor (nearest neighbour, so that every
// pixel stays a sharp square) as a PNG file for the docs.
bool writePicture(const std::string& path, const Image& image, int scale) {
    const int width = image.width() * scale, height = image.height() * scale;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb p = image.at(x / scale, y / scale);
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
        }
    }
    std::vector<uint8_t> file;
    if (!encodePng(rgb.data(), width, height, &file)) {
        std::fprintf(stderr, "%s: the picture cannot be encoded\n", path.c_str());
        return false;
    }
    return write(path, file);
}

}  // namespace

int main(int argc, char** argv) {
    const bool scaled = argc == 4 && std::string(argv[1]) == "--scale";
    if (!scaled && (argc < 2 || argc > 3)) {
        std::fprintf(stderr, "usage: %s <bitmap-dir> [<picture-dir>]\n       %s --scale <s> <png-file>\n", argv[0],
                     argv[0]);
        return 2;
    }
    try {
        FontFiles fonts(AMBIVELL_FONT_DIR);
        if (scaled) {
            char* end = nullptr;
            const double scale = std::strtod(argv[2], &end);
            if (*end != '\0' || !std::isfinite(scale) || scale < 1 || scale > 4) {
                std::fprintf(stderr, "%s: the scale must be a number from 1 to 4\n", argv[2]);
                return 2;
            }
            return writePicture(argv[3], drawPanel(fonts, scale), 1) ? 0 : 1;
        }
        const std::string out = argv[1];
        const Image panel = drawPanel(fonts);
        bool ok = write(out + "/panel.bmp", encodeBmp32(panel));
        ok = write(out + "/fader_body.bmp", encodeBmp24(drawFaderBody())) && ok;
        ok = write(out + "/fader_handle.bmp",
                   encodeBmp8(handleIndices(drawFaderHandle()), kHandleWidth, kHandleHeight, handlePalette())) &&
             ok;
        ok = write(out + "/ambivell.manifest", libraryManifest()) && ok;
        if (argc == 3) {
            const std::string pictures = argv[2];
            for (int scale : {1, 3}) {
                const std::string path = pictures + (scale == 1 ? "/panel.png" : "/panel-3x.png");
                ok = writePicture(path, panel, scale) && ok;
            }
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
