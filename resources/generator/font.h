// Anti-aliased text through FreeType from font files: one face at one pixel
// size, and the panel's lettering from the Liberation 2 files.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "resources/art/lettering.h"

class Font {
public:
    // Throws std::runtime_error when the font file cannot be used. A width
    // below 100 percent sets the face condensed (hinting is vertical only,
    // so the letter shapes stay clean).
    Font(const std::string& path, double pixelSize, int widthPercent = 100, int trackingPixels = 0);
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

// Liberation Sans from fontDir (Debian's fonts-liberation2). render throws
// std::runtime_error when a font is missing or lacks a character.
class FontFiles : public Lettering {
public:
    explicit FontFiles(std::string fontDir) : dir_(std::move(fontDir)) {}
    TextMask render(const std::string& utf8, Typeface face, double pixelSize, int pad) override;

private:
    std::string dir_;
    std::map<std::pair<Typeface, double>, std::unique_ptr<Font>> fonts_;
};
