/*
 * Composes the editor's background by painting layers over one another at fixed pixel positions.
 * drawPanel opens all the fonts, fills the ground, lays down the plate and then runs the helpers,
 * which share nothing but the image and the fonts. Lettering is rendered to a mask and placed by
 * its pen start and baseline, so padding and overhanging glyphs do not shift it. Later paint
 * covers earlier paint, so the order of calls, and of the layers within each helper, decides what
 * stays visible.
 */
#include "panel_art.h"

#include "font.h"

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
// The outer edge's radius; plate() reduces it for each inset layer so that the corners stay nearly
// parallel.
constexpr double kPlateRadius = 9;

// The fader's column and the read-out, which stay plain panel grey.
constexpr int kFaderCentre = 180;

// The member order must match the initialiser list in drawPanel, which fills this by position.
// Font cannot be copied, so each one is constructed in place there.
struct Fonts {
    Font title, caption, instruction, marker, bracket, label, logo, credit;
};

Box whole(const Image& img) { return Box{0, 0, img.width(), img.height()}; }

// x and baseline name the pen's start, not the mask's corner, hence the subtraction of the mask's
// own origin.
void text(Image& img, const Font& font, const std::string& s, int x, int baseline, Rgb colour) {
    const TextMask t = font.render(s);
    img.paint(t.mask, x - t.originX, baseline - t.baseline, colour);
}

// Centres the pen travel rather than the ink. An advance of 91 around 118 starts at 118 - 45 = 73.
int centredX(const Font& font, const std::string& s, int centre) { return centre - font.render(s).advance / 2; }

// Outline, a lit top-left inner edge, a shaded bottom-right one, then the
// plain grey face.
void plate(Image& img) {
    auto box = [&](double l, double t, double r, double b, double radius) {
        return roundedBox(img.width(), img.height(), l, t, r, b, radius);
    };
    const double l = kPlateLeft, t = kPlateTop, r = kPlateRight, b = kPlateBottom;
    img.paint(box(l, t, r, b, kPlateRadius), 0, 0, kPanelEdge);
    img.paint(box(l + 1, t + 1, r - 1, b - 1, kPlateRadius - 1), 0, 0, kPanelLight);
    // The light layer lies one pixel inside the edge all round. This one starts a pixel further in
    // at the left and top only, so light stays visible there; the face then leaves one pixel of
    // shade at the right and bottom.
    img.paint(box(l + 2, t + 2, r - 1, b - 1, kPlateRadius - 1.5), 0, 0, kPanelShade);
    img.paint(box(l + 2, t + 2, r - 2, b - 2, kPlateRadius - 2), 0, 0, kPanel);
}

// Fine engraved stripes, a dark line on every other row and a light one
// between, over rows top to bottom inclusive.
void stripes(Image& img, int top, int bottom, int left, int right) {
    // Counting from top, not from row 0, makes the first row dark wherever the band lies. Rows 12
    // to 26 give eight dark and seven light ones, ending dark as well.
    for (int y = top; y <= bottom; ++y)
        img.fill(Box{left, y, right, y + 1}, (y - top) % 2 == 0 ? kStripeDark : kStripeLight);
}

void title(Image& img, const Fonts& f) {
    const std::string name = "Ambivell";
    // The blur of radius 1 reaches two pixels, so the padding of 4 holds it uncut.
    const TextMask t = f.title.render(name, 4);
    // centredX gives the pen's column; taking off the padded mask's origin turns it into the
    // mask's left edge.
    const int x = centredX(f.title, name, 118) - t.originX, y = 58 - t.baseline;
    // From back to front: a soft shadow, a hard one at the lower right and a highlight at the
    // upper left. The shaded face comes last and leaves only their offset rims showing.
    img.paint(t.mask.blurred(1), x + 3, y + 3, kShadow, 140);
    img.paint(t.mask, x + 1, y + 1, kShadow, 150);
    img.paint(t.mask, x - 1, y - 1, kWhite, 220);
    img.paintShaded(t.mask, x, y, kTitleTop, kTitleBottom, whole(img));
}

void instructions(Image& img, const Fonts& f) {
    const int centre = 88;  // of the instruction block
    text(img, f.caption, "expansor", centredX(f.caption, "expansor", centre), 99, kCaption);
    text(img, f.caption, "estereofónico", centredX(f.caption, "estereofónico", centre), 114, kCaption);

    struct Step {
        const char* marker;
        const char* first;
        const char* second;
    };
    // Accents and curly quotes must reach render as UTF-8 and exist in the font; a character the
    // font lacks throws and ends the whole drawing.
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

// A connector standing out into the margin: a rounded plate with a lit top
// edge and a round socket.
void connector(Image& img, int left, int top) {
    auto box = [&](double l, double t, double r, double b, double radius) {
        return roundedBox(img.width(), img.height(), l, t, r, b, radius);
    };
    img.paint(box(left, top, left + 10, top + 11, 2), 0, 0, Rgb{70, 73, 80});
    img.paint(box(left + 1, top + 1, left + 9, top + 10, 1.5), 0, 0, Rgb{150, 154, 162});
    // Starts one row lower than the lighter layer before it, which leaves that row as the lit top
    // edge.
    img.paint(box(left + 1, top + 2, left + 9, top + 10, 1.5), 0, 0, Rgb{110, 114, 122});
    // A radius of half the side makes this 6 x 6 box a circle, and the 3 x 3 one inside it too.
    // Both centre on the middle of row top + 5, the row where bracket() attaches its arm.
    img.paint(box(left + 2, top + 2.5, left + 8, top + 8.5, 3), 0, 0, Rgb{28, 30, 34});
    img.paint(box(left + 3.5, top + 4, left + 6.5, top + 7, 1.5), 0, 0, Rgb{92, 96, 104});
}

// Two connectors joined by a bracket, labelled along its outer side.
void bracket(Image& img, const Fonts& f, const char* name, bool left) {
    constexpr int kTop = 104, kBottom = 190;  // connectors' top rows
    const int connectorX = left ? 2 : 225;
    const int lineX = left ? 18 : 216;  // the bracket's upright
    for (int top : {kTop, kBottom}) {
        connector(img, connectorX, top);
        // The arm runs from the connector's inner side through the upright's column: [12, 19) on
        // the left, [216, 225) on the right.
        img.fill(left ? Box{12, top + 5, lineX + 1, top + 6} : Box{lineX, top + 5, connectorX, top + 6}, kBracket);
    }
    // Covers rows 109 to 195, from one arm's row to the other's inclusive, so the corners close.
    img.fill(Box{lineX, kTop + 5, lineX + 1, kBottom + 6}, kBracket);
    const TextMask t = f.bracket.render(name, 0);
    const Mask turned = left ? t.mask.turnedLeft() : t.mask.turnedRight();
    // The connectors are 11 rows high, so together they span rows 104 to 201 and the name centres
    // on 152.
    const int centreRow = (kTop + kBottom + 11) / 2;
    // Leaves two clear columns between the name and the upright on either side.
    const int x = left ? lineX - 2 - turned.width() : lineX + 3;
    img.paint(turned, x, centreRow - turned.height() / 2, kBracket);
}

void label(Image& img, const Fonts& f) {
    const std::string word = "expandir";
    // The padding of 3 is exactly what the effects need: one pixel for the outline and two for its
    // blur.
    const TextMask t = f.label.render(word, 3);
    const int x = centredX(f.label, word, kFaderCentre) - t.originX, y = 247 - t.baseline;
    const Box clip{160, 239, 204, 251};  // the read-out's rectangle starts at row 251
    // The outline is drawn below the letters, which cover its middle and leave a dark rim.
    const Mask outline = t.mask.grown(100);
    img.paint(outline.blurred(1), x + 1, y + 1, kShadow, 110, clip);
    img.paint(outline, x, y, kShadow, 215, clip);
    img.paint(t.mask, x, y, kLabel, 255, clip);
}

void logo(Image& img, const Fonts& f) {
    const TextMask t = f.logo.render("Corvane", 4);
    // Set flush left with the pen starting at column 19, unlike the title, which is centred.
    const int x = 19 - t.originX, y = 264 - t.baseline;
    img.paint(t.mask.blurred(1), x + 2, y + 2, kShadow, 120);
    img.paint(t.mask, x - 1, y - 1, kWhite, 150);
    img.paintShaded(t.mask, x, y, kLogoTop, kLogoBottom, whole(img));
}

void creditStrip(Image& img, const Fonts& f) {
    // Stays two pixels inside the plate's sides so that its edge lines remain visible. It must
    // precede the text and stripes laid on it.
    img.fill(Box{kPlateLeft + 2, 271, kPlateRight - 2, 295}, kNavy);
    const std::string line1 = "Corvane Audio DSP", line2 = "Ambivell · versión 1.0";
    text(img, f.credit, line1, centredX(f.credit, line1, 118), 281, kWhite);
    text(img, f.credit, line2, centredX(f.credit, line2, 118), 291, kWhite);
    // Six lines, at rows 275 to 290. The two groups mirror each other: 18 from the left edge and
    // 237 - 219 = 18 from the right.
    for (int y = 275; y <= 290; y += 3) {
        img.fill(Box{18, y, 56, y + 1}, kNavyStripe);
        img.fill(Box{181, y, 219, y + 1}, kNavyStripe);
    }
}

}  // namespace

Image drawPanel(const std::string& fontDir) {
    const std::string sans = fontDir + "/LiberationSans-";
    // Given in the order of the members of Fonts. All the fonts open before anything is drawn, so
    // a missing file throws without a partial image.
    const Fonts f{
        Font(sans + "BoldItalic.ttf", 40), Font(sans + "BoldItalic.ttf", 14), Font(sans + "Regular.ttf", 9),
        Font(sans + "Bold.ttf", 9),        Font(sans + "Bold.ttf", 7),        Font(sans + "Bold.ttf", 9),
        Font(sans + "BoldItalic.ttf", 26), Font(sans + "Regular.ttf", 8),
    };
    Image img(kPanelWidth, kPanelHeight, kGround);
    // Must come first, as its opaque face would hide anything already drawn there.
    plate(img);
    stripes(img, 12, 26, 14, 223);
    title(img, f);
    stripes(img, 67, 81, 14, 223);
    instructions(img, f);
    bracket(img, f, "OUTPUTS", true);
    bracket(img, f, "INPUTS", false);
    stripes(img, 224, 238, 14, 223);
    label(img, f);
    logo(img, f);
    creditStrip(img, f);
    return img;
}
