// The art's drawing surfaces: an RGB image and an 8-bit coverage mask. All
// blending is integer arithmetic, so the output is the same bytes on every
// machine that has the same fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb grey(uint8_t v) { return Rgb{v, v, v}; }

// Inclusive-exclusive pixel rectangle.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Coverage from 0 (none) to 255 (full) per pixel.
class Mask {
public:
    Mask() = default;
    Mask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t at(int x, int y) const {  // 0 outside
        return inside(x, y) ? cover_[index(x, y)] : 0;
    }
    const uint8_t* row(int y) const { return cover_.data() + index(0, y); }
    void set(int x, int y, uint8_t v) {
        if (inside(x, y)) cover_[index(x, y)] = v;
    }
    void maxWith(int x, int y, uint8_t v);

    // Grown by one pixel: the full amount towards the four neighbours and
    // the given share (0..255) towards the diagonal ones, for outlines.
    // Grown further (radius above 1), the full amount within the radius,
    // fading to the share at radius times the square root of two.
    Mask grown(double radius, int diagonalShare) const;
    // Two box passes each way: a soft shadow of the same size. A fractional
    // radius weighs the two outermost taps by its fraction.
    Mask blurred(double radius) const;
    // Turned a quarter to the left (text then reads bottom to top) or right.
    Mask turnedLeft() const;
    Mask turnedRight() const;

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> cover_;
};

class Image {
public:
    Image(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgb c);

    void fill(const Box& box, Rgb c);
    // c over the pixel with the given coverage (0..255).
    void blend(int x, int y, Rgb c, int coverage);
    // The mask placed with its top-left at (x, y), painted in c at the given
    // opacity, touching only pixels inside clip.
    void paint(const Mask& mask, int x, int y, Rgb c, int opacity, const Box& clip);
    void paint(const Mask& mask, int x, int y, Rgb c, int opacity = 255);
    // The mask painted with a vertical blend from top to bottom colour over
    // its own rows: metal-like lettering.
    void paintShaded(const Mask& mask, int x, int y, Rgb top, Rgb bottom, const Box& clip);

private:
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// A mask and where its top-left pixel goes in an image.
struct PlacedMask {
    Mask mask;
    int x = 0, y = 0;
};

// Rounded rectangle coverage over [left, right) x [top, bottom) in pixel
// units, sampled samples x samples per pixel, over the pixels it touches of
// an image of width x height.
PlacedMask roundedBox(int width, int height, double left, double top, double right, double bottom, double radius,
                      int samples = 4);
