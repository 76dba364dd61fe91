/*
 * Answers the 2.x requests and leaves the others to the base dispatcher. The vendor request
 * carries three protocols of its own, for drags, scale and descriptions, told apart mainly by
 * index; what matches none of them goes to vendorSpecific. Description queries pass through
 * describe, which checks the indices in the caller's record before it calls a virtual hook, so the
 * hooks see only parameters and programs the effect has. Editor requests answer 0 while no editor
 * is registered.
 */
#include "framework/audioeffectx.h"

#include <cstring>

#include "framework/aeffeditor.h"
#include "framework/editor_drag_request.h"
#include "framework/editor_scale_request.h"

AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params) {}

bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

// The width travels as the callback's index and the height as its value.
bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

// The query alone decides which record ptr is cast to, so the caller must pass the matching type,
// not null and with its index fields filled in.
bool AudioEffectX::describe(VstIntPtr query, void* ptr) {
    switch (query) {
        case kDescribeParameter: {
            auto* facts = static_cast<ParameterFacts*>(ptr);
            // The range test must stay ahead of the hook: with 8 parameters, 0 to 7 reach it,
            // while -1 and 8 answer false.
            return facts->index >= 0 && facts->index < numParams && getParameterFacts(facts->index, facts);
        }
        case kParameterTextOf: {
            auto* text = static_cast<ParameterText*>(ptr);
            if (text->index < 0 || text->index >= numParams) return false;
            // The hook writes to a local buffer, so a refusal leaves the caller's text as it was.
            // The last byte is then forced to 0, which limits a text to 63 characters.
            char shown[kParameterTextLength] = {};
            if (!getParameterTextOf(text->index, text->value, shown)) return false;
            shown[kParameterTextLength - 1] = 0;
            std::memcpy(text->text, shown, sizeof shown);
            return true;
        }
        case kParameterTextRead: {
            auto* text = static_cast<ParameterText*>(ptr);
            if (text->index < 0 || text->index >= numParams) return false;
            // The text is the caller's: read it only up to its terminator.
            if (!std::memchr(text->text, 0, sizeof text->text)) return false;
            // Kept apart from the record, whose value changes only when the text was read.
            float value = 0;
            if (!readParameterText(text->index, text->text, &value)) return false;
            text->value = value;
            return true;
        }
        case kDescribeProgram: {
            auto* facts = static_cast<ProgramFacts*>(ptr);
            if (facts->program < 0 || facts->program >= numPrograms || facts->parameter < 0 ||
                facts->parameter >= numParams)
                return false;
            if (!getProgramFacts(facts)) return false;
            // Ends a name that fills the whole array; a shorter one keeps its own terminator.
            facts->name[kVstMaxProgNameLen - 1] = 0;
            return true;
        }
        default: return false;
    }
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter: return ptr && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
        // The category comes in value and the program in index.
        case effGetProgramNameIndexed:
            return ptr && getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
        case effGetPlugCategory: return getPlugCategory();
        case effSetBypass: return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName: return ptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetVendorString: return ptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetProductString: return ptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
        case effGetVendorVersion: return getVendorVersion();
        case effVendorSpecific:
            // This index is claimed whole: a value other than the two modes answers 0 and does not
            // reach vendorSpecific. The scale request below needs index and value to match, so
            // other values under its index do go on.
            if (index == kEditorDragRequest)
                return editor && (value == kEditorDragsByPolling || value == kEditorDragsByEvents) &&
                               editor->setDragsByEvents(value == kEditorDragsByEvents)
                           ? 1
                           : 0;
            if (index == kEditorScaleVendor && value == kEditorScaleRequest)
                return editor && editor->setScale(opt) ? 1 : 0;
            if (index == kEffectDescriptionRequest) return ptr && describe(value, ptr) ? 1 : 0;
            return vendorSpecific(index, value, ptr, opt);
        case effCanDo:
            if (!ptr) return 0;
            // Asked before canDo, so a derived canDo need not know this string; the comparison is
            // exact, including case.
            if (editor && editor->takesScale() && std::strcmp(static_cast<char*>(ptr), kEditorScaleCanDo) == 0)
                return 1;
            return canDo(static_cast<char*>(ptr));
        case effGetTailSize: return getTailSize();
        case effGetVstVersion: return getVstVersion();
        case effEditKeyDown:
        case effEditKeyUp:
            if (editor) {
                VstKeyCode key;
                key.character = index;
                // Only the low byte of value is kept.
                key.virt = static_cast<unsigned char>(value);
                // Modifier bits come as a float; one that is no small whole
                // number (NaN, infinite, beyond a byte) carries none.
                key.modifier = static_cast<unsigned char>(opt >= 0.0f && opt < 256.0f ? opt : 0.0f);
                const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
                return used ? 1 : 0;
            }
            return 0;
        case effSetEditKnobMode: return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        // Properties, speaker arrangements, process start/stop and precision:
        // nothing to say, so the answer is 0.
        case effGetInputProperties:
        case effGetOutputProperties:
        case effGetParameterProperties:
        case effSetSpeakerArrangement:
        case effGetSpeakerArrangement:
        case effBeginSetProgram:
        case effEndSetProgram:
        case effStartProcess:
        case effStopProcess:
        case effSetProcessPrecision:
        case effProcessEvents: return 0;
        // effClose also goes this way and deletes this object, so nothing here may run after the
        // call.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
