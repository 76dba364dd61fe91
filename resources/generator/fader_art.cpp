#include "fader_art.h"

#include <array>

namespace {

constexpr Rgb kWhite = grey(255);
constexpr Rgb kOutline = grey(64);
constexpr Rgb kInside = grey(155);
constexpr Rgb kSlot = grey(0);
constexpr Rgb kSlotEnd = grey(96);

// Top-left corner of the body: white ground (W), outline (D), white rim (R),
// inside (I). The other corners are its mirror images.
constexpr std::array<const char*, 4> kCorner = {"WWDD", "WDRR", "DRRI", "DRII"};

Rgb cornerColour(char c) {
    switch (c) {
        case 'W': return kWhite;
        case 'D': return kOutline;
        case 'R': return kWhite;
        default: return kInside;
    }
}

// The handle's greys, in palette order.
constexpr std::array<uint8_t, 12> kGreys = {255, 245, 235, 211, 198, 167, 150, 113, 92, 48, 24, 0};

uint8_t paletteIndex(uint8_t level) {
    for (size_t i = 0; i < kGreys.size(); ++i)
        if (kGreys[i] == level) return static_cast<uint8_t>(i);
    return static_cast<uint8_t>(kGreys.size() - 1);
}

}  // namespace

Image drawFaderBody() {
    Image body(kBodyWidth, kBodyHeight, kInside);
    for (int y = 0; y < kBodyHeight; ++y)
        for (int x = 0; x < kBodyWidth; ++x) {
            const int fromSide = x < kBodyWidth - 1 - x ? x : kBodyWidth - 1 - x;
            const int fromEnd = y < kBodyHeight - 1 - y ? y : kBodyHeight - 1 - y;
            if (fromSide < 4 && fromEnd < 4) {
                body.set(x, y, cornerColour(kCorner[static_cast<size_t>(fromEnd)][fromSide]));
            } else if (fromSide == 0 || fromEnd == 0) {
                body.set(x, y, kOutline);
            } else if (fromSide == 1 || fromEnd == 1) {
                body.set(x, y, kWhite);
            }
        }
    // The slot the handle runs in, softened at both ends.
    const int centre = kBodyWidth / 2;
    for (int y = 6; y < kBodyHeight - 6; ++y) body.set(centre, y, kSlot);
    body.set(centre, 5, kSlotEnd);
    body.set(centre, kBodyHeight - 6, kSlotEnd);
    return body;
}

std::vector<Rgb> handlePalette() {
    std::vector<Rgb> palette;
    for (uint8_t level : kGreys) palette.push_back(grey(level));
    return palette;
}

std::vector<uint8_t> drawFaderHandle() {
    // Grey levels of the cap's face, row by row: light at the top, a dark
    // groove with a highlight under it marking the value, darker below.
    constexpr std::array<uint8_t, kHandleHeight> kFace = {255, 245, 235, 211, 198, 24, 245, 198, 167, 150, 92, 0};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHandleHeight; ++y)
        for (int x = 0; x < kHandleWidth; ++x) {
            uint8_t level = kFace[static_cast<size_t>(y)];
            if (x == kHandleWidth - 1 || y == kHandleHeight - 1) {
                level = 0;  // the shadowed right and bottom edges
            } else if (y == 0) {
                level = 255;  // see-through: the body shows above the cap
            } else if (x == kHandleWidth - 2) {
                level = y == 5 ? 24 : 48;
            } else if (x == 0 && y == 3) {
                level = 255;  // see-through notch on the left edge
            } else if (x == 0 && y >= 1 && y != 5) {
                level = y == kHandleHeight - 2 ? 113 : 245;
            }
            pixels.push_back(paletteIndex(level));
        }
    return pixels;
}
