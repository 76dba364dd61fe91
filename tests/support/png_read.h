// Reads a PNG picture for the tests of tools that write them.
#pragma once

#include <string>
#include <vector>

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // three bytes a pixel, rows top-down
};

// The picture at path as 8-bit RGB; an empty picture and a test failure if
// it cannot be read.
RgbPicture readRgbPng(const std::string& path);
