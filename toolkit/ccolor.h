// Colours, 8 bits per channel, and the named colours the toolkit offers.
#pragma once

#include <cstdint>

struct CColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;  // 255 opaque; the surface itself stores no alpha

    // The surface's pixel form, 0x00RRGGBB.
    uint32_t pixel() const { return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue; }
};

constexpr CColor kTransparentCColor{255, 255, 255, 0};
constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kGreyCColor{127, 127, 127, 255};
constexpr CColor kRedCColor{255, 0, 0, 255};
constexpr CColor kGreenCColor{0, 255, 0, 255};
constexpr CColor kBlueCColor{0, 0, 255, 255};
