/*
 * Makes coverage masks, with 0 for nothing and 255 for full, and lays colours through them onto an
 * RGB image. roundedBox() produces a mask and says where it belongs; growing, blurring and turning
 * each return a new mask and leave the source alone. The painting methods then mix a colour into
 * the pixels by coverage. The arithmetic on coverage and colour is mostly in integers, with about
 * half the divisor added first so that results round to nearest.
 */
#include "resources/art/image.h"

#include <algorithm>
#include <cmath>

Mask::Mask(int width, int height)
    : width_(width), height_(height), cover_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

// Keeping the larger value stops overlapping shapes from adding up.
void Mask::maxWith(int x, int y, uint8_t v) { set(x, y, std::max(at(x, y), v)); }

// Each pixel takes the strongest weighted value around it. diagonalShare, from 0 to 255, is how
// much of a value reaches diagonally. The result keeps the mask's size, so growth past the edge is
// lost.
Mask Mask::grown(double radius, int diagonalShare) const {
    Mask out(width_, height_);
    if (radius <= 1) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                // Neighbours of edge pixels lie outside the mask, so at() has to accept such
                // coordinates.
                int best = std::max({at(x, y), at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)});
                const int diagonal = std::max({at(x - 1, y - 1), at(x + 1, y - 1), at(x - 1, y + 1), at(x + 1, y + 1)});
                best = std::max(best, (diagonal * diagonalShare + 127) / 255);
                out.set(x, y, static_cast<uint8_t>(best));
            }
        return out;
    }
    // The weight of each neighbour by its distance, as a table of offsets.
    struct Reach {
        int dx, dy, weight;
    };
    // The weights depend only on the offset, so they are worked out once for all pixels.
    std::vector<Reach> reach;
    // This is how far away the diagonal neighbour at (radius, radius) lies, where the weight has
    // fallen to diagonalShare.
    const double corner = radius * std::sqrt(2.0);
    const int span = static_cast<int>(std::ceil(corner));
    for (int dy = -span; dy <= span; ++dy)
        for (int dx = -span; dx <= span; ++dx) {
            const double d = std::hypot(dx, dy);
            if (d > corner) continue;
            // The weight is full up to radius and then falls linearly. With radius 2 and share 0,
            // offset (2, 1) is 2.24 away, fades by 0.285 and weighs 182 of 255.
            const double fade = d <= radius ? 0 : (d - radius) / (corner - radius);
            const double weight = 1 - (1 - diagonalShare / 255.0) * fade;
            reach.push_back({dx, dy, static_cast<int>(std::lround(weight * 255))});
        }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            int best = 0;
            // Taking the maximum, not a sum, keeps a solid area at its own level.
            for (const Reach& r : reach) best = std::max(best, (at(x + r.dx, y + r.dy) * r.weight + 127) / 255);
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
            // Adding half the span rounds to nearest, and an average cannot exceed 255.
            out.set(x, y, static_cast<uint8_t>((sum + span / 2) / span));
        }
    return out;
}

// The same with two more taps at +-(radius + 1), weighing edge/256 each.
Mask boxPass(const Mask& in, int radius, int edge, bool horizontal) {
    Mask out(in.width(), in.height());
    // The sum of all weights, so that an even area keeps its level: radius 1 with edge 128 gives
    // 768 + 256 = 1024, a box four pixels wide.
    const int total = 256 * (2 * radius + 1) + 2 * edge;
    auto tap = [&](int x, int y, int d) { return horizontal ? in.at(x + d, y) : in.at(x, y + d); };
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) {
            int sum = 0;
            for (int d = -radius; d <= radius; ++d) sum += 256 * tap(x, y, d);
            sum += edge * (tap(x, y, -radius - 1) + tap(x, y, radius + 1));
            out.set(x, y, static_cast<uint8_t>((sum + total / 2) / total));
        }
    return out;
}
}  // namespace

Mask Mask::blurred(double radius) const {
    const int whole = static_cast<int>(std::floor(radius));
    // The fraction of the radius becomes the outer taps' weight: 1.5 gives whole 1 and edge 128. A
    // fraction that rounds up to 256 makes them full taps, the same as the next whole radius.
    const int edge = static_cast<int>(std::lround((radius - whole) * 256));
    Mask m = *this;
    // Two passes along each axis turn the flat box into a tent-shaped falloff. The size stays, so
    // the mask needs an empty margin if the blur is not to be cut off.
    for (bool horizontal : {true, false, true, false})
        m = edge == 0 ? boxPass(m, whole, horizontal) : boxPass(m, whole, edge, horizontal);
    return m;
}

// Width and height change places, and the top right corner becomes the top left.
Mask Mask::turnedLeft() const {
    Mask out(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.set(y, width_ - 1 - x, at(x, y));
    return out;
}

// The top left corner becomes the top right; this undoes turnedLeft().
Mask Mask::turnedRight() const {
    Mask out(height_, width_);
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

// right and bottom are exclusive. The loop limits are clipped beforehand, so pixels are written
// without a test each, and an empty box draws nothing.
void Image::fill(const Box& box, Rgb c) {
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, height_); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, width_); ++x) pixels_[index(x, y)] = c;
}

namespace {
uint8_t mix(uint8_t over, uint8_t under, int a) {
    // 200 over 100 at 128 gives (25600 + 12700 + 127) / 255 = 150; 0 and 255 give exactly the
    // lower and the upper colour.
    return static_cast<uint8_t>((over * a + under * (255 - a) + 127) / 255);
}

// c over p with the given coverage, above 0.
void mixInto(Rgb& p, Rgb c, int coverage) {
    // This also keeps coverage above 255 from giving the lower colour a negative share.
    if (coverage >= 255) {
        p = c;  // what mixing at full coverage gives
        return;
    }
    p = Rgb{mix(c.r, p.r, coverage), mix(c.g, p.g, coverage), mix(c.b, p.b, coverage)};
}
}  // namespace

void Image::blend(int x, int y, Rgb c, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    mixInto(pixels_[index(x, y)], c, coverage);
}

void Image::paint(const Mask& mask, int x, int y, Rgb c, int opacity, const Box& clip) {
    // Only where the mask, the clip and the image meet.
    const int left = std::max({x, clip.left, 0}), right = std::min({x + mask.width(), clip.right, width_});
    // With these limits both the mask row and the image line can be indexed directly below.
    const int top = std::max({y, clip.top, 0}), bottom = std::min({y + mask.height(), clip.bottom, height_});
    for (int py = top; py < bottom; ++py) {
        const uint8_t* cover = mask.row(py - y);
        Rgb* line = &pixels_[index(0, py)];
        for (int px = left; px < right; ++px)
            if (const int v = cover[px - x]) {
                // Coverage and opacity multiply: 128 with 128 gives 64. A faint product can round
                // to 0, which mixInto() is not meant to get.
                const int a = (v * opacity + 127) / 255;
                if (a > 0) mixInto(line[px], c, a);
            }
    }
}

void Image::paint(const Mask& mask, int x, int y, Rgb c, int opacity) {
    paint(mask, x, y, c, opacity, Box{0, 0, width_, height_});
}

void Image::paintShaded(const Mask& mask, int x, int y, Rgb top, Rgb bottom, const Box& clip) {
    // A mask of one row would otherwise divide by 0; it gets the top colour.
    const int span = std::max(mask.height() - 1, 1);
    for (int my = 0; my < mask.height(); ++my) {
        auto channel = [&](uint8_t a, uint8_t b) {
            // The first row is exactly top and the last exactly bottom; from 0 to 100 over five
            // rows, the second gets (100 + 2) / 4 = 25.
            return static_cast<uint8_t>((a * (span - my) + b * my + span / 2) / span);
        };
        const Rgb c{channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b)};
        for (int mx = 0; mx < mask.width(); ++mx)
            if (clip.contains(x + mx, y + my)) blend(x + mx, y + my, c, mask.at(mx, my));
    }
}

// Coverage is the share of a samples x samples grid that falls inside the shape. samples must be
// at least 1, and radius at most half the shorter side, or the clamps below would have crossed
// limits.
PlacedMask roundedBox(int width, int height, double left, double top, double right, double bottom, double radius,
                      int samples) {
    const int y0 = std::max(static_cast<int>(std::floor(top)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(bottom)), height);
    const int x0 = std::max(static_cast<int>(std::floor(left)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(right)), width);
    // The mask covers just the pixels the box touches within width x height, and x0, y0 say where
    // to paint it; a box wholly outside gives an empty mask.
    PlacedMask out{Mask(std::max(x1 - x0, 0), std::max(y1 - y0, 0)), x0, y0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Wholly inside and clear of the corners: every sample would hit.
            const bool inside = x >= left && x + 1 <= right && y >= top && y + 1 <= bottom;
            const bool clearOfCorners =
                (x >= left + radius && x + 1 <= right - radius) || (y >= top + radius && y + 1 <= bottom - radius);
            if (inside && clearOfCorners) {
                out.mask.set(x - x0, y - y0, 255);
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of their cells, so a single one tests the pixel's
                    // centre.
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    if (px < left || px >= right || py < top || py >= bottom) continue;
                    // Distance into the nearest corner's square, if any.
                    const double cx = std::clamp(px, left + radius, right - radius);
                    // Along the straight sides clamping changes nothing and the distance is 0 on
                    // that axis; only in a corner square do both count, which makes the arc.
                    const double cy = std::clamp(py, top + radius, bottom - radius);
                    const double dx = px - cx, dy = py - cy;
                    if (dx * dx + dy * dy <= radius * radius) ++hits;
                }
            // Scales the hits to 0 to 255: 8 of 16 give (2040 + 8) / 16 = 128.
            out.mask.set(x - x0, y - y0,
                         static_cast<uint8_t>((hits * 255 + samples * samples / 2) / (samples * samples)));
        }
    return out;
}
