/*
 * Counts how many stereo frames land on each pixel and turns the counts into a shaded picture.
 * add() rotates a left/right pair by 45 degrees and raises one counter in hits_; draw() paints the
 * grid and then the counters over it. Drawing leaves the counts alone, so each picture shows all
 * points gathered since construction.
 */
#include "pictures/goniometer.h"

#include <algorithm>
#include <cmath>

namespace {

const Rgb kBackground{14, 17, 22};
const Rgb kGrid{52, 58, 68};
const Rgb kDiagonal{78, 86, 100};

uint8_t mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); }

// Dark green for rare points through bright green to near white for the
// most frequent ones.
Rgb shade(double t) {
    // Two linear ramps that meet at mid when t is 0.6; t = 0.3 lies halfway up the first and gives
    // 45, 160, 85.
    const Rgb low{20, 90, 50}, mid{70, 230, 120}, high{235, 255, 235};
    if (t < 0.6) {
        const double u = t / 0.6;
        return Rgb{mix(low.r, mid.r, u), mix(low.g, mid.g, u), mix(low.b, mid.b, u)};
    }
    const double u = (t - 0.6) / 0.4;
    return Rgb{mix(mid.r, high.r, u), mix(mid.g, high.g, u), mix(mid.b, high.b, u)};
}

}  // namespace

// The radius of 0.46 leaves 4% of the size free on each side; a full scale that is not positive
// counts as 1.
Goniometer::Goniometer(int size, double fullScale)
    : size_(size),
      radius_(size * 0.46),
      scale_(fullScale > 0 ? radius_ / fullScale : radius_),
      hits_(static_cast<size_t>(size) * static_cast<size_t>(size)) {}

void Goniometer::add(double left, double right) {
    const double centre = size_ / 2.0;
    // Dividing by the root of 2 keeps lengths, so one channel alone at full scale lands on the
    // circle. With size 100 and full scale 1, left = 1 and right = 0 give about (17.5, 17.5).
    const double x = centre + (right - left) / std::sqrt(2.0) * scale_;
    const double y = centre - (left + right) / std::sqrt(2.0) * scale_;
    const long px = std::lround(x), py = std::lround(y);
    if (px < 0 || py < 0 || px >= size_ || py >= size_) return;
    uint32_t& hit = hits_[static_cast<size_t>(py) * static_cast<size_t>(size_) + static_cast<size_t>(px)];
    // The counter stops at its maximum instead of wrapping to 0.
    if (hit < UINT32_MAX) ++hit;
}

void Goniometer::draw(RgbImage& image, int x0, int y0) const {
    image.fill(x0, y0, size_, size_, kBackground);
    const double c = size_ / 2.0, d = radius_ / std::sqrt(2.0);
    image.circle(x0 + c, y0 + c, radius_, kGrid);
    image.line(x0 + c, y0 + c - radius_, x0 + c, y0 + c + radius_, kGrid);  // mid
    image.line(x0 + c - radius_, y0 + c, x0 + c + radius_, y0 + c, kGrid);  // side
    image.line(x0 + c - d, y0 + c - d, x0 + c + d, y0 + c + d, kDiagonal);  // left channel alone
    image.line(x0 + c + d, y0 + c - d, x0 + c - d, y0 + c + d, kDiagonal);  // right channel alone

    const uint32_t most = *std::max_element(hits_.begin(), hits_.end());
    // Without hits only the grid is drawn, and norm below would be 0.
    if (most == 0) return;
    // Logarithms keep rare points visible: with 1000 as the highest count, 31 hits already reach
    // about 0.5.
    const double norm = std::log1p(static_cast<double>(most));
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const uint32_t hit = hits_[static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)];
            if (hit) image.set(x0 + x, y0 + y, shade(std::log1p(static_cast<double>(hit)) / norm));
        }
    }
}
