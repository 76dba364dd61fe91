/*
 * Encodes a picture and writes it to a file the caller opened and still has to close.
 */
#include "pictures/png_file.h"

#include "pictures/picture_error.h"
#include "pictures/rgb_image.h"

void writePng(const RgbImage& image, std::FILE* file, const std::string& name) {
    std::vector<unsigned char> bytes;
    // The size is tested before row(0) needs a first pixel; flushing brings buffered write errors
    // out here.
    if (image.width() <= 0 || image.height() <= 0 || !encodePng(image.row(0), image.width(), image.height(), &bytes) ||
        std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
        throw PictureError("writing the picture " + name + " failed");
}
