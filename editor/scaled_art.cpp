#include "scaled_art.h"

#include <cmath>

namespace {

// Half up, as every scaled length of the editor.
int scaledSide(int logical, double scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

ScaledPicture plain(int width, int height, double scale, uint32_t colour) {
    ScaledPicture picture;
    picture.width = scaledSide(width, scale);
    picture.height = scaledSide(height, scale);
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, colour);
    return picture;
}

}  // namespace

// Plain panel grey until the shared drawing code lands.
ScaledPicture drawPanelAt(double scale) { return plain(237, 305, scale, 0x00D4D4D4); }
ScaledPicture drawFaderBodyAt(double scale) { return plain(15, 136, scale, 0x009B9B9B); }
ScaledPicture drawFaderHandleAt(double scale) { return plain(14, 12, scale, 0x00A7A7A7); }
