// What the VST 2.4 library's editor shows in the screen's window, for the
// other formats' editors to be compared with.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/platform/real_screen.h"

// The window's (0, 0, width, height) with the editor open at that value of
// the parameter (at the host's scale when one is given), after two idle
// rounds; empty when the library is missing.
std::vector<uint32_t> vstEditorShown(RealScreen& screen, float value, int width, int height, double scale = 0);
