// How a host tells the editor the scale of the screen it shows on.
//
// A host that asked effCanDo("supportsViewDpiScaling") and got 1 sends
//
//     effect->dispatcher(effect, effVendorSpecific, kEditorScaleVendor,
//                        kEditorScaleRequest, nullptr, scale);
//
// at any time, with the editor open or not. The answer is 1 when the editor
// takes the scale (from then on it beats the system's) and 0 when it refuses
// it (isEditorScale false): then nothing changes. effEditGetRect reports the
// rectangle at the current scale, in physical pixels; a change while the
// window is open reaches the host as audioMasterSizeWindow (index = width,
// value = height), and the window is then rebuilt at the new scale.
//
// Without the host's word the scale is the system's: the desktop's before
// the window opens, the parent window's at effEditOpen, and (where a window's
// scale can change under it) the parent's again while it is open.
#pragma once

#include <climits>
#include <cmath>

#include "abi/vst2.h"

constexpr VstInt32 kEditorScaleVendor = vstFourCC('P', 'r', 'e', 'S');
constexpr VstIntPtr kEditorScaleRequest = vstFourCC('A', 'e', 'C', 's');

// The answer to effCanDo for an editor that takes the scale.
constexpr const char* kEditorScaleCanDo = "supportsViewDpiScaling";

constexpr double kEditorMinScale = 1.0;
constexpr double kEditorMaxScale = 4.0;

// A scale the editor can be drawn at: finite, from 1 to 4.
inline bool isEditorScale(double s) { return std::isfinite(s) && s >= kEditorMinScale && s <= kEditorMaxScale; }

// A length in 1x pixels at scale s, in physical pixels: rounded half up.
inline int scaledLength(int logical, double s) {
    const double physical = std::floor(static_cast<double>(logical) * s + 0.5);
    if (physical >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (physical <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(physical);
}
