// How the toolkit's 1x (logical) pixels lie on the window's physical pixels
// at a scale of 1 or more. Views and controls work in logical pixels; only
// the draw context and the frame's input cross over.
#pragma once

#include <algorithm>
#include <cmath>

#include "toolkit/cgeometry.h"

class CScale {
public:
    // Below 1 (or NaN) stands for 1.
    explicit CScale(double factor = 1.0) : s(factor >= 1.0 ? factor : 1.0) {}

    double factor() const { return s; }
    bool isOne() const { return s == 1.0; }

    // A logical edge on the physical grid, rounded half up; at 1 unchanged.
    long physical(long logical) const {
        if (isOne()) return logical;
        return static_cast<long>(std::floor(static_cast<double>(logical) * s + 0.5));
    }
    CRect physical(const CRect& r) const {
        return CRect(physical(r.left), physical(r.top), physical(r.right), physical(r.bottom));
    }

    // The logical pixel whose physical span holds physical pixel p.
    long logical(long p) const {
        if (isOne()) return p;
        long x = static_cast<long>(std::floor((static_cast<double>(p) + 0.5) / s));
        // The division's rounding is made good against the exact edges.
        while (physical(x) > p) --x;
        while (physical(x + 1) <= p) ++x;
        return x;
    }
    CPoint logical(const CPoint& p) const { return CPoint(logical(p.h), logical(p.v)); }

    // A line one logical pixel wide, in whole physical pixels.
    long lineWidth() const { return std::max(1L, static_cast<long>(std::floor(s + 0.5))); }

private:
    double s;
};
