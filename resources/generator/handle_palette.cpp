/*
 * Translates between the handle's greys and their palette positions, with both directions reading
 * one table so that indices and palette agree.
 */
#include "resources/generator/handle_palette.h"

#include <array>
#include <stdexcept>

namespace {
constexpr std::array<uint8_t, 12> kGreys = {255, 245, 235, 211, 198, 167, 150, 113, 92, 48, 24, 0};
}  // namespace

std::vector<Rgb> handlePalette() {
    std::vector<Rgb> palette;
    for (uint8_t level : kGreys) palette.push_back(grey(level));
    return palette;
}

std::vector<uint8_t> handleIndices(const Image& handle) {
    std::vector<uint8_t> indices;
    for (int y = 0; y < handle.height(); ++y)
        for (int x = 0; x < handle.width(); ++x) {
            const Rgb c = handle.at(x, y);
            // Finds the colour's position, 3 for grey 211; running off the end means no match,
            // which throws rather than picking a near grey.
            size_t i = 0;
            while (i < kGreys.size() && c != grey(kGreys[i])) ++i;
            if (i == kGreys.size()) throw std::runtime_error("the handle has a colour outside its palette");
            indices.push_back(static_cast<uint8_t>(i));
        }
    return indices;
}
