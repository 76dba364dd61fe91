#include "fader_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art_scale.h"

namespace {

constexpr Rgb kWhite = grey(255);
constexpr Rgb kOutline = grey(64);
constexpr Rgb kInside = grey(155);
constexpr Rgb kSlot = grey(0);
constexpr Rgb kSlotEnd = grey(96);

// One grey of the handle, as the palette of bitmap 130 has it.
uint8_t level(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The cap's face between two flat bands: levels given at the centres of
// the 1x rows from `first` on, linear between them, held beyond them.
uint8_t faceBetween(const uint8_t* levels, int count, int first, double row) {
    const double at = row - first - 0.5;
    if (at <= 0) return levels[0];
    if (at >= count - 1) return levels[count - 1];
    const int below = static_cast<int>(std::floor(at));
    const double t = at - below;
    return level(levels[below] * (1 - t) + levels[below + 1] * t);
}

}  // namespace

Image drawFaderBody(double scale, int left, int top) {
    const ArtScale sx{scale, static_cast<double>(left)}, sy{scale, static_cast<double>(top)};
    const int width = sx.px(kBodyWidth), height = sy.px(kBodyHeight);
    Image body(width, height, kWhite);
    // Three rounded frames on one centre per corner: a dark outline, a white
    // rim and the inside, their straight edges on the panel's whole pixels,
    // so both sides of a frame are as thick as their 1x pixels make them. At
    // 1x the body is pixel art, each pixel wholly one colour; larger, the
    // curves are smoothed.
    const int samples = scale > 1 ? 4 : 1;
    const double radius = scale * 4;
    for (int ring = 0; ring < 3; ++ring) {
        const Rgb colour = ring == 0 ? kOutline : ring == 1 ? kWhite : kInside;
        const PlacedMask frame = roundedBox(width, height, sx.px(ring), sy.px(ring), sx.px(kBodyWidth - ring),
                                            sy.px(kBodyHeight - ring), radius - scale * ring, samples);
        body.paint(frame.mask, frame.x, frame.y, colour);
    }
    // The slot the handle runs in, on the middle 1x column, softened at both
    // ends.
    const int slotLeft = sx.px(kBodyWidth / 2), slotRight = sx.px(kBodyWidth / 2 + 1);
    const int start = sy.px(6), end = sy.px(kBodyHeight - 6);
    body.fill(Box{slotLeft, start, slotRight, end}, kSlot);
    body.fill(Box{slotLeft, sy.px(5), slotRight, start}, kSlotEnd);
    body.fill(Box{slotLeft, end, slotRight, sy.px(kBodyHeight - 5)}, kSlotEnd);
    return body;
}

Image drawFaderHandle(double scale, int left) {
    const ArtScale s{scale}, sx{scale, static_cast<double>(left)};
    const int width = sx.px(kHandleWidth), height = s.px(kHandleHeight);
    Image handle(width, height, kWhite);
    // Row bands of the 1x handle, top down: see-through (0), the upper face
    // (1-4) from light to darker, a dark groove marking the value (5), its
    // highlight (6), the lower face (7-10) darkening, the shadowed edge (11).
    constexpr std::array<uint8_t, 4> kUpper = {245, 235, 211, 198};
    constexpr std::array<uint8_t, 4> kLower = {198, 167, 150, 92};
    constexpr uint8_t kGroove = 24, kHighlight = 245, kEdge = 0;
    constexpr uint8_t kLeftEdge = 245, kLeftEdgeLow = 113, kNextToEdge = 48;
    const int rightEdge = sx.px(kHandleWidth - 1), nextToEdge = sx.px(kHandleWidth - 2), leftEdge = sx.px(1);
    for (int y = 0; y < height; ++y) {
        const double row = (y + 0.5) / scale;  // where this pixel's centre lies on the 1x rows
        auto band = [&](int from, int to) { return y >= s.px(from) && y < s.px(to); };
        uint8_t face;
        if (band(0, 1))
            face = 255;
        else if (band(1, 5))
            face = faceBetween(kUpper.data(), 4, 1, row);
        else if (band(5, 6))
            face = kGroove;
        else if (band(6, 7))
            face = kHighlight;
        else if (band(7, 11))
            face = faceBetween(kLower.data(), 4, 7, row);
        else
            face = kEdge;
        for (int x = 0; x < width; ++x) {
            uint8_t v = face;
            if (x >= rightEdge || band(11, 12)) {
                v = kEdge;  // the shadowed right and bottom edges
            } else if (band(0, 1)) {
                v = 255;  // see-through: the body shows above the cap
            } else if (x >= nextToEdge) {
                v = band(5, 6) ? kGroove : kNextToEdge;
            } else if (x < leftEdge && band(3, 4)) {
                v = 255;  // see-through notch on the left edge
            } else if (x < leftEdge && !band(5, 6)) {
                v = band(10, 11) ? kLeftEdgeLow : kLeftEdge;
            }
            handle.set(x, y, grey(v));
        }
    }
    return handle;
}
