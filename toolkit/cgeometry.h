// Points and rectangles in pixels. Rectangles are left, top, right, bottom
// with right and bottom exclusive, as everywhere in the toolkit.
#pragma once

#include <algorithm>

struct CPoint {
    CPoint() = default;
    CPoint(long x, long y) : h(x), v(y) {}

    long h = 0;  // horizontal
    long v = 0;  // vertical
};

struct CRect {
    CRect() = default;
    CRect(long l, long t, long r, long b) : left(l), top(t), right(r), bottom(b) {}

    long width() const { return right - left; }
    long height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool pointInside(const CPoint& p) const { return p.h >= left && p.h < right && p.v >= top && p.v < bottom; }

    CRect& offset(long x, long y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
        return *this;
    }
    CRect& inset(long x, long y) {
        left += x;
        right -= x;
        top += y;
        bottom -= y;
        return *this;
    }
    // The part shared with other; empty when they do not meet.
    CRect intersection(const CRect& other) const {
        CRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom));
        if (r.isEmpty()) return CRect();
        return r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    CRect unite(const CRect& other) const {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        return CRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                     std::max(bottom, other.bottom));
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};
