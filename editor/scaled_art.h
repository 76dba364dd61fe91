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
ScaledPicture drawPanelAt(double scale);  // scaledLength(237) x scaledLength(305)
// The fader's pictures are drawn for their place on the panel (the 1x column
// and row of their top left there), so that their pixels keep the panel's
// grid: the body as wide and high as its place maps to, the handle as wide.
ScaledPicture drawFaderBodyAt(double scale, int left, int top);  // 15 x 136 at 1x
ScaledPicture drawFaderHandleAt(double scale, int left);         // 14 x scaledLength(12)
