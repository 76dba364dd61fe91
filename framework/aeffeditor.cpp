#include "aeffeditor.h"

#include "audioeffect.h"

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner) {
    if (effect) effect->setEditor(this);
}
