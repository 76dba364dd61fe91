// The goniometer: every frame of a stereo signal plotted as a point, mid up
// and side across (left channel towards the upper left, right towards the
// upper right), shaded by how often each pixel is hit.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/rgb_image.h"

class Goniometer {
public:
    // A square plot of size pixels; fullScale is the coordinate drawn at the
    // edge of the circle.
    Goniometer(int size, double fullScale);

    void add(double left, double right);
    // Draws the grid and the shaded points with the top-left corner at (x, y).
    void draw(RgbImage& image, int x, int y) const;

    int size() const { return size_; }

private:
    int size_;
    double radius_;
    double scale_;
    std::vector<uint32_t> hits_;
};
