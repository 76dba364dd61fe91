// One line of text drawn straight through FreeType, apart from the plug-in's
// own text code, to hold the editor's read-out against: the face fontconfig
// gives for a family, one-bit hinted glyphs at a pixel height, laid out by
// their advances and centred in a box.
#pragma once

#include <string>
#include <vector>

struct TextPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> ink;  // row by row; 1 where the text covers a pixel

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y * width + x)] != 0;
    }
};

// text centred in a width x height box: horizontally its advance width,
// vertically the line from the font's ascender to its descender. Empty (no
// ink) with a message in *error when the face cannot be had.
TextPicture centredText(const std::string& text, const char* family, int pixelHeight, int width, int height,
                        std::string* error);
