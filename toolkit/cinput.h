// The toolkit's own input values: mouse buttons and modifiers as one set of
// bits, and a key as the views receive it. Platforms and editor bases
// translate their systems' values into these.
#pragma once

// Mouse buttons and modifiers, as one set of bits.
enum CButton : long {
    kLButton = 1,
    kMButton = 2,
    kRButton = 4,
    kShift = 8,
    kControl = 16,
    kAlt = 32,
};

// The keys without a character that views tell apart; every other key is
// kVirtualKeyNone and comes with its character, if any.
enum CVirtualKey : int {
    kVirtualKeyNone = 0,
    kVirtualKeyLeft,
    kVirtualKeyUp,
    kVirtualKeyRight,
    kVirtualKeyDown,
};

struct CKeyEvent {
    long character;  // ASCII, 0 if none
    CVirtualKey virtualKey;
    long modifiers;  // kShift, kControl and kAlt bits
};
