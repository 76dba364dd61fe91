// The editor's panel: the background everything else is drawn over.
#pragma once

#include <string>

#include "image.h"

constexpr int kPanelWidth = 237, kPanelHeight = 305;

// fontDir holds the Liberation 2 fonts (Debian's fonts-liberation2).
// Throws std::runtime_error when a font is missing.
Image drawPanel(const std::string& fontDir);
