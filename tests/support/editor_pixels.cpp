#include "editor_pixels.h"

#include "resource_lookup.h"

DecodedImage libraryBitmap(int id) {
    DecodedImage image;
    ResourceBytes bytes{nullptr, 0};
    if (findBitmapResource(id, &bytes)) decodeDib(bytes.data, bytes.size, &image);
    return image;
}

int handleTopRow(float value) {
    if (value > 1.0f) value = 1.0f;
    if (!(value >= 0.0f)) value = 0.0f;
    return 85 + static_cast<int>((1.0f - value) * 123.0f);
}
