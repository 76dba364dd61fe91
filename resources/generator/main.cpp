// Draws the editor's bitmaps and writes them, with the library's manifest,
// as the resource files:
//   ambivell-bitmaps <bitmap-dir> [<picture-dir>]
// The picture folder, when given, receives PNGs of the panel for the docs.
#include <cstdio>
#include <exception>
#include <string>

#include "bmp_file.h"
#include "fader_art.h"
#include "manifest.h"
#include "panel_art.h"
#include "png_file.h"

#ifndef AMBIVELL_FONT_DIR
#define AMBIVELL_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

namespace {

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (writeFile(path, bytes)) return true;
    std::perror(path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <bitmap-dir> [<picture-dir>]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    try {
        const Image panel = drawPanel(AMBIVELL_FONT_DIR);
        bool ok = write(out + "/panel.bmp", encodeBmp32(panel));
        ok = write(out + "/fader_body.bmp", encodeBmp24(drawFaderBody())) && ok;
        ok = write(out + "/fader_handle.bmp",
                   encodeBmp8(drawFaderHandle(), kHandleWidth, kHandleHeight, handlePalette())) &&
             ok;
        ok = write(out + "/ambivell.manifest", libraryManifest()) && ok;
        if (argc == 3) {
            const std::string pictures = argv[2];
            for (int scale : {1, 3}) {
                const std::string path = pictures + (scale == 1 ? "/panel.png" : "/panel-3x.png");
                if (!writePng(path, panel, scale)) {
                    std::perror(path.c_str());
                    ok = false;
                }
            }
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
