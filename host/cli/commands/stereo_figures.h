// The two figures that say how wide a stereo signal is:
//  - correlation: sum(L R) / sqrt(sum(L^2) sum(R^2)), +1 for mono, 0 for
//    unrelated channels, -1 for channels in opposite phase;
//  - width: RMS(side) / RMS(mid) with mid = (L + R) / 2 and side =
//    (L - R) / 2: 0 for mono, 1 for unrelated channels of equal level. A
//    widener that raises the side by a factor raises the width by the same
//    factor.
#pragma once

#include <cstdint>
#include <string>

class StereoFigures {
public:
    void add(double left, double right);

    int64_t frames() const { return frames_; }
    double peak() const { return peak_; }
    // The largest magnitude of the goniometer's coordinates (mid and side
    // scaled by sqrt 2), which sets the picture's scale.
    double extent() const { return extent_; }
    // NaN when undefined (a silent channel).
    double correlation() const;
    // NaN for silence, infinity when there is side but no mid.
    double width() const;

    // "+0.48", or "n/a" when undefined.
    static std::string formatCorrelation(double value);
    // "0.59", "inf", or "n/a".
    static std::string formatWidth(double value);

private:
    int64_t frames_ = 0;
    double ll_ = 0, rr_ = 0, lr_ = 0, mm_ = 0, ss_ = 0;
    double peak_ = 0, extent_ = 0;
};
