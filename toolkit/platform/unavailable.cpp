// A platform with no windows: opening an editor fails cleanly. Linked where
// no windowing system is supported yet.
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
