// For libraries that never show the editor (the LV2 DSP, the Turtle
// generator): the effect has none, so no toolkit, platform or bitmaps come
// with it.
#include "effect/editor_factory.h"

AEffEditor* createEditor(AudioEffect* /*effect*/) { return nullptr; }
