/*
 * Registers an editor with its effect and withdraws it, unless another has since replaced it.
 */
#include "framework/aeffeditor.h"

#include "framework/audioeffect.h"

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner) {
    if (effect) effect->setEditor(this);
}

AEffEditor::~AEffEditor() {
    if (effect && effect->getEditor() == this) effect->setEditor(nullptr);
}
