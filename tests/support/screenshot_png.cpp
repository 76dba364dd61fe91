// Screenshots go through our own PNG writer.
#include <cstdio>

#include "pictures/picture_error.h"
#include "pictures/png_file.h"
#include "pictures/rgb_image.h"
#include "tests/support/screenshot_png.h"

// The size is multiplied as size_t so that large dimensions do not overflow int. A PictureError is
// held back until the file is closed, and a failing fclose counts as failure because buffered
// bytes may be written just then.
bool writePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = true;
    try {
        writePng(RgbImage::fromPixels(pixels, width, height), file, path);
    } catch (const PictureError&) {
        written = false;
    }
    return std::fclose(file) == 0 && written;
}
