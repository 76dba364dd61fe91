// The effect's editor, made by the editor's library: the effect knows that it
// has one and passes parameter changes to it, not how it draws.
#pragma once

#include "framework/aeffeditor.h"

class AudioEffect;

// Makes the editor of effect, which registers itself with the effect.
AEffEditor* createEditor(AudioEffect* effect);
