// A bitmap of the plug-in's own resources, loaded by numeric identifier and
// decoded once into the surface's pixel form.
#pragma once

#include <cstdint>
#include <vector>

#include "cgeometry.h"
#include "creferencecounter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // Empty (0 x 0, isLoaded() false) when the library has no usable bitmap
    // of that identifier.
    explicit CBitmap(long resourceID);

    long getWidth() const { return width; }
    long getHeight() const { return height; }
    bool isLoaded() const { return width > 0 && height > 0; }

    // Draws the part of the bitmap starting at offset into rect, opaque.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // The same with pure white see-through.
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());

    // How many bitmaps were decoded from resources in this process so far.
    static long loadCount();

private:
    ~CBitmap() override = default;

    long width = 0;
    long height = 0;
    std::vector<uint32_t> pixels;
};
