// Builds without a resource section carry the bitmap files inside the
// library itself: each file from just past its 14-byte file header, which
// leaves exactly the bytes a Windows bitmap resource holds.
#include "resources/resource_lookup.h"

#include "resources/bitmap_ids.h"

#ifndef AMBIVELL_RESOURCE_DIR
#error "AMBIVELL_RESOURCE_DIR must name the folder of the bitmap files"
#endif

// Hidden symbols so the data never goes through the symbol table, and an
// alignment that lets readers take the header fields in place.
#define AMBIVELL_EMBED(symbol, file)                \
    asm(".pushsection .rodata\n"                    \
        ".balign 16\n"                              \
        ".hidden " #symbol "\n" #symbol             \
        ":\n"                                       \
        ".incbin \"" AMBIVELL_RESOURCE_DIR "/" file \
        "\", 14\n"                                  \
        ".hidden " #symbol "_end\n" #symbol         \
        "_end:\n"                                   \
        ".popsection\n");                           \
    extern "C" const uint8_t symbol[];              \
    extern "C" const uint8_t symbol##_end[];

AMBIVELL_EMBED(ambivell_panel_dib, "panel.bmp")
AMBIVELL_EMBED(ambivell_fader_body_dib, "fader_body.bmp")
AMBIVELL_EMBED(ambivell_fader_handle_dib, "fader_handle.bmp")

namespace {

struct EmbeddedBitmap {
    int id;
    const uint8_t* begin;
    const uint8_t* end;
};

const EmbeddedBitmap kBitmaps[] = {
    {AMBIVELL_PANEL_BITMAP, ambivell_panel_dib, ambivell_panel_dib_end},
    {AMBIVELL_FADER_BODY_BITMAP, ambivell_fader_body_dib, ambivell_fader_body_dib_end},
    {AMBIVELL_FADER_HANDLE_BITMAP, ambivell_fader_handle_dib, ambivell_fader_handle_dib_end},
};

}  // namespace

bool findBitmapResource(int id, ResourceBytes* out) {
    for (const EmbeddedBitmap& b : kBitmaps) {
        if (b.id != id) continue;
        if (out) *out = ResourceBytes{b.begin, static_cast<size_t>(b.end - b.begin)};
        return true;
    }
    return false;
}
