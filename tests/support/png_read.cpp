/*
 * Reads a picture through libpng's simplified interface, setting width and height only after the
 * pixels are decoded.
 */
#include "tests/support/png_read.h"

#include <gtest/gtest.h>
#include <png.h>

RgbPicture readRgbPng(const std::string& path) {
    RgbPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Must come before PNG_IMAGE_SIZE, which depends on the format: 10 by 4 pixels give 120 bytes.
    // libpng converts other pixel layouts to it.
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        picture.rgb.clear();
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}
