#include "resources/art/panel_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "resources/art/art_scale.h"

namespace {

constexpr Rgb kGround = grey(255);
constexpr Rgb kPanel = Rgb{208, 210, 214};
constexpr Rgb kPanelEdge = Rgb{118, 121, 128};
constexpr Rgb kPanelLight = Rgb{236, 238, 241};
constexpr Rgb kPanelShade = Rgb{174, 177, 183};
constexpr Rgb kStripeDark = Rgb{166, 169, 176};
constexpr Rgb kStripeLight = Rgb{232, 234, 237};
constexpr Rgb kTitleTop = Rgb{204, 207, 213};
constexpr Rgb kTitleBottom = Rgb{112, 116, 125};
constexpr Rgb kShadow = Rgb{36, 38, 44};
constexpr Rgb kCaption = Rgb{30, 33, 40};
constexpr Rgb kInstruction = Rgb{50, 52, 58};
constexpr Rgb kMarker = Rgb{242, 101, 34};
constexpr Rgb kBracket = Rgb{84, 88, 96};
constexpr Rgb kLabel = Rgb{246, 246, 242};
constexpr Rgb kLogoTop = Rgb{104, 126, 160};
constexpr Rgb kLogoBottom = Rgb{62, 80, 110};
constexpr Rgb kNavy = Rgb{24, 36, 78};
constexpr Rgb kNavyStripe = Rgb{78, 92, 138};
constexpr Rgb kWhite = grey(255);

// The rounded plate on the white ground: [8, 229) x [1, 304), leaving the
// margins white.
constexpr int kPlateLeft = 8, kPlateTop = 1, kPlateRight = 229, kPlateBottom = 304;
constexpr double kPlateRadius = 9;

// The fader's column and the read-out, which stay plain panel grey.
constexpr int kFaderCentre = 180;

Box whole(const Image& img) { return Box{0, 0, img.width(), img.height()}; }

// One panel being drawn: the image, its text and its scale. Coordinates
// passed in are the 1x bitmap's.
struct Panel {
    Image& img;
    Lettering& letters;
    ArtScale s;

    // The line no wider than maxWidth (its ink, 1x pixels): a face wider
    // than the panel's own is set smaller rather than run over its
    // neighbours.
    TextMask fitted(const std::string& line, Typeface face, double size, double maxWidth, int pad = 0) {
        const double room = s.at(maxWidth);
        double pixelSize = s.at(size);
        TextMask t = letters.render(line, face, pixelSize, pad);
        // Hinting keeps widths from shrinking in step with the size: a few
        // tries, each a little smaller than the last asked for.
        for (int tries = 0; tries < 8; ++tries) {
            const int ink = t.mask.width() - 2 * pad;
            if (ink <= room || ink <= 0) break;
            pixelSize *= room / ink * (tries == 0 ? 1 : 0.98);
            t = letters.render(line, face, pixelSize, pad);
        }
        return t;
    }

    void text(const TextMask& t, int x, int baseline, Rgb colour) {
        img.paint(t.mask, s.px(x) - t.originX, s.px(baseline) - t.baseline, colour);
    }
    void centred(const TextMask& t, int centre, int baseline, Rgb colour) {
        img.paint(t.mask, s.px(centre) - t.advance / 2 - t.originX, s.px(baseline) - t.baseline, colour);
    }

    // Whole 1x pixels land on whole pixels, so that edges and stripes stay
    // sharp at any scale; finer positions (the sockets' circles) scale as
    // they are.
    double edge(double logical) const { return logical == std::floor(logical) ? s.px(logical) : s.at(logical); }

    void box(double l, double t, double r, double b, double radius, Rgb c) {
        const PlacedMask m = roundedBox(img.width(), img.height(), edge(l), edge(t), edge(r), edge(b), s.at(radius));
        img.paint(m.mask, m.x, m.y, c);
    }
    // Placed and sized each by rounding, so that lines of one width stay of
    // one width, and reaching where the next one starts, so that bands of
    // them leave no gaps.
    void fill(int l, int t, int r, int b, Rgb c) {
        const int x = s.px(l), y = s.px(t);
        img.fill(Box{x, y, std::max(x + s.px(r - l), s.px(r)), std::max(y + s.px(b - t), s.px(b))}, c);
    }
};

// Outline, a lit top-left inner edge, a shaded bottom-right one, then the
// plain grey face.
void plate(Panel& p) {
    const double l = kPlateLeft, t = kPlateTop, r = kPlateRight, b = kPlateBottom;
    p.box(l, t, r, b, kPlateRadius, kPanelEdge);
    p.box(l + 1, t + 1, r - 1, b - 1, kPlateRadius - 1, kPanelLight);
    p.box(l + 2, t + 2, r - 1, b - 1, kPlateRadius - 1.5, kPanelShade);
    p.box(l + 2, t + 2, r - 2, b - 2, kPlateRadius - 2, kPanel);
}

// Fine engraved stripes, a dark line on every other row and a light one
// between, over rows top to bottom inclusive.
void stripes(Panel& p, int top, int bottom, int left, int right) {
    for (int y = top; y <= bottom; ++y) p.fill(left, y, right, y + 1, (y - top) % 2 == 0 ? kStripeDark : kStripeLight);
}

void title(Panel& p) {
    const std::string name = "Ambivell";
    const int pad = p.s.px(4);
    const TextMask t = p.fitted(name, Typeface::kBoldItalic, 40, kPlateRight - kPlateLeft - 16, pad);
    const int x = p.s.px(118) - t.advance / 2 - t.originX, y = p.s.px(58) - t.baseline;
    const int one = p.s.px(1), three = p.s.px(3);
    p.img.paint(t.mask.blurred(p.s.factor), x + three, y + three, kShadow, 140);
    p.img.paint(t.mask, x + one, y + one, kShadow, 150);
    p.img.paint(t.mask, x - one, y - one, kWhite, 220);
    p.img.paintShaded(t.mask, x, y, kTitleTop, kTitleBottom, whole(p.img));
}

// The caption and the steps stay left of the fader's column.
constexpr int kTextRight = 152;

void instructions(Panel& p) {
    const int centre = 88;  // of the instruction block
    const double captionRoom = 2 * (kTextRight - centre);
    p.centred(p.fitted("expansor", Typeface::kBoldItalic, 14, captionRoom), centre, 99, kCaption);
    p.centred(p.fitted("estereofónico", Typeface::kBoldItalic, 14, captionRoom), centre, 114, kCaption);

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
    constexpr int kMarkerX = 21, kStepX = 38;
    int baseline = 138;
    for (const Step& step : steps) {
        p.text(p.fitted(step.marker, Typeface::kBold, 9, kStepX - 1 - kMarkerX), kMarkerX, baseline, kMarker);
        p.text(p.fitted(step.first, Typeface::kRegular, 9, kTextRight - kStepX), kStepX, baseline, kInstruction);
        p.text(p.fitted(step.second, Typeface::kRegular, 9, kTextRight - kStepX), kStepX, baseline + 11, kInstruction);
        baseline += 30;
    }
}

// A connector standing out into the margin: a rounded plate with a lit top
// edge and a round socket.
void connector(Panel& p, int left, int top) {
    const double l = left, t = top;
    p.box(l, t, l + 10, t + 11, 2, Rgb{70, 73, 80});
    p.box(l + 1, t + 1, l + 9, t + 10, 1.5, Rgb{150, 154, 162});
    p.box(l + 1, t + 2, l + 9, t + 10, 1.5, Rgb{110, 114, 122});
    p.box(l + 2, t + 2.5, l + 8, t + 8.5, 3, Rgb{28, 30, 34});
    p.box(l + 3.5, t + 4, l + 6.5, t + 7, 1.5, Rgb{92, 96, 104});
}

// Two connectors joined by a bracket, labelled along its outer side.
void bracket(Panel& p, const char* name, bool left) {
    constexpr int kTop = 104, kBottom = 190;  // connectors' top rows
    const int connectorX = left ? 2 : 225;
    const int lineX = left ? 18 : 216;  // the bracket's upright
    for (int top : {kTop, kBottom}) {
        connector(p, connectorX, top);
        if (left)
            p.fill(12, top + 5, lineX + 1, top + 6, kBracket);
        else
            p.fill(lineX, top + 5, connectorX, top + 6, kBracket);
    }
    p.fill(lineX, kTop + 5, lineX + 1, kBottom + 6, kBracket);
    const TextMask t = p.fitted(name, Typeface::kBold, 7, kBottom - kTop - 12);
    const Mask turned = left ? t.mask.turnedLeft() : t.mask.turnedRight();
    const int centreRow = p.s.px((kTop + kBottom + 11) / 2);
    const int x = left ? p.s.px(lineX - 2) - turned.width() : p.s.px(lineX + 3);
    p.img.paint(turned, x, centreRow - turned.height() / 2, kBracket);
}

void label(Panel& p) {
    const std::string word = "expandir";
    const int pad = p.s.px(3);
    const TextMask t = p.fitted(word, Typeface::kBold, 9, 204 - 160, pad);
    const int x = p.s.px(kFaderCentre) - t.advance / 2 - t.originX, y = p.s.px(247) - t.baseline;
    // The read-out's rectangle starts at row 251.
    const Box clip{p.s.px(160), p.s.px(239), p.s.px(204), p.s.px(251)};
    const Mask outline = t.mask.grown(p.s.factor, 100);
    const int one = p.s.px(1);
    p.img.paint(outline.blurred(p.s.factor), x + one, y + one, kShadow, 110, clip);
    p.img.paint(outline, x, y, kShadow, 215, clip);
    p.img.paint(t.mask, x, y, kLabel, 255, clip);
}

void logo(Panel& p) {
    const int pad = p.s.px(4);
    const TextMask t = p.fitted("Corvane", Typeface::kBoldItalic, 26, 140, pad);
    const int x = p.s.px(19) - t.originX, y = p.s.px(264) - t.baseline;
    const int one = p.s.px(1), two = p.s.px(2);
    p.img.paint(t.mask.blurred(p.s.factor), x + two, y + two, kShadow, 120);
    p.img.paint(t.mask, x - one, y - one, kWhite, 150);
    p.img.paintShaded(t.mask, x, y, kLogoTop, kLogoBottom, whole(p.img));
}

void creditStrip(Panel& p) {
    p.fill(kPlateLeft + 2, 271, kPlateRight - 2, 295, kNavy);
    // Between the stripes that flank it.
    constexpr double kRoom = 181 - 56 - 4;
    p.centred(p.fitted("Corvane Audio DSP", Typeface::kRegular, 8, kRoom), 118, 281, kWhite);
    p.centred(p.fitted("Ambivell · versión 1.0", Typeface::kRegular, 8, kRoom), 118, 291, kWhite);
    for (int y = 275; y <= 290; y += 3) {
        p.fill(18, y, 56, y + 1, kNavyStripe);
        p.fill(181, y, 219, y + 1, kNavyStripe);
    }
}

}  // namespace

Image drawPanel(Lettering& lettering, double scale) {
    const ArtScale s{scale};
    Image img(s.px(kPanelWidth), s.px(kPanelHeight), kGround);
    Panel p{img, lettering, s};
    plate(p);
    stripes(p, 12, 26, 14, 223);
    title(p);
    stripes(p, 67, 81, 14, 223);
    instructions(p);
    bracket(p, "OUTPUTS", true);
    bracket(p, "INPUTS", false);
    stripes(p, 224, 238, 14, 223);
    label(p);
    logo(p);
    creditStrip(p);
    return img;
}
