// The toolkit's fonts: a small table of faces and character heights that
// controls name by constant.
#pragma once

enum CFont {
    kSystemFont,
    kNormalFontBig,
    kNormalFont,
    kNormalFontSmall,
};

struct CFontDesc {
    const char* face;
    int height;  // character height in pixels
    int style;   // platform::Font::Style bits
};

// The face, height and style a font constant stands for.
const CFontDesc& fontDescription(CFont font);
