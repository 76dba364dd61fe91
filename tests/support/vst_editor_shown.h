// What the VST 2.4 library's editor shows in the screen's window, for the
// other formats' editors to be compared with.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/platform/real_screen.h"

// The window's (0, 0, width, height) with the editor open at that value of
// the parameter (at the host's scale when one is given), after two idle
// rounds; empty when the library is missing.
std::vector<uint32_t> vstEditorShown(RealScreen& screen, float value, int width, int height, double scale = 0);

// Runs idle until the screen's (0, 0, width, height) shows expected, what the
// VST 2.4 editor showed, for at most rounds rounds (the bound only ends a
// wait for what must come); then every pixel that differs fails the test.
void expectShowsVstEditor(RealScreen& screen, const std::vector<uint32_t>& expected, int width, int height, int rounds,
                          const std::function<void()>& idle);
