#include "scaled_art.h"

#include <cmath>
#include <memory>
#include <string>

#include "fader_art.h"
#include "lettering.h"
#include "panel_art.h"
#include "platform.h"

namespace {

// Arial, or where it is missing its metric twin Liberation Sans that
// fontconfig puts in its place (the face the 1x bitmaps are lettered in):
// either way the lines keep the lengths the panel is laid out for.
constexpr const char* kFace = "Arial";

class PlatformLettering : public Lettering {
public:
    TextMask render(const std::string& utf8, Typeface face, double pixelSize, int pad) override {
        const int style = face == Typeface::kRegular ? 0
                          : face == Typeface::kBold  ? platform::Font::kBold
                                                     : platform::Font::kBold | platform::Font::kItalic;
        platform::LineCoverage line;
        // A system without the font letters nothing; the panel is drawn all the same.
        if (!text_->coverLine(utf8.c_str(), kFace, style, pixelSize, &line)) line = platform::LineCoverage{};
        TextMask out{Mask(line.width + 2 * pad, line.height + 2 * pad), line.originX + pad, line.baseline + pad,
                     line.advance};
        for (int y = 0; y < line.height; ++y)
            for (int x = 0; x < line.width; ++x)
                out.mask.set(x + pad, y + pad, line.cover[static_cast<size_t>(y) * line.width + x]);
        return out;
    }

private:
    std::unique_ptr<platform::TextRenderer> text_ = platform::createTextRenderer();
};

bool drawable(double scale) { return std::isfinite(scale) && scale >= 1 && scale <= 4; }

ScaledPicture pictureOf(const Image& image) {
    ScaledPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.at(x, y);
            picture.pixels.push_back(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    return picture;
}

}  // namespace

ScaledPicture drawPanelAt(double scale) {
    if (!drawable(scale)) return {};
    PlatformLettering lettering;
    return pictureOf(drawPanel(lettering, scale));
}

ScaledPicture drawFaderBodyAt(double scale, int left, int top) {
    return drawable(scale) ? pictureOf(drawFaderBody(scale, left, top)) : ScaledPicture{};
}

ScaledPicture drawFaderHandleAt(double scale, int left) {
    return drawable(scale) ? pictureOf(drawFaderHandle(scale, left)) : ScaledPicture{};
}
