// The editor's bitmaps drawn afresh at a scale above 1, for screens that want
// more pixels than the 1x resources carry.
#pragma once

#include <cstdint>
#include <vector>

// One of the editor's bitmaps drawn afresh at scale s (1 < s <= 4), 0x00RRGGBB pixels, rows
// top-down, width*height of them. In the handle pure white (0x00FFFFFF) is see-through.
struct ScaledPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Each draws at any scale from 1 to 4 (at 1 much like the resources, but
// lettered by the platform); another scale gives an empty picture.
ScaledPicture drawPanelAt(double scale);        // scaledLength(237) x scaledLength(305)
ScaledPicture drawFaderBodyAt(double scale);    // scaledLength(15) x scaledLength(136)
ScaledPicture drawFaderHandleAt(double scale);  // scaledLength(14) x scaledLength(12)
