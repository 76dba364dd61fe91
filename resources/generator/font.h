// Anti-aliased text through FreeType: one face at one pixel size.
#pragma once

#include <memory>
#include <string>

#include "image.h"

// A line of text as coverage, with where its baseline starts inside it.
struct TextMask {
    Mask mask;
    int originX;   // the pen's start column inside the mask
    int baseline;  // the baseline row inside the mask
    int advance;   // pen travel across the whole line, in pixels
};

class Font {
public:
    // Throws std::runtime_error when the font file cannot be used. A width
    // below 100 percent sets the face condensed (hinting is vertical only,
    // so the letter shapes stay clean).
    Font(const std::string& path, int pixelSize, int widthPercent = 100, int trackingPixels = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The UTF-8 line rendered with a free border of pad pixels all round.
    TextMask render(const std::string& utf8, int pad = 0) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
    int tracking_;
};
