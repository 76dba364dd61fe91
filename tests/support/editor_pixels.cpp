/*
 * Looks up a bitmap's embedded bytes and, when found, decodes them into pixels.
 */
#include "tests/support/editor_pixels.h"

#include "resources/resource_lookup.h"

DecodedImage libraryBitmap(int id) {
    DecodedImage image;
    ResourceBytes bytes{nullptr, 0};
    if (findBitmapResource(id, &bytes)) decodeDib(bytes.data, bytes.size, &image);
    return image;
}
