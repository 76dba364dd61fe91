/*
 * Finds a font's description by using the constant's value as the table index, so the rows must
 * stay in the enum's order.
 */
#include "toolkit/cfont.h"

namespace {

constexpr CFontDesc kFontTable[] = {
    {"Arial", 12, 0},  // kSystemFont
    {"Arial", 14, 0},  // kNormalFontBig
    {"Arial", 12, 0},  // kNormalFont
    {"Arial", 11, 0},  // kNormalFontSmall
};

}  // namespace

const CFontDesc& fontDescription(CFont font) {
    const int index = static_cast<int>(font);
    // A value outside the table gets the first row.
    if (index < 0 || index >= static_cast<int>(sizeof kFontTable / sizeof kFontTable[0])) return kFontTable[0];
    return kFontTable[index];
}
