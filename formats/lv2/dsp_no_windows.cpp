// The platform of the DSP library: it has no windows. Its effect carries the
// editor like every effect does, but an LV2 host shows the UI library, never
// this one, so the DSP needs no display connection, fonts or X libraries.
#include "platform.h"

namespace platform {
namespace {

class NoText : public TextRenderer {
public:
    void drawCentred(const Pixels&, const Rect&, const char*, const Font&, uint32_t) override {}
};

}  // namespace

std::unique_ptr<Window> createWindow(void*, const Pixels&) { return nullptr; }

std::unique_ptr<TextRenderer> createTextRenderer() { return std::make_unique<NoText>(); }

}  // namespace platform
