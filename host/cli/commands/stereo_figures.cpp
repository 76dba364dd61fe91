/*
 * Keeps running sums over stereo frames and derives correlation and width from them on demand, so
 * no samples are stored and the figures can be asked for at any point.
 */
#include "host/cli/commands/stereo_figures.h"

#include <cmath>
#include <cstdio>
#include <limits>

void StereoFigures::add(double left, double right) {
    ++frames_;
    ll_ += left * left;
    rr_ += right * right;
    lr_ += left * right;
    const double mid = (left + right) / 2, side = (left - right) / 2;
    mm_ += mid * mid;
    ss_ += side * side;
    peak_ = std::fmax(peak_, std::fmax(std::fabs(left), std::fabs(right)));
    // For left = right = 1, mid is 1 and side 0, giving an extent of about 1.41.
    extent_ = std::fmax(extent_, std::fmax(std::fabs(mid), std::fabs(side)) * std::sqrt(2.0));
}

double StereoFigures::correlation() const {
    const double energy = std::sqrt(ll_ * rr_);
    // Written as a negation so that a NaN energy also ends here.
    if (!(energy > 0)) return std::numeric_limits<double>::quiet_NaN();
    return lr_ / energy;
}

double StereoFigures::width() const {
    if (!(ss_ > 0)) return mm_ > 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
    // Side without mid: the ratio has no finite value.
    if (!(mm_ > 0)) return std::numeric_limits<double>::infinity();
    return std::sqrt(ss_ / mm_);
}

std::string StereoFigures::formatCorrelation(double value) {
    if (std::isnan(value)) return "n/a";
    // -0.004 becomes 0 and prints as "+0.00".
    if (std::fabs(value) < 0.005) value = 0;  // no "-0.00"
    char text[16];
    std::snprintf(text, sizeof text, "%+.2f", value);
    return text;
}

std::string StereoFigures::formatWidth(double value) {
    if (std::isnan(value)) return "n/a";
    if (std::isinf(value)) return "inf";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
