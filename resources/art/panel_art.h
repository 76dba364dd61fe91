// The editor's panel: the background everything else is drawn over.
#pragma once

#include "resources/art/image.h"
#include "resources/art/lettering.h"

constexpr int kPanelWidth = 237, kPanelHeight = 305;

// The panel at scale (1 gives bitmap 128; larger, every coordinate, radius,
// stripe, shadow and font size grows with it), lettered by `lettering`.
// Throws what `lettering` throws.
Image drawPanel(Lettering& lettering, double scale = 1);
