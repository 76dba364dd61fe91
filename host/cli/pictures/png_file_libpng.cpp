/*
 * Writes a picture row by row through libpng straight to the stream, without holding the encoded
 * file in memory, and reports failure as a CommandError.
 */
#include "png_file.h"

#include <png.h>

#include <csetjmp>

#include "command_error.h"

namespace {

// libpng reports errors by a long jump; this keeps everything that jump
// crosses plain C data.
bool writeRows(const RgbImage& image, std::FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Returns 0 when first called. If a later libpng call fails, control comes back here with
    // another value, and both structures are freed. It must therefore stand before the calls
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePng(const RgbImage& image, std::FILE* file, const std::string& name) {
    // ferror also catches an error already recorded on the stream.
    if (!writeRows(image, file) || std::ferror(file))
        throw CommandError(kExitFailed, "writing the picture " + name + " failed");
}
