/*
 * Keeps a picture as packed R, G, B bytes, rows top-down, and draws simple shapes into it. fill(),
 * line() and circle() all end in set(), which drops pixels outside the picture, so the shapes need
 * no clipping of their own. Reading through at() has no such check.
 */
#include "pictures/rgb_image.h"

#include <algorithm>
#include <cmath>

RgbImage::RgbImage(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    // The parameter hides the method of the same name, hence this->.
    this->fill(0, 0, width, height, fill);
}

RgbImage RgbImage::fromPixels(const std::vector<uint32_t>& pixels, int width, int height) {
    RgbImage image(width, height, Rgb{0, 0, 0});
    // Too short a list leaves the remaining pixels black; surplus entries are ignored.
    const size_t count = std::min(pixels.size(), image.pixels_.size() / 3);
    for (size_t i = 0; i < count; ++i) {
        image.pixels_[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        image.pixels_[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        image.pixels_[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    return image;
}

// x and y must lie inside the picture.
Rgb RgbImage::at(int x, int y) const {
    const uint8_t* p = row(y) + 3 * x;
    return Rgb{p[0], p[1], p[2]};
}

void RgbImage::set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

void RgbImage::fill(int x, int y, int w, int h, Rgb colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, colour);
}

void RgbImage::line(double x0, double y0, double x1, double y1, Rgb colour) {
    // One step per pixel along the longer axis leaves no gaps: (0, 0) to (4, 2) sets five pixels.
    // A line of no length has 0 steps and sets one.
    const double steps = std::ceil(std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    for (int k = 0; k <= static_cast<int>(steps); ++k) {
        const double t = steps > 0 ? k / steps : 0;
        set(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)),
            colour);
    }
}

void RgbImage::circle(double cx, double cy, double radius, Rgb colour) {
    // The circumference is about 6.28 radii, so 8 steps per unit keep neighbours under a pixel
    // apart; the extra 8 keep the count above 0 at radius 0.
    const int steps = static_cast<int>(std::ceil(radius * 8)) + 8;
    for (int k = 0; k < steps; ++k) {
        const double a = 6.283185307179586 * k / steps;
        set(static_cast<int>(std::lround(cx + radius * std::cos(a))),
            static_cast<int>(std::lround(cy + radius * std::sin(a))), colour);
    }
}
