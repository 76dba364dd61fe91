/*
 * Translates a toolkit key event into a VST key code, mapping the modifier flags one by one and
 * the arrow keys through a table.
 */
#include "formats/core/editor_key.h"

VstKeyCode vstKeyOf(const CKeyEvent& key) {
    static constexpr unsigned char kVirtual[] = {0, VKEY_LEFT, VKEY_UP, VKEY_RIGHT, VKEY_DOWN};
    unsigned char modifiers = 0;
    if (key.modifiers & kShift) modifiers |= MODIFIER_SHIFT;
    if (key.modifiers & kAlt) modifiers |= MODIFIER_ALTERNATE;
    if (key.modifiers & kControl) modifiers |= MODIFIER_CONTROL;
    // Codes outside this range fall back to entry 0, which stands for no virtual key.
    const int virtualKey = key.virtualKey >= kVirtualKeyNone && key.virtualKey <= kVirtualKeyDown ? key.virtualKey : 0;
    return VstKeyCode{static_cast<VstInt32>(key.character), kVirtual[virtualKey], modifiers};
}
