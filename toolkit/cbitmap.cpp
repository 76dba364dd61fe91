/*
 * Fills a bitmap from a resource or from ready-made physical pixels, and hands those pixels to a
 * draw context for copying. Both constructors return early on unusable input, leaving the zero
 * sizes by which isLoaded() reports failure and the draw calls do nothing.
 */
#include "toolkit/cbitmap.h"

#include <atomic>

#include "toolkit/cdrawcontext.h"
#include "toolkit/dib_decoder.h"
#include "resources/resource_lookup.h"

namespace {
std::atomic<long> decodedBitmaps{0};
}

CBitmap::CBitmap(long id) {
    ResourceBytes bytes{nullptr, 0};
    if (id < 0 || id > 0xFFFF || !findBitmapResource(static_cast<int>(id), &bytes)) return;
    DecodedImage image;
    if (!decodeDib(bytes.data, bytes.size, &image)) return;
    width = pixelWidth = image.width;
    height = pixelHeight = image.height;
    pixels = std::move(image.pixels);
    // Reached only after a successful decode. Relaxed order is enough because the counter
    // publishes no other data.
    decodedBitmaps.fetch_add(1, std::memory_order_relaxed);
}

CBitmap::CBitmap(long logicalWidth, long logicalHeight, long physicalWidth, long physicalHeight,
                 std::vector<uint32_t> physicalPixels) {
    if (logicalWidth <= 0 || logicalHeight <= 0 || physicalWidth <= 0 || physicalHeight <= 0) return;
    // Dividing instead of multiplying cannot overflow: 10 pixels at a width of 4 make 2 full rows,
    // so a height of 3 is refused.
    if (physicalPixels.size() / static_cast<unsigned long>(physicalWidth) < static_cast<unsigned long>(physicalHeight))
        return;
    width = logicalWidth;
    height = logicalHeight;
    pixelWidth = physicalWidth;
    pixelHeight = physicalHeight;
    pixels = std::move(physicalPixels);
}

long CBitmap::loadCount() { return decodedBitmaps.load(std::memory_order_relaxed); }

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (context && isLoaded()) context->copyPixels(pixels.data(), pixelWidth, pixelHeight, rect, offset, false);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (context && isLoaded()) context->copyPixels(pixels.data(), pixelWidth, pixelHeight, rect, offset, true);
}
