/*
 * Streams an image to a PNG file through libpng, building one enlarged RGB row at a time so that
 * the whole enlarged picture is never held in memory.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool writePng(const std::string& path, const Image& image, int scale) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here, so a failure in any later call also ends in this
    // cleanup. The structs are tested first because setjmp needs a valid png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    const int width = image.width() * scale, height = image.height() * scale;
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At scale 3, output columns 0 to 2 all read source column 0.
            const Rgb p = image.at(x / scale, y / scale);
            const size_t i = static_cast<size_t>(x) * 3;
            row[i] = p.r;
            row[i + 1] = p.g;
            row[i + 2] = p.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0;
}
