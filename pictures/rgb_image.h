// A plain 8-bit RGB picture in memory, drawn into by the scope and written
// out as PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

class RgbImage {
public:
    RgbImage(int width, int height, Rgb fill);
    // From 0x00RRGGBB pixels, rows top-down (as windows are read back).
    static RgbImage fromPixels(const std::vector<uint32_t>& pixels, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* row(int y) const { return &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) * 3]; }
    Rgb at(int x, int y) const;

    // Drawing outside the picture is cut off.
    void set(int x, int y, Rgb colour);
    void fill(int x, int y, int w, int h, Rgb colour);
    void line(double x0, double y0, double x1, double y1, Rgb colour);
    void circle(double cx, double cy, double radius, Rgb colour);

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};
