/*
 * Builds shapes as coverage masks and composites them in colour onto an RGB image. Text or
 * roundedBox supplies a mask, the filters derive outlines, shadows and turned copies as new masks,
 * and the paint methods send each covered pixel through blend. Mask reads outside the area give 0
 * and writes there are dropped, so the filters need no special case at the borders, but whatever
 * they spread past the edge is lost.
 */
#include "image.h"

#include <algorithm>

// Neither dimension may be negative, since the cast to size_t would make it huge.
Mask::Mask(int width, int height)
    : width_(width), height_(height), cover_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

uint8_t Mask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return cover_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Mask::set(int x, int y, uint8_t v) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cover_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = v;
}

void Mask::maxWith(int x, int y, uint8_t v) { set(x, y, std::max(at(x, y), v)); }

// The size stays the same, so ink needs a free border of one pixel to grow into.
Mask Mask::grown(int diagonalShare) const {
    Mask out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            int best = std::max({at(x, y), at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)});
            const int diagonal = std::max({at(x - 1, y - 1), at(x + 1, y - 1), at(x - 1, y + 1), at(x + 1, y + 1)});
            // Scales with rounding: a full diagonal neighbour at share 100 gives (25500 + 127) /
            // 255 = 100.
            best = std::max(best, (diagonal * diagonalShare + 127) / 255);
            out.set(x, y, static_cast<uint8_t>(best));
        }
    return out;
}

namespace {
// One box pass along x (horizontal) or y, rounding to nearest.
Mask boxPass(const Mask& in, int radius, bool horizontal) {
    Mask out(in.width(), in.height());
    const int span = 2 * radius + 1;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            int sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += horizontal ? in.at(x + d, y) : in.at(x, y + d);
            // With radius 1 a lone 255 becomes 85 in three pixels. Pixels outside count as 0 but
            // still divide, so ink at the border fades.
            out.set(x, y, static_cast<uint8_t>((sum + span / 2) / span));
        }
    return out;
}
}  // namespace

// The two passes per axis spread ink by 2 * radius pixels, which the mask needs as a free border.
Mask Mask::blurred(int radius) const {
    Mask m = boxPass(*this, radius, true);
    m = boxPass(m, radius, false);
    m = boxPass(m, radius, true);
    return boxPass(m, radius, false);
}

Mask Mask::turnedLeft() const {
    Mask out(height_, width_);
    // The right end of a row lands in the top row, and the old top row becomes the left column.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(y, width_ - 1 - x, at(x, y));
    return out;
}

Mask Mask::turnedRight() const {
    Mask out(height_, width_);
    // The left end of a row lands in the top row, and the old top row becomes the right column.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(height_ - 1 - y, x, at(x, y));
    return out;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void Image::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[index(x, y)] = c;
}

void Image::fill(const Box& box, Rgb c) {
    // Clipping the loop bounds keeps the unchecked index in range; an empty or inverted box draws
    // nothing.
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height_); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, width_); ++x) pixels_[index(x, y)] = c;
}

namespace {
// Weighted mean rounded to nearest: 200 over 100 at a = 128 gives 150. At 255 the result is
// exactly over, at 0 exactly under.
uint8_t mix(uint8_t over, uint8_t under, int a) {
    return static_cast<uint8_t>((over * a + under * (255 - a) + 127) / 255);
}
}  // namespace

void Image::blend(int x, int y, Rgb c, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    // Above 255 the weight of the underlying colour would turn negative.
    const int a = std::min(coverage, 255);
    Rgb& p = pixels_[index(x, y)];
    p = Rgb{mix(c.r, p.r, a), mix(c.g, p.g, a), mix(c.b, p.b, a)};
}

void Image::paint(const Mask& mask, int x, int y, Rgb c, int opacity, const Box& clip) {
    for (int my = 0; my < mask.height(); ++my)
        for (int mx = 0; mx < mask.width(); ++mx) {
            const int px = x + mx, py = y + my;
            // The clip is in image coordinates, not the mask's.
            if (!clip.contains(px, py)) continue;
            blend(px, py, c, (mask.at(mx, my) * opacity + 127) / 255);
        }
}

void Image::paint(const Mask& mask, int x, int y, Rgb c, int opacity) {
    paint(mask, x, y, c, opacity, Box{0, 0, width_, height_});
}

void Image::paintShaded(const Mask& mask, int x, int y, Rgb top, Rgb bottom, const Box& clip) {
    // Using height - 1 gives the first row exactly the top colour and the last exactly the bottom
    // one; the minimum of 1 avoids dividing by zero for a single row. Padding rows count too, so
    // padded ink starts part-way into the blend.
    const int span = std::max(mask.height() - 1, 1);
    for (int my = 0; my < mask.height(); ++my) {
        auto channel = [&](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>((a * (span - my) + b * my + span / 2) / span);
        };
        const Rgb c{channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b)};
        for (int mx = 0; mx < mask.width(); ++mx)
            if (clip.contains(x + mx, y + my)) blend(x + mx, y + my, c, mask.at(mx, my));
    }
}

// The radius must not exceed half the shorter side, or the clamp limits below would cross.
Mask roundedBox(int width, int height, double left, double top, double right, double bottom, double radius) {
    Mask out(width, height);
    constexpr int kSub = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double px = x + (sx + 0.5) / kSub, py = y + (sy + 0.5) / kSub;
                    if (px < left || px >= right || py < top || py >= bottom) continue;
                    // Distance into the nearest corner's square, if any.
                    const double cx = std::clamp(px, left + radius, right - radius);
                    const double cy = std::clamp(py, top + radius, bottom - radius);
                    const double dx = px - cx, dy = py - cy;
                    // Away from the corners the clamped point is the sample itself, so the
                    // distance is 0 and it counts.
                    if (dx * dx + dy * dy <= radius * radius) ++inside;
                }
            // Eight of the 16 samples inside give (2040 + 8) / 16 = 128.
            out.set(x, y, static_cast<uint8_t>((inside * 255 + kSub * kSub / 2) / (kSub * kSub)));
        }
    return out;
}
