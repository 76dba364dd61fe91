#include "panel_art.h"

#include <stdexcept>

#include "font.h"

namespace {

constexpr Rgb kGround = grey(255);
constexpr Rgb kPanel = Rgb{208, 210, 214};
constexpr Rgb kPanelEdge = Rgb{124, 127, 134};
constexpr Rgb kStripeDark = Rgb{170, 173, 180};
constexpr Rgb kStripeLight = Rgb{230, 232, 235};
constexpr Rgb kTitle = Rgb{150, 154, 162};
constexpr Rgb kShadow = Rgb{40, 42, 48};
constexpr Rgb kCaption = Rgb{34, 37, 44};
constexpr Rgb kInstruction = Rgb{64, 66, 72};
constexpr Rgb kMarker = Rgb{242, 101, 34};
constexpr Rgb kBracket = Rgb{88, 92, 100};
constexpr Rgb kLogo = Rgb{82, 102, 132};
constexpr Rgb kNavy = Rgb{24, 36, 78};
constexpr Rgb kNavyStripe = Rgb{74, 88, 134};
constexpr Rgb kWhite = grey(255);

// Panel body: the rounded plate on the white ground.
constexpr double kPlateLeft = 8, kPlateTop = 1, kPlateRight = 229, kPlateBottom = 304, kPlateRadius = 9;

// Fine stripes: a dark line on every other row, a light one between.
void stripes(Image& img, int top, int bottom, int left, int right) {
    for (int y = top; y <= bottom; ++y)
        img.fill(Box{left, y, right, y + 1}, (y - top) % 2 == 0 ? kStripeDark : kStripeLight);
}

struct Fonts {
    Font caption, instruction, marker, bracket, title, label, logo, credit;
};

void text(Image& img, const Font& font, const std::string& s, int x, int baseline, Rgb colour) {
    const TextMask t = font.render(s);
    img.paint(t.mask, x - t.originX, baseline - t.baseline, colour);
}

int centredX(const Font& font, const std::string& s, int centre) { return centre - font.render(s).advance / 2; }

void plate(Image& img) {
    const Mask outer = roundedBox(img.width(), img.height(), kPlateLeft, kPlateTop, kPlateRight, kPlateBottom, kPlateRadius);
    const Mask inner = roundedBox(img.width(), img.height(), kPlateLeft + 1, kPlateTop + 1, kPlateRight - 1,
                                  kPlateBottom - 1, kPlateRadius - 1);
    img.paint(outer, 0, 0, kPanelEdge);
    img.paint(inner, 0, 0, kPanel);
}

void title(Image& img, const Fonts& f) {
    const std::string name = "Ambivell";
    const TextMask t = f.title.render(name, 4);
    const int x = centredX(f.title, name, 118) - t.originX, y = 58 - t.baseline;
    img.paint(t.mask.blurred(1), x + 2, y + 2, kShadow, 150);
    img.paint(t.mask, x - 1, y - 1, kWhite, 200);
    img.paint(t.mask, x, y, kTitle);
}

void instructions(Image& img, const Fonts& f) {
    const int captionCentre = 88;
    text(img, f.caption, "expansor", centredX(f.caption, "expansor", captionCentre), 99, kCaption);
    text(img, f.caption, "estereofónico", centredX(f.caption, "estereofónico", captionCentre), 114, kCaption);

    struct Step {
        const char* marker;
        const char* first;
        const char* second;
    };
    const Step steps[] = {
        {"1>>", "Alimentar una señal con", "contenido estereofónico"},
        {"2>>", "Fijar el control “expandir”", "a la cantidad deseada"},
        {"3>>", "Reducir la señal de entrada", "si hay saturación"},
    };
    int baseline = 138;
    for (const Step& s : steps) {
        text(img, f.marker, s.marker, 21, baseline, kMarker);
        text(img, f.instruction, s.first, 38, baseline, kInstruction);
        text(img, f.instruction, s.second, 38, baseline + 11, kInstruction);
        baseline += 30;
    }
}

// A connector tab standing out into the margin, with a lit top edge.
void tab(Image& img, int left, int top) {
    img.fill(Box{left, top, left + 10, top + 11}, kBracket);
    img.fill(Box{left + 1, top + 1, left + 9, top + 2}, Rgb{150, 154, 162});
    img.fill(Box{left + 2, top + 4, left + 8, top + 7}, Rgb{40, 42, 48});
}

void brackets(Image& img, const Fonts& f) {
    constexpr int tabTop1 = 104, tabTop2 = 190;
    // Outputs on the left, reading upwards.
    tab(img, 2, tabTop1);
    tab(img, 2, tabTop2);
    img.fill(Box{12, tabTop1 + 5, 20, tabTop1 + 6}, kBracket);
    img.fill(Box{12, tabTop2 + 5, 20, tabTop2 + 6}, kBracket);
    img.fill(Box{19, tabTop1 + 5, 20, tabTop2 + 6}, kBracket);
    const TextMask out = f.bracket.render("OUTPUTS", 1);
    const Mask up = out.mask.turnedLeft();
    img.paint(up, 12 - 1, (tabTop1 + tabTop2 + 11) / 2 - up.height() / 2, kBracket);

    // Inputs on the right, from column 213, reading downwards.
    tab(img, 225, tabTop1);
    tab(img, 225, tabTop2);
    img.fill(Box{217, tabTop1 + 5, 225, tabTop1 + 6}, kBracket);
    img.fill(Box{217, tabTop2 + 5, 225, tabTop2 + 6}, kBracket);
    img.fill(Box{217, tabTop1 + 5, 218, tabTop2 + 6}, kBracket);
    const TextMask in = f.bracket.render("INPUTS", 1);
    const Mask down = in.mask.turnedRight();
    img.paint(down, 218, (tabTop1 + tabTop2 + 11) / 2 - down.height() / 2, kBracket);
}

void label(Image& img, const Fonts& f) {
    const std::string word = "expandir";
    const TextMask t = f.label.render(word, 3);
    const int x = centredX(f.label, word, 180) - t.originX, y = 247 - t.baseline;
    const Box clip{158, 239, 206, 251};  // keeps the read-out's rectangle clean
    const Mask outline = t.mask.dilated(1);
    img.paint(outline.blurred(1), x + 1, y + 1, kShadow, 120, clip);
    img.paint(outline, x, y, kShadow, 255, clip);
    img.paint(t.mask, x, y, Rgb{244, 244, 240}, 255, clip);
}

void logo(Image& img, const Fonts& f) {
    const TextMask t = f.logo.render("Corvane", 4);
    const int x = 20 - t.originX, y = 263 - t.baseline;
    img.paint(t.mask.blurred(1), x + 2, y + 2, kShadow, 130);
    img.paint(t.mask, x, y, kLogo);
}

void creditStrip(Image& img, const Fonts& f) {
    img.fill(Box{9, 271, 228, 295}, kNavy);
    const std::string line1 = "Corvane Audio DSP", line2 = "Ambivell · versión 1.0";
    text(img, f.credit, line1, centredX(f.credit, line1, 118), 281, kWhite);
    text(img, f.credit, line2, centredX(f.credit, line2, 118), 291, kWhite);
    for (int y = 275; y <= 290; y += 3) {
        img.fill(Box{18, y, 52, y + 1}, kNavyStripe);
        img.fill(Box{185, y, 219, y + 1}, kNavyStripe);
    }
}

}  // namespace

Image drawPanel(const std::string& fontDir) {
    const std::string sans = fontDir + "/LiberationSans-";
    const Fonts f{
        Font(sans + "BoldItalic.ttf", 14), Font(sans + "Regular.ttf", 9), Font(sans + "Bold.ttf", 9),
        Font(sans + "Bold.ttf", 7),        Font(sans + "BoldItalic.ttf", 40), Font(sans + "Bold.ttf", 10),
        Font(sans + "BoldItalic.ttf", 26), Font(sans + "Regular.ttf", 8),
    };
    Image img(kPanelWidth, kPanelHeight, kGround);
    plate(img);
    stripes(img, 12, 26, 14, 223);
    title(img, f);
    stripes(img, 67, 81, 14, 223);
    instructions(img, f);
    brackets(img, f);
    stripes(img, 224, 238, 14, 223);
    label(img, f);
    logo(img, f);
    creditStrip(img, f);
    return img;
}
