// A bitmap of the plug-in's own resources, loaded by numeric identifier and
// decoded once into the surface's pixel form; or one drawn for a scale, whose
// pixels are physical ones while its size stays that of its 1x counterpart.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/cgeometry.h"
#include "toolkit/creferencecounter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // Empty (0 x 0, isLoaded() false) when the library has no usable bitmap
    // of that identifier.
    explicit CBitmap(long resourceID);
    // width x height logical pixels shown by pixelWidth x pixelHeight
    // physical ones (0x00RRGGBB, rows top-down); empty when pixels holds
    // fewer than that.
    CBitmap(long width, long height, long pixelWidth, long pixelHeight, std::vector<uint32_t> pixels);

    // Logical.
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
    long pixelWidth = 0;
    long pixelHeight = 0;
    std::vector<uint32_t> pixels;
};
